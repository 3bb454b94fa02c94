// Settings, language texts and font settings as start-up reads them, from a
// working directory of its own: config.ini there, and the language file and
// font.ini as loose files that stand in for the archive's members.
#include "core/config.h"
#include "res/pak.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Every required key, in lookup order.
const char* const kRequiredKeys[] = {
    "HighScores", "Easy", "Normal", "Hard", "PressAnyKey", "EnterYourName", "Score", "Level", "Rank",
    "Name", "Lives", "Time", "Save", "SaveGame", "LoadGame", "Empty", "Conception", "Programming",
    "Additionnal", "Graphisme", "Sound", "Music", "SendScore", "Copyright", "Product", "MenuGame",
    "MenuHighScores", "MenuOptions", "MenuAbout", "MenuQuit", "MenuPlay", "MenuSave", "MenuLoad",
    "MenuBack", "MenuSound", "MenuMusic", "MenuDifficulty", "MenuMipMapping", "MenuReflect",
    "MenuResolution", "ON", "OFF", "MessageGameLost", "MessageGameWin", "MessageLevelWin",
    "MessageNewBall", "MessageTimeUp", "MessageStart", "MessagePause",
};

// Keeps only the low byte of each code unit, so a code unit 0x00E9 comes back as the byte 0xE9. It
// reads up to length units, and a null text gives an empty string.
std::string Narrow(const WString& s)
{
    std::string out;
    for (uint32_t i = 0; s.text && i < s.length; i++)
        out += (char)(s.text[i] & 0xFF);
    return out;
}

// Builds little-endian UTF-16 with the FF FE byte order mark by following each byte with a zero
// byte, so "A" becomes FF FE 41 00. This holds only for characters below 256.
std::string Utf16(const std::string& latin1)
{
    std::string out = "\xFF\xFE";
    for (unsigned char c : latin1) {
        out += (char)c;
        out += '\0';
    }
    return out;
}

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened leaves the stream failed, and the result is then an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& data)
{
    // The temporary stream is closed at the end of this statement, so the data is flushed before
    // the next line can load it. An existing file is truncated.
    std::ofstream(path, std::ios::binary) << data;
}

// A language file with every required key ("<key> text"), the given number of
// demo lines of each set, and without the keys in drop.
std::string LanguageFile(int easyLines, int normalLines, std::set<std::string> drop = {})
{
    std::string text;
    for (const char* key : kRequiredKeys) {
        if (!drop.count(key))
            text += std::string(key) + "=" + key + " text\r\n";
    }
    // Demo lines are numbered from 1, so easyLines 3 writes MessageDemoWinEasy1 to
    // MessageDemoWinEasy3 with the texts "easy 1" to "easy 3". The tests find line n at index n-1
    // of the table.
    for (int i = 1; i <= easyLines; i++)
        text += "MessageDemoWinEasy" + std::to_string(i) + "=easy " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= normalLines; i++)
        text += "MessageDemoWinNormal" + std::to_string(i) + "=normal " + std::to_string(i) + "\r\n";
    // The byte order mark is put in front of the whole text only once, after every line is built.
    return Utf16(text);
}

// Each test runs inside a scratch directory of its own. That directory holds font.ini copied from
// the source tree and an English language file with eight demo lines of each set.
class ConfigTest : public ::testing::Test {
protected:
    ScratchDir scratch;

    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE returns from SetUp when Enter fails, so mkdir and cp never run
        // in the wrong directory.
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_config"));
        // The shell command works relative to the scratch directory. KV_SOURCE_DIR is a string
        // literal joined to the command at compile time.
        ASSERT_EQ(system("mkdir data && cp " KV_SOURCE_DIR "/data/font.ini data/"), 0);
        // The two counts of 8 are what DemoLinesAreCountedFreshOnEveryLoad expects on its first
        // load.
        WriteFile("data/text_en.txt", LanguageFile(8, 8));
    }

    void TearDown() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }

    static int Load(const std::string& config)
    {
        // Overwriting config.ini on every call keeps one case's keys out of the next.
        WriteFile("config.ini", config);
        // Returns 1 on success. The tests below show it returns 0 when the language file is
        // missing, lacks the byte order mark or lacks a required key.
        return LoadConfigAndTexts();
    }
};

