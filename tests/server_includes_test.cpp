// The score server stands beside the game, not on it: its sources include
// the network layer and what lies below it, never the simulation, drawing,
// sound or the front end, so it builds and runs without any of them.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string.h>

#include <fstream>
#include <string>

namespace {

TEST(ServerSources, IncludeOnlyTheNetworkLayerAndBelow)
{
    const std::string dir = std::string(KV_SOURCE_DIR) + "/server";
    const char* allowed[] = {"server/", "net/", "platform/", "res/"};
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
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.compare(0, 10, "#include \"") != 0)
                continue;
            std::string path = line.substr(10);
            bool ok = false;
            for (const char* prefix : allowed)
                ok = ok || path.compare(0, strlen(prefix), prefix) == 0;
            EXPECT_TRUE(ok) << "server/" << name << ":" << number << ": " << line;
        }
    }
    closedir(d);
    EXPECT_GT(files, 0) << "no sources found in " << dir;
}

}  // namespace
