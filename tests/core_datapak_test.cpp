// The shipped data.pak: every language loads with all its texts, every font
// section names a font that is in the archive, and the credits read.
#include "core/config.h"
#include "platform/platform.h"
#include "res/pak.h"
#include "res/unicode_file.h"
#include "tests/support/scratch_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class DataPakTest : public ::testing::TestWithParam<const char*> {
protected:
    ScratchDir scratch;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_datapak"));
        // The relative link name places the archive inside the scratch folder, so the later
        // "zip:data.pak,..." paths resolve there; Enter must run first or the link would land in
        // the caller's folder.
        ASSERT_EQ(symlink(KV_RUN_DIR "/data.pak", "data.pak"), 0);
        FILE* config = fopen("config.ini", "w");
        ASSERT_NE(config, nullptr);
        // The test parameter, "en" or "fr", becomes the Lang setting written to this folder's
        // config.ini.
        fprintf(config, "Lang=%s\n", GetParam());
        fclose(config);
    }

    void TearDown() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }
};

// A shipped text is non-empty and holds no replacement character, which the
// packer puts where the source had a broken UTF-8 sequence.
void ExpectGoodText(const WString& s, const char* what)
{
    // An assert in a void helper only returns from the helper, but it keeps the loop below from
    // reading through a null pointer.
    ASSERT_NE(s.text, nullptr) << what;
    EXPECT_GT(s.length, 0u) << what;
    for (uint32_t i = 0; i < s.length; i++)
        EXPECT_NE(s.text[i], 0xFFFD) << what;
}

TEST_P(DataPakTest, EveryTextAndFontIsShipped)
{
    ASSERT_EQ(LoadConfigAndTexts(), 1);
    EXPECT_EQ(textTable.DemoWinEasyLines, 8);
    EXPECT_EQ(textTable.DemoWinNormalLines, 8);
    // The loop covers every slot up to DEMO_WIN_LINES_MAX, not just the counted lines, so each
    // slot must hold a good text.
    for (int i = 0; i < DEMO_WIN_LINES_MAX; i++) {
        ExpectGoodText(textTable.MessageDemoWinEasy[i], "MessageDemoWinEasy");
        ExpectGoodText(textTable.MessageDemoWinNormal[i], "MessageDemoWinNormal");
    }
    ExpectGoodText(textTable.Copyright, "Copyright");
    ExpectGoodText(textTable.MessagePause, "MessagePause");
    ExpectGoodText(textTable.MenuResolution, "MenuResolution");

    const FontSettings* fonts[] = {&fontGameBig, &fontGameSmall, &fontGameSmallNumber, &fontCreditBig,
                                   &fontCreditSmall, &fontCopyright, &fontMenuBig, &fontMenuSmall};
    for (const FontSettings* f : fonts) {
        SDL_RWops* rw = OpenPakPathRW(f->path);
        ASSERT_NE(rw, nullptr) << f->path;
        // Zeroed first, so a short read compares as zero bytes rather than leftover stack
        // contents.
        unsigned char magic[4] = {};
        EXPECT_EQ(SDL_RWread(rw, magic, 1, 4), 4);
        // A TrueType file begins with the sfnt version 00 01 00 00.
        EXPECT_EQ(std::string((char*)magic, 4), std::string("\0\1\0\0", 4)) << f->path;  // TrueType
        SDL_RWclose(rw);
        EXPECT_GE(f->size, 10) << f->path;
        EXPECT_LE(f->size, 48) << f->path;
    }
}

TEST_P(DataPakTest, CreditsHaveHeadingsAndFitTheScreen)
{
    // For the "fr" run this builds "zip:data.pak,data/credit_fr.txt".
    std::string pakPath = std::string("zip:data.pak,data/credit_") + GetParam() + ".txt";
    char path[PAK_PATH_MAX];
    ASSERT_TRUE(ResolvePakPath(pakPath.c_str(), path));
    UnicodeFile file;
    ASSERT_EQ(file.Open(path), 1);
    WString line;
    int lines = 0, headings = 0;
    while (file.ReadLine(line)) {
        lines++;
        // An empty line may leave text null, so it is checked before the first character is read;
        // lines starting with '*' count as headings.
        if (line.text && line.text[0] == '*')
            headings++;
    }
    EXPECT_LE(lines, 200);  // the credits screen shows no more
    EXPECT_GE(headings, 6);
}

TEST_P(DataPakTest, LogoColoursAreInTheFontFile)
{
    char path[PAK_PATH_MAX];
    ASSERT_TRUE(ResolvePakPath("zip:data.pak,data/font.ini", path));
    for (const char* key : {"Color1", "Color2", "Color3"}) {
        char value[256];
        GetProfileString("Logo", key, "", value, sizeof(value), path);
        float r = -1, g = -1, b = -1;
        // A missing key yields the empty default, where sscanf matches fewer than three numbers
        // and the assert stops this test.
        ASSERT_EQ(sscanf(value, "%f,%f,%f", &r, &g, &b), 3) << key;
        for (float c : {r, g, b}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LE(c, 1.0f);
        }
    }
}

// The start card, the closing summaries and the notices read these texts
// when the language file has them; both shipped languages must.
TEST_P(DataPakTest, IntroductionsAndNoticesAreShipped)
{
    ASSERT_EQ(LoadConfigAndTexts(), 1);
    const char* const keys[] = {
        "PressKeyToPlay", "LevelNumber", "TiltHint", "GoalHint", "CameraKeys", "ClockHintEasy",
        "ClockHintHard", "NewCell", "CellIntroMud", "CellIntroIce", "CellIntroHole",
        "CellIntroHollow", "CellIntroBump", "CellIntroButton", "CellIntroTeleporter",
        "CellIntroSlope", "CellIntroBonus", "LastLifeNoRestart", "NameRequired", "NoScoresYet",
        "GameSummaryScore", "GameSummaryLevel", "GameSummaryTime"};
    for (const char* key : keys) {
        WString text;
        // The text is still checked when the lookup fails, so a missing key reports both failures.
        EXPECT_EQ(textTable.keyFile.GetText(key, text), 1) << key;
        ExpectGoodText(text, key);
    }
}

// Each parameterised test above runs once for "en" and once for "fr".
INSTANTIATE_TEST_SUITE_P(Languages, DataPakTest, ::testing::Values("en", "fr"));

TEST(DataPakFrench, TextsKeepTheirAccents)
{
    // "Difficulté": the é must reach the game as U+00E9.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    char path[PAK_PATH_MAX];
    // Without a fixture there is no scratch folder, so the archive is resolved from the run folder
    // itself.
    ASSERT_EQ(chdir(KV_RUN_DIR), 0);
    bool resolved = ResolvePakPath("zip:data.pak,data/text_fr.txt", path);
    // The old folder is restored before the result is asserted, so a failed lookup cannot leave
    // later tests running in KV_RUN_DIR.
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_TRUE(resolved);
    UnicodeKeyFile keys;
    ASSERT_EQ(keys.Load(path), 1);
    WString text;
    ASSERT_EQ(keys.GetText("MenuDifficulty", text), 1);
    // "Difficulté" has ten characters only if the two UTF-8 bytes of é decode to one code point;
    // left undecoded they would make the length 11.
    ASSERT_EQ(text.length, 10u);
    EXPECT_EQ(text.text[9], 0x00E9);
}

}  // namespace