TEST_F(ConfigTest, SettingsTakeDefaultsAndReplacements)
{
    struct Case {
        const char* config;
        int width, height, level, music, sound, reflect, sendScore;
    } cases[] = {
        {"", 640, 480, 0, 0, 0, 0, 0},
        {"Width=1280\nHeight=1024\nLevel=1\nMusic=1\nSound=1\nReflect=1\nSendScore=1\n",
         1280, 1024, 1, 1, 1, 1, 1},
        {"Width=1024\nHeight=768\n", 1024, 768, 0, 0, 0, 0, 0},
        {"Width=800\nHeight=600\n", 800, 600, 0, 0, 0, 0, 0},
        // Any size from 640x480 up may be a display's: the display decides.
        {"Width=800\nHeight=480\n", 800, 480, 0, 0, 0, 0, 0},
        {"Width=1920\nHeight=1080\n", 1920, 1080, 0, 0, 0, 0, 0},
        {"Width=639\nHeight=480\n", 640, 480, 0, 0, 0, 0, 0},   // too small
        {"Width=800\nHeight=479\n", 640, 480, 0, 0, 0, 0, 0},
        {"Width=99999\nHeight=768\n", 640, 480, 0, 0, 0, 0, 0},  // no display is that wide
        {"Width=800\n", 800, 480, 0, 0, 0, 0, 0},
        {"Level=2\nMusic=2\nSound=-1\n", 640, 480, 2, 0, 0, 0, 0},
        {"Level=5\nReflect=7\nSendScore=3\n", 640, 480, 0, 0, 0, 7, 3},  // no range test on the last two
        {"width=800\nHEIGHT=600\nlevel=1\n", 800, 600, 1, 0, 0, 0, 0},  // keys ignore case
        {"Level=abc\nMusic=1x\nReflect=99999999999999\n", 640, 480, 0, 1, 0, 2147483647, 0},
    };
    // Rows run in order on the same globals, yet each row expects defaults for every key it leaves
    // out, so every load starts from the defaults. An invalid width or height resets both to
    // 640x480: for example 800x479 gives 640x480. Level keeps to 0..2, while Music and Sound keep
    // to 0..1. Leading digits are taken ("1x" is 1), and an overlong number stops at INT_MAX.
    for (auto& c : cases) {
        ASSERT_EQ(Load(c.config), 1) << c.config;
        EXPECT_EQ(appConfig.Width, c.width) << c.config;
        EXPECT_EQ(appConfig.Height, c.height) << c.config;
        EXPECT_EQ(appConfig.Level, c.level) << c.config;
        EXPECT_EQ(appConfig.Music, c.music) << c.config;
        EXPECT_EQ(appConfig.Sound, c.sound) << c.config;
        EXPECT_EQ(appConfig.Reflect, c.reflect) << c.config;
        EXPECT_EQ(appConfig.SendScore, c.sendScore) << c.config;
        // No row holds these keys, so these values are the defaults.
        EXPECT_EQ(appConfig.MipMapping, 1);
        EXPECT_STREQ(appConfig.Lang.c_str(), "en");
    }
}

