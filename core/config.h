// The player's settings (config.ini), every text the game shows (the
// language file in data.pak) and the looks of the text families
// (data/font.ini). Loaded once at start-up; settings are written back by the
// options menu.
#ifndef KV_CORE_CONFIG_H
#define KV_CORE_CONFIG_H

#include "res/astring.h"
#include "res/ini_file.h"
#include "res/unicode_file.h"
#include "res/wstring.h"

struct AppConfig {
    IniFile ConfigIni;  // config.ini as read, kept to be written back
    AString Lang;       // language code: picks data/text_<Lang>.txt and the credits
    int Width, Height;  // 640x480, 800x600, 1024x768 or 1280x1024
    int Level;          // 0 EASY, 1 NORMAL, 2 HARD
    int Music, Sound;   // 0 or 1
    int Reflect;        // any number; non-zero draws reflections
    int SendScore;      // any number; non-zero offers to send scores
    int MipMapping;     // always 1; not a key of the file
    AString ScoreHost;  // optional key: score server's host, empty for the built-in one
    int ScorePort;      // optional key: score server's TCP port, 0 for the built-in one
    int MaxFps;         // frame rate cap, 0 for none; 60 when the file has no number
    int Fullscreen;     // 1 full screen (default), 0 a window
    int MusicVolume;    // percent, 0..100, default 100
    int SoundVolume;    // percent, 0..100, default 100
};

// Longest ScoreHost taken from the file; a longer one is ignored.
enum { SCORE_HOST_MAX = 1023 };

enum { DEMO_WIN_LINES_MAX = 8 };

// One string per text key, named after it. An optional key that is missing,
// and a key whose text is empty, leave a null text.
struct TextTable {
    WString HighScores, Easy, Normal, Hard;
    WString PressAnyKey, EnterYourName, Score, Level, Rank, Name, Lives, Time, Save;
    WString SaveGame, LoadGame, Empty;
    WString Conception, Programming, Additionnal, Graphisme, Sound, Music;
    WString SendScore, Copyright, Product;
    // Keys MessageDemoWinEasy1..8 and MessageDemoWinNormal1..8 (optional),
    // at index number - 1; the counts say how many were found.
    WString MessageDemoWinEasy[DEMO_WIN_LINES_MAX];
    WString MessageDemoWinNormal[DEMO_WIN_LINES_MAX];
    int DemoWinEasyLines, DemoWinNormalLines;
    WString MenuGame, MenuHighScores, MenuOptions, MenuAbout, MenuQuit;
    WString MenuPlay, MenuSave, MenuLoad, MenuBack;
    WString MenuSound, MenuMusic, MenuDifficulty, MenuMipMapping, MenuReflect, MenuResolution;
    WString ON, OFF;
    WString MessageGameLost, MessageGameWin, MessageLevelWin, MessageNewBall, MessageTimeUp,
        MessageStart, MessagePause;
    UnicodeKeyFile keyFile;  // the language file, kept loaded
};

enum { FONT_PATH_MAX = 256 };

// One section of data/font.ini: the look of one family of texts.
struct FontSettings {
    char path[FONT_PATH_MAX];  // "zip:data.pak," + Font; empty Font makes OpenFont fail
    int size;                  // point size
    float colorTop[3];         // red, green, blue of the glyphs' upper edge, 0..1
    float colorBottom[3];      // ... and of their lower edge
    int shadowOffsetX;         // drop shadow, pixels; drawn only when both are non-zero
    int shadowOffsetY;
};

extern AppConfig appConfig;
extern TextTable textTable;
extern FontSettings fontGameBig, fontGameSmall, fontGameSmallNumber, fontCreditBig,
    fontCreditSmall, fontCopyright, fontMenuBig, fontMenuSmall;

// Reads section of the local INI file iniPath into settings. Missing keys
// take their defaults: Font empty, Size 8, colours white, no shadow; so does
// every number a malformed value does not give. A size outside 1..256 is the
// default 8; colours are clamped to 0..1 (not a number: 1), shadow offsets
// to -64..64.
void LoadFontSettings(const char* iniPath, const char* section, FontSettings* settings);

// Settings, texts and font settings. 0 when the language file or a required
// text is missing ("Langage File <PakPath> not found" for the file); a
// missing config.ini is fatal. Bad settings take their defaults silently.
int LoadConfigAndTexts();

// Writes the known settings back into config.ini. Keys the file did not
// have are not added, except the language, the display and the volumes
// (newer keys an older file lacks); its other lines are kept.
int SaveConfig();  // 0 when config.ini could not be written (the old one stays)

// Reads the texts of another language. On failure the previous language is
// read again and 0 returned; appConfig.Lang names the language in use.
int SwitchLanguage(const char* code);

// Every language the archive holds a text file for (the codes of
// data/text_<code>.txt), sorted; at most max codes of LANG_CODE_MAX - 1
// characters. Returns the number found.
enum { LANG_CODE_MAX = 16 };
int ListLanguages(const char* archivePath, char codes[][LANG_CODE_MAX], int max);

#endif
