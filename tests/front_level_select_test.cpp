// Chapters and names from the level key files, and the rows of the level
// select screen built from the progress records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/config.h"
#include "front/level_texts.h"
#include "front/screen_level_select.h"
#include "tests/support/scratch_dir.h"

namespace {

// A UTF-16LE key file with a byte-order mark, one "key=value" per line.
void WriteKeyFile(const char* path, const std::string& text)
{
    // Writes a UTF-16LE file: the 0xFF 0xFE mark, then one two-byte unit per char, low byte first.
    // A failed open returns through ASSERT_NE, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fputc(0xFF, f);
    fputc(0xFE, f);
    // Each byte becomes its own unit with a zero high byte, so only ASCII text comes out right. A
    // '\n' is preceded by a '\r' unit, giving CR LF line ends.
    for (char c : text) {
        if (c == '\n') {
            fputc('\r', f);
            fputc(0, f);
        }
        fputc(c, f);
        fputc(0, f);
    }
    fclose(f);
}

// Copies units up to the terminator, casting each to char, so only ASCII survives; a null pointer
// gives an empty string.
std::string Narrow(const WChar* units)
{
    std::string s;
    for (int i = 0; units && units[i]; ++i)
        s += (char)units[i];
    return s;
}

// Starts are 1-based and levels 0-based, and the expected themes are one less than the file's. For
// example, ChapterStart2=11 with ChapterTheme2=2 gives theme 1 from index 10 on. Levels before
// every chapter get 0.
TEST(LevelChapters, ThemesFollowTheChapterStartsAndBadEntriesAreLeftOut)
{
    ScratchDir scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.Enter("chapters"));
    const struct {
        const char* name;
        const char* file;
        int levels[4];  // 0-based
        int themes[4];  // expected ThemeOfLevel
    } cases[] = {
        {"three chapters", "Chapters=3\nChapterStart1=1\nChapterTheme1=1\nChapterStart2=11\nChapterTheme2=2\n"
                           "ChapterStart3=21\nChapterTheme3=3\n",
         {0, 9, 10, 29}, {0, 0, 1, 2}},
        {"listed out of order", "Chapters=2\nChapterStart1=6\nChapterTheme1=3\nChapterStart2=1\nChapterTheme2=2\n",
         {0, 4, 5, 50}, {1, 1, 2, 2}},
        {"levels before the first chapter", "Chapters=1\nChapterStart1=5\nChapterTheme1=3\n",
         {0, 3, 4, 9}, {0, 0, 2, 2}},
        {"theme not shipped, not a number, start zero",
         "Chapters=4\nChapterStart1=1\nChapterTheme1=2\nChapterStart2=3\nChapterTheme2=4\n"
         "ChapterStart3=5\nChapterTheme3=x\nChapterStart4=0\nChapterTheme4=3\n",
         {0, 2, 4, 9}, {1, 1, 1, 1}},
        {"chapter count past room", "Chapters=999\nChapterStart1=1\nChapterTheme1=3\n", {0, 5, 0, 0}, {0, 0, 0, 0}},
        {"no chapters", "Name1=First\n", {0, 20, 0, 0}, {0, 0, 0, 0}},
        {"negative start", "Chapters=1\nChapterStart1=-3\nChapterTheme1=2\n", {0, 1, 0, 0}, {0, 0, 0, 0}},
    };
    // Every case rewrites the same keys.txt and reads it into a zeroed table, so no chapter
    // carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(WriteKeyFile("keys.txt", c.file));
        UnicodeKeyFile file;
        ASSERT_EQ(file.Load("keys.txt"), 1);
        ChapterTable table = {};
        ReadChapters(file, table);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ThemeOfLevel(table, c.levels[i]), c.themes[i]) << "level " << c.levels[i];
    }
    ASSERT_NO_FATAL_FAILURE(scratch.Leave());
}

