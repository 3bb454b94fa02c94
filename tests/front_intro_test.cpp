// What a level's start card is made of: the names and hints of the level
// set's text file for the language, and the kinds of cell a level is the
// first of its set to use.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "front/level_intro.h"

namespace {

TEST(LevelTextsPath, SitsBesideTheLevelFileWithTheLanguage)
{
    struct Case {
        const char* level;
        const char* lang;
        size_t size;
        const char* expected;  // null: refused
    };
    const Case cases[] = {
        {"zip:data.pak,data/level/demo_easy.lvl", "en", 256, "zip:data.pak,data/level/demo_easy_en.txt"},
        {"zip:data.pak,data/level/demo_normal.lvl", "fr", 256, "zip:data.pak,data/level/demo_normal_fr.txt"},
        {"levels/set.lvl", "en", 18, "levels/set_en.txt"},  // exactly fits with its terminator
        {"levels/set.lvl", "en", 17, nullptr},              // one byte short
        {"levels/set.txt", "en", 256, nullptr},             // not a level file
        {".lvl", "en", 256, "_en.txt"},
        {"data/level/a.lvl", "", 256, nullptr},
        {"data/level/a.lvl", "../x", 256, nullptr},  // a language code is a word, not a path
        {"data/level/a.lvl", nullptr, 256, nullptr},
        {nullptr, "en", 256, nullptr},
    };
    for (const Case& c : cases) {
        char out[256] = "untouched";
        const bool ok = LevelTextsPath(c.level, c.lang, out, c.size);
        EXPECT_EQ(c.expected != nullptr, ok) << (c.level ? c.level : "null") << " " << c.size;
        if (c.expected && ok)
            EXPECT_STREQ(c.expected, out);
    }
}

std::string Narrow(const WString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.length; ++i)
        out += s.text[i] < 128 ? (char)s.text[i] : '?';
    return out;
}

TEST(LevelTexts, NamesAndHintsByLevelAndNothingWhenMissingOrEmpty)
{
    ASSERT_EQ(1, LoadLevelTexts(KV_SOURCE_DIR "/tests/fixtures/intro/set_en.txt"));
    WString text;
    ASSERT_TRUE(LevelText("Name", 0, text));
    EXPECT_EQ("First Steps", Narrow(text));
    ASSERT_TRUE(LevelText("Hint", 0, text));
    EXPECT_EQ("Roll the red marble into its ring", Narrow(text));
    ASSERT_TRUE(LevelText("Name", 1, text));
    EXPECT_EQ("Cr?me br?l?e", Narrow(text));
    EXPECT_EQ(0xe8, text.text[2]);

    text.AssignAnsi("kept");
    EXPECT_FALSE(LevelText("Hint", 1, text));   // empty value
    EXPECT_FALSE(LevelText("Name", 2, text));   // empty value
    EXPECT_FALSE(LevelText("Name", 3, text));   // no such key
    EXPECT_FALSE(LevelText("Name", -1, text));
    EXPECT_EQ("kept", Narrow(text));

    // The first chapter starts at level 1 (index 0) and has a title.
    EXPECT_EQ(1, ChapterStartingAt(0));
    EXPECT_EQ(0, ChapterStartingAt(1));
    ASSERT_TRUE(LevelText("Chapter", 0, text));
    EXPECT_EQ("Premi?re partie", Narrow(text));

    // A set without its file shows no names, whatever was loaded before.
    EXPECT_EQ(0, LoadLevelTexts(KV_SOURCE_DIR "/tests/fixtures/intro/none_en.txt"));
    EXPECT_FALSE(LevelText("Name", 0, text));
    EXPECT_EQ(0, ChapterStartingAt(0));
    EXPECT_EQ(0, LoadLevelTexts(nullptr));
}

// A level of stone with the given cells (type, tile) put along its first row.
struct TestLevel {
    std::vector<LevelCell> cells;
    Level level;
    explicit TestLevel(std::initializer_list<LevelCell> put) : cells(8, LevelCell{CellStone, 0, 0, 0})
    {
        size_t i = 0;
        for (const LevelCell& c : put)
            cells[i++] = c;
        level = {4, 2, 100, cells.data(), nullptr};
    }
};

TEST(NewCellKinds, OnlyWhatNoEarlierLevelOfTheSetUsed)
{
    TestLevel mud({{CellMud, 0, 0, 0}, {CellWall, 0, 0, 0}});
    TestLevel iceAndEdges({{CellMud, 0, 0, 0}, {CellIce, 0, 0, 0}, {CellIce, 3, 0, 0}});
    TestLevel onlyEdges({{CellMud, 7, 0, 0}});  // tiles round an area play as stone
    TestLevel gadgets({{CellDoor, 0, 1, 0}, {CellTeleportArrival, 0, 0, 0}, {CellSlopeMinusX, 4, 0, 0},
                       {CellBonusIce, 0, 0, 0}, {CellHollow, 0, 0, 0}});
    TestLevel buttonAgain({{CellButton, 0, 1, 0}, {CellTeleporter, 0, 0, 0}, {CellBump, 0, 0, 0}});
    const Level* set[] = {&onlyEdges.level, &mud.level, &iceAndEdges.level, &gadgets.level,
                          &buttonAgain.level};
    struct Case {
        int index;
        unsigned kinds;
    };
    const Case cases[] = {
        {0, 0},
        {1, 1u << KindMud},
        {2, 1u << KindIce},
        {3, (1u << KindButton) | (1u << KindTeleporter) | (1u << KindSlope) | (1u << KindBonus) |
                (1u << KindHollow)},
        {4, 1u << KindBump},  // a button after its doors, a teleporter after its arrival: not new
        {5, 0},
        {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kinds, NewCellKinds(set, 5, c.index)) << c.index;
    EXPECT_EQ(0u, NewCellKinds(nullptr, 5, 1));
}

TEST(NewCellKinds, EveryKindHasItsExplanation)
{
    for (int kind = 0; kind < CellKindCount; ++kind) {
        ASSERT_NE(nullptr, CellKindIntroKey(kind)) << kind;
        EXPECT_EQ(0, strncmp("CellIntro", CellKindIntroKey(kind), 9));
    }
    EXPECT_EQ(nullptr, CellKindIntroKey(CellKindCount));
    EXPECT_EQ(-1, CellKindOfType(CellStone));
    EXPECT_EQ(-1, CellKindOfType(200));
}

}  // namespace
