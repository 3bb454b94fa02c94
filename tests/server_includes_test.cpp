// The score server stands beside the game, not on it: it builds and runs
// without the game's own layers. layers_check keeps every include pointing
// down layers.txt, which still lets server/ reach the layers below it that
// only the game needs; this test keeps it off those.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(ServerSources, StayOffTheGameLayersBelowThem)
{
    const std::string dir = std::string(KV_SOURCE_DIR) + "/server";
    const std::regex gameInclude("^\\s*#\\s*include\\s*\"(core|sim|store|audio)/");
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir;
    int files = 0;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() < 3 || (name.substr(name.size() - 2) != ".h" && name.substr(name.size() - 4) != ".cpp"))
            continue;
        ++files;
        std::ifstream in(dir + "/" + name);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(std::regex_search(line, gameInclude)) << "server/" << name << ":" << number << ": " << line;
    }
    closedir(d);
    EXPECT_GT(files, 0) << "no sources found in " << dir;
}

}  // namespace
