// Archive access: locators, case-blind member lookup, loose files winning,
// damaged archives, and the owned memory streams.
#include "platform/game_dirs.h"
#include "platform/platform.h"
#include "res/ini_file.h"
#include "res/pak.h"
#include "tests/support/scratch_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <sys/stat.h>

namespace {

// Each test runs in a fresh directory holding a small archive "a,b.pak"
// (the comma is on purpose) and, when asked, loose files.
class PakTest : public ::testing::Test {
protected:
    ScratchDir scratch;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_pak"));
        MakeZip("a,b.pak", {{"Data/Font.INI", "[x]\nSize=1\n"}, {"data/one.txt", "first"},
                            {"data/two.txt", "second member"}, {"data/empty.bin", ""}});
    }

    void TearDown() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }

    static void MakeZip(const char* path, std::initializer_list<std::pair<const char*, std::string>> members)
    {
        zipFile zip = zipOpen(path, APPEND_STATUS_CREATE);
        ASSERT_NE(zip, nullptr);
        for (auto& m : members) {
            ASSERT_EQ(zipOpenNewFileInZip(zip, m.first, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION), ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, m.second.data(), (unsigned)m.second.size()), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    }

    static void WriteFile(const std::string& path, const std::string& data)
    {
        std::ofstream out(path, std::ios::binary);
        out << data;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string ReadStream(SDL_RWops* rw)
    {
        std::string data;
        char chunk[64];
        int got;
        while ((got = SDL_RWread(rw, chunk, 1, sizeof(chunk))) > 0)
            data.append(chunk, (size_t)got);
        SDL_RWclose(rw);
        return data;
    }

    // Resolves through both forms and checks they agree.
    static std::string ReadBothWays(const char* pakPath)
    {
        char path[PAK_PATH_MAX];
        EXPECT_TRUE(ResolvePakPath(pakPath, path)) << pakPath;
        std::string viaFile = ReadFile(path);
        SDL_RWops* rw = OpenPakPathRW(pakPath);
        EXPECT_NE(rw, nullptr) << pakPath;
        std::string viaStream = rw ? ReadStream(rw) : "<null>";
        EXPECT_EQ(viaFile, viaStream) << pakPath;
        return viaFile;
    }
};

TEST_F(PakTest, LocatorsFindMembersWhateverTheirCase)
{
    struct Case { const char* pakPath; const char* content; } cases[] = {
        {"zip:a,b.pak,data/one.txt", "first"},
        {"ZIP:a,b.pak,data/one.txt", "first"},
        {"Zip:a,b.pak,DATA/ONE.TXT", "first"},
        {"zip:a,b.pak,data/font.ini", "[x]\nSize=1\n"},  // stored as Data/Font.INI
        {"zip:a,b.pak,data/empty.bin", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(ReadBothWays(c.pakPath), c.content) << c.pakPath;
}

TEST_F(PakTest, BadLocatorsFailInBothForms)
{
    const char* cases[] = {
        "zip:a,b.pak,data/missing.txt",  // no such member
        "zip:data/one.txt",              // no comma at all
        "zip:nothere.pak,data/one.txt",  // no such archive
        "zip:a,b.pak,",                  // empty member
        "zip:a,data/one.txt",            // split at the last comma: archive "a" is missing
    };
    for (const char* c : cases) {
        char path[PAK_PATH_MAX];
        EXPECT_FALSE(ResolvePakPath(c, path)) << c;
        EXPECT_EQ(OpenPakPathRW(c), nullptr) << c;
    }
}

TEST_F(PakTest, PlainPathsComeBackUnchanged)
{
    mkdir("dir", 0755);
    WriteFile("dir/plain.txt", "plain");
    char path[PAK_PATH_MAX];
    EXPECT_TRUE(ResolvePakPath("dir/plain.txt", path));
    EXPECT_STREQ(path, "dir/plain.txt");
    // A plain path is not checked here; the caller's open reports it.
    EXPECT_TRUE(ResolvePakPath("dir/none.txt", path));
    EXPECT_STREQ(path, "dir/none.txt");
    EXPECT_EQ(ReadStream(OpenPakPathRW("dir/plain.txt")), "plain");
    EXPECT_EQ(OpenPakPathRW("dir/none.txt"), nullptr);
}

TEST_F(PakTest, LooseFileWinsOverTheArchiveInBothForms)
{
    mkdir("data", 0755);
    WriteFile("data/one.txt", "loose");
    char path[PAK_PATH_MAX];
    ASSERT_TRUE(ResolvePakPath("zip:a,b.pak,data/one.txt", path));
    EXPECT_STREQ(path, "data/one.txt");
    EXPECT_EQ(ReadBothWays("zip:a,b.pak,data/one.txt"), "loose");
    // The archive is not even opened: a loose file is enough.
    EXPECT_EQ(ReadBothWays("zip:gone.pak,data/one.txt"), "loose");
    EXPECT_EQ(ReadBothWays("zip:a,b.pak,data/two.txt"), "second member");
    // A directory in the way is no loose file.
    mkdir("data/empty.bin", 0755);
    EXPECT_EQ(ReadBothWays("zip:a,b.pak,data/empty.bin"), "");
    ASSERT_TRUE(ResolvePakPath("zip:a,b.pak,data/empty.bin", path));
    EXPECT_STRNE(path, "data/empty.bin");
}

// An installed game reads data.pak, and loose files beside it, from its
// install data directory; nothing in the directory it was started from or in
// the player's folder stands in for a member.
TEST_F(PakTest, InstalledGameReadsFromItsDataDirectory)
{
    const std::string inst = scratch.dir + "/inst", home = scratch.dir + "/home";
    ASSERT_EQ(system("mkdir -p inst/data home data && cp a,b.pak inst/data.pak && touch inst/config.ini"), 0);
    WriteFile("inst/data/one.txt", "installed loose");
    WriteFile("data/two.txt", "from the start folder");
    setenv("KRAVELON_DATA_DIR", inst.c_str(), 1);
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    ASSERT_EQ(SetUpGameDirs(), 1);
    ASSERT_EQ(GameIsInstalled(), 1);
    WriteFile("data/two.txt", "from the player's folder");  // now the working directory

    EXPECT_EQ(ReadBothWays("zip:data.pak,data/two.txt"), "second member");
    EXPECT_EQ(ReadBothWays("zip:data.pak,data/one.txt"), "installed loose");
    EXPECT_EQ(ReadBothWays(("zip:" + scratch.dir + "/a,b.pak,data/empty.bin").c_str()), "");
    char path[PAK_PATH_MAX];
    ASSERT_TRUE(ResolvePakPath("zip:data.pak,data/one.txt", path));
    EXPECT_EQ(std::string(path), inst + "/data/one.txt");
    ASSERT_TRUE(ResolvePakPath("config.ini", path));
    EXPECT_STREQ(path, "config.ini");  // plain paths are the caller's

    // Back to a portable copy for the tests that follow.
    unsetenv("KRAVELON_DATA_DIR");
    setenv("HOME", oldHome.c_str(), 1);
    ASSERT_EQ(chdir(inst.c_str()), 0);
    ASSERT_EQ(SetUpGameDirs(), 1);
    EXPECT_STREQ(GameDataDir(), "");
}

TEST_F(PakTest, ExtractionsShareOneTemporaryFile)
{
    char first[PAK_PATH_MAX], second[PAK_PATH_MAX];
    ASSERT_TRUE(ResolvePakPath("zip:a,b.pak,data/two.txt", first));
    EXPECT_EQ(ReadFile(first), "second member");
    ASSERT_TRUE(ResolvePakPath("zip:a,b.pak,data/one.txt", second));
    EXPECT_STREQ(first, second);
    EXPECT_EQ(std::string(second), std::string(PlatformTempDir()) + "SDL.tmp");
    EXPECT_EQ(ReadFile(second), "first");  // shorter member: the file was truncated
}

TEST_F(PakTest, OverlongLocatorsFailWithoutOverrun)
{
    std::string longMember = "zip:a,b.pak," + std::string(PAK_PATH_MAX, 'm');
    std::string longArchive = "zip:" + std::string(PAK_PATH_MAX, 'a') + ",data/one.txt";
    std::string longPlain(PAK_PATH_MAX + 10, 'p');
    for (const std::string& s : {longMember, longArchive, longPlain}) {
        char path[PAK_PATH_MAX];
        EXPECT_FALSE(ResolvePakPath(s.c_str(), path));
        EXPECT_LT(strlen(path), (size_t)PAK_PATH_MAX);
        EXPECT_EQ(OpenPakPathRW(s.c_str()), nullptr);
    }
    // The longest that fits still goes through.
    std::string fits(PAK_PATH_MAX - 1, 'f');
    char path[PAK_PATH_MAX];
    EXPECT_TRUE(ResolvePakPath(fits.c_str(), path));
    EXPECT_EQ(fits, path);
}

TEST_F(PakTest, DamagedArchivesFail)
{
    std::string good = ReadFile("a,b.pak");
    // Stored members would show their text; ours are deflated, so corrupt the
    // middle of the file where the member data sit.
    std::string flipped = good;
    for (size_t i = 40; i < good.size() / 2; i++)
        flipped[i] = (char)(flipped[i] ^ 0x5A);
    WriteFile("flipped.pak", flipped);
    WriteFile("truncated.pak", good.substr(0, good.size() / 2));
    WriteFile("garbage.pak", "PK\3\4 this is not an archive at all");
    const char* archives[] = {"flipped.pak", "truncated.pak", "garbage.pak"};
    const char* members[] = {"data/one.txt", "data/two.txt", "data/font.ini"};
    for (const char* a : archives)
        for (const char* m : members) {
            std::string pak = std::string("zip:") + a + "," + m;
            char path[PAK_PATH_MAX];
            EXPECT_FALSE(ResolvePakPath(pak.c_str(), path)) << pak;
            EXPECT_EQ(OpenPakPathRW(pak.c_str()), nullptr) << pak;
        }
}

// The archive's directory and the member's own header both say how large
// the member is; a member whose data end before that size, or whose size is
// more than any member may be, is refused by both readers and leaves no file
// behind. The old extraction wrote whatever came out, however short or long.
TEST_F(PakTest, MemberSizeIsCheckedWhileUnpacking)
{
    const std::string content(5000, 'k');
    MakeZip("sized.pak", {{"data/k.bin", content}});
    const std::string good = ReadFile("sized.pak");
    struct Case {
        const char* what;
        uint32_t declared;
    } cases[] = {
        {"a byte more than there is", 5001},
        {"much more than there is", 3000000},
        {"more than any member may be", 300u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string patched = good;
        auto put32 = [&](size_t at) {
            for (int i = 0; i < 4; i++)
                patched[at + i] = (char)(c.declared >> (8 * i));
        };
        size_t local = patched.find("PK\3\4"), central = patched.find("PK\1\2");
        ASSERT_NE(local, std::string::npos);
        ASSERT_NE(central, std::string::npos);
        put32(local + 22);
        put32(central + 24);
        WriteFile("patched.pak", patched);
        char path[PAK_PATH_MAX];
        EXPECT_FALSE(ResolvePakPath("zip:patched.pak,data/k.bin", path));
        EXPECT_EQ(OpenPakPathRW("zip:patched.pak,data/k.bin"), nullptr);
        std::string tempFile = std::string(PlatformTempDir()) + "SDL.tmp";
        EXPECT_NE(access(tempFile.c_str(), F_OK), 0);
    }
    EXPECT_EQ(ReadBothWays("zip:sized.pak,data/k.bin"), content);
}

TEST_F(PakTest, MemoryStreamSeeksAndClosesCleanly)
{
    SDL_RWops* rw = OpenPakPathRW("zip:a,b.pak,data/two.txt");
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_END), 13);
    EXPECT_EQ(SDL_RWseek(rw, 7, RW_SEEK_SET), 7);
    char word[7] = {};
    EXPECT_EQ(SDL_RWread(rw, word, 1, 6), 6);
    EXPECT_STREQ(word, "member");
    EXPECT_EQ(SDL_RWclose(rw), 0);  // frees the buffer; leak checkers see no loss
}

TEST_F(PakTest, IniFileReadsAnArchiveMember)
{
    MakeZip("theme.pak", {{"data/gfx/theme1/theme.ini", "Sky=3\r\nFog = 1\r\n"}});
    IniFile ini;
    ASSERT_TRUE(ini.Load("zip:theme.pak,data/gfx/theme1/theme.ini"));
    AString value;
    ASSERT_TRUE(ini.GetValue("sky", value));
    EXPECT_STREQ(value.c_str(), "3");
    ASSERT_TRUE(ini.GetValue("Fog ", value));
    EXPECT_STREQ(value.c_str(), " 1");
}

TEST(NativePath, CopiesAndCutsToTheBuffer)
{
    char dst[PAK_PATH_MAX];
    ToNativePath(dst, "");
    EXPECT_STREQ(dst, "");
    ToNativePath(dst, "data/gfx/a.png");
    EXPECT_STREQ(dst, "data/gfx/a.png");
    std::string longSrc(PAK_PATH_MAX * 2, 'x');
    ToNativePath(dst, longSrc.c_str());
    EXPECT_EQ(strlen(dst), (size_t)PAK_PATH_MAX - 1);
}

}  // namespace