// An older file without the key keeps the 60 cap; 0 lifts it; what is no
// number is taken as missing, not as 0; the rest is held to 10..1000.
TEST_F(ConfigTest, MaxFpsDefaultsTo60AndKeepsToItsRange)
{
    // Key names ignore case, and a space after "=" is accepted. A negative value falls back to 60
    // instead of being raised to 10.
    struct Case { const char* config; int maxFps; } cases[] = {
        {"Width=640\n", 60},
        {"MaxFps=0\n", 0},
        {"MaxFps=144\n", 144},
        {"maxfps= 30\n", 30},
        {"MaxFps=fast\n", 60},
        {"MaxFps=\n", 60},
        {"MaxFps=-5\n", 60},
        {"MaxFps=3\n", 10},
        {"MaxFps=99999999999\n", 1000},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.config), 1) << c.config;
        EXPECT_EQ(appConfig.MaxFps, c.maxFps) << c.config;
    }
}

TEST_F(ConfigTest, LanguageFromLangPicksItsFile)
{
    // Writes a byte order mark, then a first line "x" with no "=", then the language file with its
    // own FF FE dropped by substr(2). The stray line must be skipped without stopping the load.
    WriteFile("data/text_fr.txt", Utf16("x\r\n") + LanguageFile(3, 0).substr(2));
    ASSERT_EQ(Load("Lang=fr\n"), 1);
    EXPECT_STREQ(appConfig.Lang.c_str(), "fr");
    EXPECT_EQ(Narrow(textTable.MessagePause), "MessagePause text");
    EXPECT_EQ(Narrow(textTable.ON), "ON text");
    EXPECT_EQ(textTable.DemoWinEasyLines, 3);
    EXPECT_EQ(textTable.DemoWinNormalLines, 0);
    EXPECT_EQ(Narrow(textTable.MessageDemoWinEasy[2]), "easy 3");
    EXPECT_EQ(textTable.MessageDemoWinEasy[3].text, nullptr);
    EXPECT_EQ(textTable.MessageDemoWinNormal[0].text, nullptr);
}

TEST_F(ConfigTest, DemoLinesAreCountedFreshOnEveryLoad)
{
    ASSERT_EQ(Load(""), 1);
    EXPECT_EQ(textTable.DemoWinEasyLines, 8);
    EXPECT_EQ(textTable.DemoWinNormalLines, 8);
    // Rewriting the English file between loads shows that counts and texts come from the current
    // file only.
    WriteFile("data/text_en.txt", LanguageFile(0, 2));
    ASSERT_EQ(Load(""), 1);
    EXPECT_EQ(textTable.DemoWinEasyLines, 0);
    EXPECT_EQ(textTable.DemoWinNormalLines, 2);
    EXPECT_EQ(textTable.MessageDemoWinEasy[0].text, nullptr);  // nothing left from before
}

TEST_F(ConfigTest, MissingRequiredKeyOrFileFails)
{
    // Drops the first required key, two from the middle and the last one, each on its own. Each
    // load must fail without printing anything.
    for (const char* key : {"HighScores", "Product", "MenuGame", "MessagePause"}) {
        WriteFile("data/text_en.txt", LanguageFile(8, 8, {key}));
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(""), 0) << key;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << key;  // no message of its own
    }
    // The messages must match exactly, including the spelling "Langage" the loader prints. The
    // "plain" file has no FF FE mark, so it is refused as not UTF-16 and then reported as not
    // found.
    struct Case { const char* config; std::string message; } cases[] = {
        {"Lang=de\n", "Langage File zip:data.pak,data/text_de.txt not found"},
        {"Lang=plain\n", "data/text_plain.txt : Not a Unicode UTF16 File\n"
                         "Langage File zip:data.pak,data/text_plain.txt not found"},
    };
    // Written once before the loop; the "de" case finds no file at all.
    WriteFile("data/text_plain.txt", "Easy=Easy\n");
    for (auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(c.config), 0) << c.config;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
}