// The files the build ships: chapters at levels 1, 11 and 21 in both sets,
// names in French too, English for a language without its own file.
TEST(LevelChapters, ShippedKeyFiles)
{
    // The shipped files are found relative to the working directory, so the test moves to
    // KV_RUN_DIR and moves back at the end.
    char oldDir[4096];
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    ASSERT_EQ(chdir(KV_RUN_DIR), 0);
    const char* langs[] = {"en", "fr", "xx"};
    for (const char* lang : langs) {
        // appConfig.Lang is global; it is set back to "en" at the end so later tests see the
        // default language.
        appConfig.Lang.Assign(lang);
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            SCOPED_TRACE(std::string(lang) + " difficulty " + std::to_string(difficulty));
            ASSERT_EQ(LoadLevelTexts(difficulty), 1);
            // With chapters at levels 1, 11 and 21, indices 0-9 give theme 0, 10-19 give 1 and
            // 20-29 give 2. LevelName then finds index 29 but not 30.
            const int levels[] = {0, 9, 10, 19, 20, 29};
            const int themes[] = {0, 0, 1, 1, 2, 2};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(ThemeOfLevel(levelChapters, levels[i]), themes[i]);
            WString name;
            EXPECT_EQ(LevelName(29, name), 1);
            EXPECT_GT(name.length, 0u);
            EXPECT_EQ(LevelName(30, name), 0);
        }
    }
    appConfig.Lang.Assign("en");
    ASSERT_EQ(chdir(oldDir), 0);
}

// The expected rows are the reached count, at least one level, cut to the file's level count. Set
// 2 reached 40 but its file has 30, so 30 rows. A difficulty outside 0-2 gives no rows.
TEST(LevelSelect, RowsAreTheLevelsReachedWithinTheFile)
{
    Progress p;
    ClearProgress(p);
    p.reached[1] = 5;
    p.reached[2] = 40;
    const struct { int difficulty, levelCount, rows; } cases[] = {
        {0, 30, 1},   // nothing reached yet: the first level
        {1, 30, 5},
        {2, 30, 30},  // a longer record than today's file
        {1, 3, 3},
        {1, 0, 0},    // an unreadable level file
        {-1, 30, 0},
        {3, 30, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelSelectRows(p, c.difficulty, c.levelCount), c.rows) << c.difficulty << " " << c.levelCount;
}

// The line shows the 1-based number, so index 11 reads "12.". A time of 0 is still shown, so only
// ProgressNoRecord hides the record.
TEST(LevelSelect, LineShowsNameAndRecordOnlyWhenWon)
{
    WString name;
    name.AssignAnsi("Relay");
    ScreenLine line;
    LevelSelectLine(11, name, LevelRecord{ProgressNoRecord, 0}, &line);
    EXPECT_EQ(Narrow(line.units), "12. Relay");
    LevelSelectLine(0, name, LevelRecord{41, 560}, &line);
    EXPECT_EQ(Narrow(line.units), "1. Relay   41 s   560");
    LevelSelectLine(2, WString(), LevelRecord{0, 100}, &line);
    EXPECT_EQ(Narrow(line.units), "3.    0 s   100");
}

// The expected first rows fit a window of five: selection 15 puts 11 first, leaving the selection
// on the last row shown.
TEST(LevelSelect, WindowKeepsTheSelectionInSight)
{
    const struct { int selection, rows, first; } cases[] = {
        {0, 3, 0}, {2, 3, 0}, {0, 30, 0}, {5, 30, 1}, {29, 30, 30 - LEVEL_SELECT_VISIBLE}, {15, 30, 11},
    };
    for (const auto& c : cases) {
        int first = LevelSelectFirstVisible(c.selection, c.rows);
        EXPECT_EQ(first, c.first) << c.selection << " of " << c.rows;
        // Whatever the first row, the selection must stay within [first, first +
        // LEVEL_SELECT_VISIBLE).
        EXPECT_LE(first, c.selection);
        EXPECT_LT(c.selection, first + LEVEL_SELECT_VISIBLE);
    }
}

}  // namespace
