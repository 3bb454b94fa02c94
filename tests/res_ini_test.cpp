// The flat settings reader and writer: how lines become entries, which entry
// a lookup finds, and the order Save writes.
#include "res/astring.h"
#include "res/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string TempPath(const char* name)
{
    return std::string(KV_BUILD_DIR) + "/res_ini_test_" + name;
}

std::string WriteTemp(const char* name, const std::string& data)
{
    std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Get(const IniFile& ini, const char* key)
{
    AString out("<untouched>");
    ini.GetValue(key, out);
    return out.c_str();
}

// One file with every kind of line the reader must tell apart.
const char* const kMixed =
    "[Section]\n"
    "; a comment\n"
    "\n"
    "   \n"
    "Width=800\n"
    "lang=fr\n"
    "Spaced = both sides\n"
    "  Lead=indented key\n"
    "Url=a=b=c\n"
    "Empty=\n"
    "=nokey\n"
    "ab\n"
    "x\n"
    "Trail=tabs and spaces \t \n"
    "Width=1024\n"
    "Last=no line break";

TEST(IniFile, LinesBecomeEntriesByTheirFirstEquals)
{
    IniFile ini;
    ASSERT_TRUE(ini.Load(WriteTemp("mixed.ini", kMixed).c_str()));
    struct Case { const char* key; const char* value; } cases[] = {
        {"LANG", "fr"},             // keys ignore case both ways
        {"width", "1024"},          // the later of two lines wins
        {"Spaced ", " both sides"}, // spaces around "=" belong to key and value
        {"Spaced", "<untouched>"},
        {"  Lead", "indented key"},
        {"Lead", "<untouched>"},
        {"Url", "a=b=c"},           // only the first "=" splits
        {"Empty", ""},
        {"", "nokey"},
        {"Trail", "tabs and spaces"},  // trailing blanks and controls are cut
        {"Last", "no line break"},
        {"ab", "<untouched>"},
        {"[Section]", "<untouched>"},
        {"; a comment", "<untouched>"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Get(ini, c.key), c.value) << "key '" << c.key << "'";
}

// Save keeps the file's order. It used to write the newest entry first, so a
// key the file held twice came back with its other value winning: a setting
// chosen in the options was lost at the next start.
TEST(IniFile, SaveKeepsTheOrderSoTheSameEntryWinsAfterAReload)
{
    IniFile ini;
    ASSERT_TRUE(ini.Load(WriteTemp("order.ini", "A=1\nnoise\nB=2\nA=3\n").c_str()));
    EXPECT_TRUE(ini.SetValue("b", "20"));
    EXPECT_TRUE(ini.SetValue("a", "30"));  // the later A, the one that counts
    EXPECT_FALSE(ini.SetValue("Missing", "9"));
    std::string saved = TempPath("order_saved.ini");
    ASSERT_TRUE(ini.Save(saved.c_str()));
    EXPECT_EQ(ReadAll(saved), "A=1\nB=20\nA=30\n");  // SetValue never adds a key

    IniFile again;
    ASSERT_TRUE(again.Load(saved.c_str()));
    EXPECT_EQ(Get(again, "A"), "30");
    std::string resaved = TempPath("order_resaved.ini");
    ASSERT_TRUE(again.Save(resaved.c_str()));
    EXPECT_EQ(ReadAll(resaved), "A=1\nB=20\nA=30\n");
}

TEST(IniFile, ShortLinesAtTheEndOfTheFile)
{
    struct Case { const char* text; const char* key; const char* value; } cases[] = {
        {"k=v", "k", "v"},      // three characters without a line break count
        {"k=\n", "k", ""},
        {"k=", "k", "<untouched>"},  // two characters are too short, break or not
        {"k=v\r\n", "k", "v"},  // a CR LF file read on a system that keeps the CR
    };
    for (auto& c : cases) {
        IniFile ini;
        ASSERT_TRUE(ini.Load(WriteTemp("short.ini", c.text).c_str()));
        EXPECT_EQ(Get(ini, c.key), c.value) << c.text;
    }
}

TEST(IniFile, LoadReplacesAndUnwritablePathFails)
{
    IniFile ini;
    ASSERT_TRUE(ini.Load(WriteTemp("first.ini", "Old=1\n").c_str()));
    ASSERT_TRUE(ini.Load(WriteTemp("second.ini", "New=2\n").c_str()));
    EXPECT_EQ(Get(ini, "Old"), "<untouched>");
    EXPECT_EQ(Get(ini, "New"), "2");
    EXPECT_FALSE(ini.Save("/nonexistent-dir/config.ini"));
}

TEST(IniFile, OverlongLineIsCutAndTheNextLineStillRead)
{
    std::string longValue(10000, 'v');
    IniFile ini;
    ASSERT_TRUE(ini.Load(WriteTemp("long.ini", "Long=" + longValue + "\nNext=ok\n").c_str()));
    EXPECT_EQ(Get(ini, "Long"), std::string(INI_LINE_MAX - 1 - 5, 'v'));
    EXPECT_EQ(Get(ini, "Next"), "ok");
    EXPECT_EQ(Get(ini, std::string(10, 'v').c_str()), "<untouched>");  // no tail entry
}

TEST(IniFileDeathTest, MissingFileIsFatal)
{
    unsetenv("DISPLAY");  // no notice window in a test
    IniFile ini;
    EXPECT_EXIT(ini.Load("no-such-config.ini"), ::testing::ExitedWithCode(1),
                "^ Error: 'Cannot Load : no-such-config.ini'\n$");
    EXPECT_EXIT(ini.Load("zip:no.pak,data/x.ini"), ::testing::ExitedWithCode(1),
                "Cannot Load : zip:no.pak,data/x.ini");
}

TEST(AString, AssignResizeFormat)
{
    AString s("hello");
    s.Resize(3);
    EXPECT_STREQ(s.c_str(), "hel");
    s.Resize(5);
    EXPECT_EQ(s.Length(), 5u);
    EXPECT_STREQ(s.c_str(), "hel");  // grown with zeros
    s.Format("%s-%04d", "lvl", 7);
    EXPECT_STREQ(s.c_str(), "lvl-0007");
    std::string big(20000, 'z');
    s.Format("%s!", big.c_str());
    EXPECT_EQ(s.Length(), 20001u);
    s.Assign(s.c_str() + 19999);  // a piece of its own text
    EXPECT_STREQ(s.c_str(), "z!");
    AString copy(s);
    s.Assign((const char*)nullptr);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_STREQ(copy.c_str(), "z!");
}

}  // namespace