TEST_F(ConfigTest, OverlongLanguageCodeIsReportedNotOverrun)
{
    std::string lang(5000, 'l');  // past the line buffer too: it is cut there first
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load("Lang=" + lang + "\nWidth=800\nHeight=600\n"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 returns 0 only when the message starts with the given text.
    EXPECT_EQ(err.rfind("Langage File zip:data.pak,data/text_lll", 0), 0u);
    // The message must stay bounded by the path limit plus room for its fixed words, even though
    // the language code is far longer.
    EXPECT_LT(err.size(), (size_t)PAK_PATH_MAX + 32);
    EXPECT_EQ(appConfig.Width, 800);  // the lines after it still count
}

TEST_F(ConfigTest, NewerKeysAreOptionalAndChecked)
{
    struct Case {
        const char* config;
        int fullscreen, musicVolume, soundVolume;
    } cases[] = {
        {"Width=800\nHeight=600\n", 1, 100, 100},  // a file from before these keys
        {"Fullscreen=0\nMusicVolume=0\nSoundVolume=35\n", 0, 0, 35},
        {"Fullscreen=7\nMusicVolume=250\nSoundVolume=-4\n", 1, 100, 0},
        {"fullscreen=0\nmusicvolume=x\n", 0, 0, 100},
    };
    // Fullscreen=7 comes back as 1, and volumes are held to 0..100. A volume that is no number
    // reads as 0 here, not as the default 100.
    for (auto& c : cases) {
        ASSERT_EQ(Load(c.config), 1) << c.config;
        EXPECT_EQ(appConfig.Fullscreen, c.fullscreen) << c.config;
        EXPECT_EQ(appConfig.MusicVolume, c.musicVolume) << c.config;
        EXPECT_EQ(appConfig.SoundVolume, c.soundVolume) << c.config;
    }
}

TEST_F(ConfigTest, SwitchingLanguageKeepsTheOldOneWhenTheNewFails)
{
    WriteFile("data/text_fr.txt", LanguageFile(1, 0));
    // The German file lacks MessagePause, so switching to it must fail, just like switching to
    // "xx", which has no file.
    WriteFile("data/text_de.txt", LanguageFile(1, 0, {"MessagePause"}));
    ASSERT_EQ(Load(""), 1);
    EXPECT_EQ(SwitchLanguage("fr"), 1);
    EXPECT_STREQ(appConfig.Lang.c_str(), "fr");
    EXPECT_EQ(textTable.DemoWinEasyLines, 1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(SwitchLanguage("de"), 0);
    EXPECT_EQ(SwitchLanguage("xx"), 0);
    // The captured error output is only discarded, to keep the run quiet.
    testing::internal::GetCapturedStderr();
    // After both failed switches, the code, texts and demo counts are still those of French.
    EXPECT_STREQ(appConfig.Lang.c_str(), "fr");
    EXPECT_EQ(Narrow(textTable.MessagePause), "MessagePause text");
    EXPECT_EQ(textTable.DemoWinEasyLines, 1);
}

TEST_F(ConfigTest, LanguagesAreTheTextFilesOfTheArchive)
{
    // Room for four codes of LANG_CODE_MAX characters each.
    char codes[4][LANG_CODE_MAX];
    // The run directory's archive gives two codes, in sorted order.
    EXPECT_EQ(ListLanguages(KV_RUN_DIR "/data.pak", codes, 4), 2);
    EXPECT_STREQ(codes[0], "en");
    EXPECT_STREQ(codes[1], "fr");

    // Only well-formed codes that fit, each once, and never more than asked.
    const std::string makeZip =
        "python3 -c \"import zipfile; z = zipfile.ZipFile('l.zip', 'w')\n"
        "for n in ['data/text_de.txt', 'data/text_.txt', 'data/text_a b.txt',"
        " 'data/text_../x.txt', 'data/text_pt_BR.txt', 'data/text_de.txt.bak',"
        " 'text_it.txt', 'data/text_" + std::string(20, 'z') + ".txt',"
        " 'data/credit_es.txt', 'data/text_ca.txt', 'data/text_de.txt']: z.writestr(n, 'x')\"";
    // Needs python3 on the path. It writes l.zip into the scratch directory.
    ASSERT_EQ(system(makeZip.c_str()), 0);
    // Of all the names, only ca, de and pt_BR count. de is listed once although it appears twice.
    // Names that are empty, contain a space or "..", end in ".bak", lie outside data/, run to 20
    // characters or are not text_ files are left out.
    EXPECT_EQ(ListLanguages("l.zip", codes, 4), 3);
    EXPECT_STREQ(codes[0], "ca");
    EXPECT_STREQ(codes[1], "de");
    EXPECT_STREQ(codes[2], "pt_BR");
    EXPECT_EQ(ListLanguages("l.zip", codes, 1), 1);
    // An archive that cannot be opened yields no codes.
    EXPECT_EQ(ListLanguages("missing.zip", codes, 4), 0);
}

TEST_F(ConfigTest, SaveWritesKnownKeysBackWithoutAddingAny)
{
    // The load returns 0 because there is no text_fr.txt, yet the settings are kept.
    ASSERT_EQ(Load("Lang=fr\nWidth=640\nHeight=480\nLevel=2\nMusic=1\n[junk]\nSound=1\nReflect=7\nCustom=x=y\n"),
              0);  // no French file here: the settings are read all the same
    appConfig.Width = 800;
    appConfig.Height = 600;
    appConfig.Level = 1;
    appConfig.SendScore = 1;  // no SendScore line: stays out of the file
    // The rewrite keeps the lines in their order and keeps Custom=x=y whole after its first "=".
    // The expected text shows that the line without "=", [junk], is dropped.
    SaveConfig();
    // The lines keep their order; the newer keys an older file lacks are added at its end.
    EXPECT_EQ(ReadAll("config.ini"),
              "Lang=fr\nWidth=800\nHeight=600\nLevel=1\nMusic=1\nSound=1\nReflect=7\nCustom=x=y\n"
              "Fullscreen=1\nMusicVolume=100\nSoundVolume=100\n");

    appConfig.Fullscreen = 0;
    appConfig.MusicVolume = 40;
    appConfig.Lang.Assign("en");
    // The second save updates the appended keys in place instead of adding them again.
    SaveConfig();
    EXPECT_EQ(ReadAll("config.ini"),
              "Lang=en\nWidth=800\nHeight=600\nLevel=1\nMusic=1\nSound=1\nReflect=7\nCustom=x=y\n"
              "Fullscreen=0\nMusicVolume=40\nSoundVolume=100\n");

    // The options writer keeps a frame rate cap as the player wrote it.
    ASSERT_EQ(Load("Width=640\nMaxFps=75\n"), 1);
    SaveConfig();
    EXPECT_NE(ReadAll("config.ini").find("MaxFps=75\n"), std::string::npos) << ReadAll("config.ini");
}

TEST_F(ConfigTest, ScoreServerKeysAreOptionalCheckedAndKeptOnSave)
{
    struct Case {
        const char* config;
        const char* host;
        int port;
    } cases[] = {
        {"Width=640\n", "", 0},  // an older file: the built-in server
        {"ScoreHost=scores.example.org\nScorePort=5000\n", "scores.example.org", 5000},
        {"scorehost=10.0.0.7\n", "10.0.0.7", 0},
        {"ScoreHost=\nScorePort=65535\n", "", 65535},
        {"ScoreHost=two words\nScorePort=0\n", "", 0},
        {"ScorePort=65536\n", "", 0},
        {"ScorePort=-1\n", "", 0},
        {"ScorePort=http\n", "", 0},
    };
    for (const Case& c : cases) {
        // A host containing a space is refused. Ports keep to 0..65535, and anything else,
        // including text, reads as 0.
        ASSERT_EQ(Load(c.config), 1) << c.config;
        EXPECT_STREQ(appConfig.ScoreHost.c_str(), c.host) << c.config;
        EXPECT_EQ(appConfig.ScorePort, c.port) << c.config;
    }
    std::string longHost(SCORE_HOST_MAX + 1, 'h');
    // A host one character over SCORE_HOST_MAX is refused whole, not cut.
    ASSERT_EQ(Load("ScoreHost=" + longHost + "\n"), 1);
    EXPECT_STREQ(appConfig.ScoreHost.c_str(), "");

    ASSERT_EQ(Load("ScoreHost=scores.example.org\nScorePort=5000\nMusic=0\n"), 1);
    appConfig.Music = 1;
    SaveConfig();
    // The existing lines keep their order. Only Lang, Fullscreen, MusicVolume and SoundVolume are
    // appended; MaxFps and SendScore are not.
    EXPECT_EQ(ReadAll("config.ini"), "ScoreHost=scores.example.org\nScorePort=5000\nMusic=1\n"
                                     "Lang=en\nFullscreen=1\nMusicVolume=100\nSoundVolume=100\n");
}

// A key the file holds twice: the later line counts, and the setting chosen
// in the options must still count after the next start. Writing the file
// newest first used to bring the other line's value back.
TEST_F(ConfigTest, RepeatedKeysKeepTheChosenSettingAfterARestart)
{
    // Level appears twice, and the later line (0) wins.
    Load("Level=2\nWidth=1024\nHeight=768\nLevel=0\nMusic=1\n");
    EXPECT_EQ(appConfig.Level, 0);
    appConfig.Level = 1;
    ASSERT_EQ(SaveConfig(), 1);
    // Two rounds of load and save show that the chosen Level 1 holds, whichever of the repeated
    // lines gets rewritten.
    for (int start = 0; start < 2; ++start) {
        LoadConfigAndTexts();
        EXPECT_EQ(appConfig.Level, 1) << "start " << start;
        ASSERT_EQ(SaveConfig(), 1);
    }
}

TEST_F(ConfigTest, FontSettingsOfEverySection)
{
    ASSERT_EQ(Load(""), 1);
    const FontSettings* all[] = {&fontGameBig, &fontGameSmall, &fontGameSmallNumber, &fontCreditBig,
                                 &fontCreditSmall, &fontCopyright, &fontMenuBig, &fontMenuSmall};
    // Checks all eight font globals read from the copied font.ini: each path starts with the
    // archive prefix, each size is at least 10 and each colour lies in 0..1.
    for (const FontSettings* f : all) {
        EXPECT_EQ(std::string(f->path).rfind("zip:data.pak,data/fonts/", 0), 0u) << f->path;
        EXPECT_GE(f->size, 10);
        for (int i = 0; i < 3; i++) {
            EXPECT_GE(f->colorTop[i], 0.0f);
            EXPECT_LE(f->colorTop[i], 1.0f);
            EXPECT_GE(f->colorBottom[i], 0.0f);
            EXPECT_LE(f->colorBottom[i], 1.0f);
        }
    }
}

TEST(FontSettings, MissingAndMalformedValuesTakeDefaults)
{
    const char* ini = KV_SOURCE_DIR "/tests/fixtures/res/font_odd.ini";
    FontSettings f;
    memset(&f, 0x7F, sizeof(f));  // whatever was in memory must not show through
    LoadFontSettings(ini, "FontMenuBig", &f);  // the first of two sections, found in any case
    EXPECT_STREQ(f.path, "zip:data.pak,data/fonts/Menu.ttf");
    EXPECT_EQ(f.size, 24);
    EXPECT_FLOAT_EQ(f.colorTop[1], 0.25f);
    EXPECT_FLOAT_EQ(f.colorBottom[0], 0.1f);
    EXPECT_FLOAT_EQ(f.colorBottom[1], 1.0f);  // "0.1 , 0.2": the scan stops at the space
    EXPECT_EQ(f.shadowOffsetX, 2);
    EXPECT_EQ(f.shadowOffsetY, 3);

    memset(&f, 0x7F, sizeof(f));
    LoadFontSettings(ini, "FontGameBig", &f);
    EXPECT_EQ(f.size, 8);
    EXPECT_FLOAT_EQ(f.colorTop[0], 0.5f);
    EXPECT_FLOAT_EQ(f.colorTop[1], 1.0f);
    EXPECT_FLOAT_EQ(f.colorBottom[2], 1.0f);
    EXPECT_EQ(f.shadowOffsetX, 4);
    EXPECT_EQ(f.shadowOffsetY, 0);

    // f still holds the previous section's values. With no file, each field takes its default: the
    // archive prefix with an empty font name, size 8 and colour 1.0.
    LoadFontSettings("/nonexistent/font.ini", "FontGameBig", &f);
    EXPECT_STREQ(f.path, "zip:data.pak,");
    EXPECT_EQ(f.size, 8);
    EXPECT_FLOAT_EQ(f.colorBottom[1], 1.0f);
}

TEST(FontSettings, OverlongFontNameGivesNoPath)
{
    std::string ini = std::string(KV_BUILD_DIR) + "/core_config_test_long_font.ini";
    WriteFile(ini, "[F]\nFont=" + std::string(250, 'f') + ".ttf\n");
    FontSettings f;
    LoadFontSettings(ini.c_str(), "F", &f);
    // A name too long for the path leaves the path empty instead of cutting it.
    EXPECT_STREQ(f.path, "");
}

// font.ini is read from a loose file as readily as from the archive: sizes,
// colours and offsets that would make the font engine allocate without
// bound or overflow a screen position take their limits.
TEST(FontSettings, ValuesOutOfRangeAreBounded)
{
    std::string ini = std::string(KV_BUILD_DIR) + "/core_config_test_odd_values.ini";
    // Sizes 100000 and -3 fall back to 8 rather than being clamped, while 256 is kept. Offsets are
    // held to -64..64. Colours are held to 0..1: nan and 2 give 1, -1 gives 0, inf gives 1 and
    // -inf gives 0.
    WriteFile(ini, "[Huge]\nSize=100000\nColorTop=nan,2,-1\nColorBottom=inf,-inf,0.5\n"
                   "ShadowOffset=2147483647,-2147483648\n"
                   "[Small]\nSize=-3\nShadowOffset=-65,65\n"
                   "[Edge]\nSize=256\nShadowOffset=64,-64\n");
    struct Case {
        const char* section;
        int size, shadowX, shadowY;
    } cases[] = {
        {"Huge", 8, 64, -64},
        {"Small", 8, -64, 64},
        {"Edge", 256, 64, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        FontSettings f;
        LoadFontSettings(ini.c_str(), c.section, &f);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.shadowOffsetX, c.shadowX);
        EXPECT_EQ(f.shadowOffsetY, c.shadowY);
    }
    FontSettings f;
    LoadFontSettings(ini.c_str(), "Huge", &f);
    const float top[3] = {1.0f, 1.0f, 0.0f}, bottom[3] = {1.0f, 0.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        // Exact comparison is used because the bounded values are exactly 0, 0.5 or 1.
        EXPECT_EQ(f.colorTop[i], top[i]) << i;
        EXPECT_EQ(f.colorBottom[i], bottom[i]) << i;
    }
}

TEST(ConfigDeathTest, MissingConfigIsFatal)
{
    unsetenv("DISPLAY");
    char templ[] = "/tmp/kv_config_none_XXXXXX";
    // mkdtemp creates a new empty directory, so there is no config.ini in it.
    ASSERT_NE(mkdtemp(templ), nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(templ), 0);
    // EXPECT_EXIT runs the load in a child process. It must exit with code 1 and print exactly
    // this line, leading space included.
    EXPECT_EXIT(LoadConfigAndTexts(), ::testing::ExitedWithCode(1), "^ Error: 'Cannot Load : config.ini'\n$");
    // Returns to the first working directory so later tests are not run from the temporary one.
    ASSERT_EQ(chdir(cwd), 0);
    rmdir(templ);
}

}  // namespace
