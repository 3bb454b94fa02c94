#include "core/config.h"
#include "core/menu_texts.h"

#include "platform/game_dirs.h"
#include "platform/platform.h"
#include "res/pak.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

AppConfig appConfig;
TextTable textTable;
FontSettings fontGameBig, fontGameSmall, fontGameSmallNumber, fontCreditBig, fontCreditSmall,
    fontCopyright, fontMenuBig, fontMenuSmall;

static const char* const kFontIni = "zip:data.pak,data/font.ini";

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

struct SettingKey {
    const char* key;
    const char* def;
    int AppConfig::*field;
};

// In the order they are read.
static const SettingKey kSettings[] = {
    {"Width", "640", &AppConfig::Width},   {"Height", "480", &AppConfig::Height},
    {"Level", "0", &AppConfig::Level},     {"Music", "0", &AppConfig::Music},
    {"Sound", "0", &AppConfig::Sound},     {"Reflect", "0", &AppConfig::Reflect},
    {"SendScore", "0", &AppConfig::SendScore},
    {"Fullscreen", "1", &AppConfig::Fullscreen},
    {"MusicVolume", "100", &AppConfig::MusicVolume}, {"SoundVolume", "100", &AppConfig::SoundVolume},
};

// atoi's reading (leading blanks and sign, leading digits, 0 for text),
// without its undefined result for numbers beyond int: those are clamped.
static int ParseSetting(const char* text)
{
    errno = 0;
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

// Frames a second the loops are held to. Older files have no such key; a
// value that is no number is taken as missing rather than as 0, which would
// lift the cap. Below 10 the game would run its simulation slower than real
// time, and past 1000 a millisecond timer cannot pace.
static int ReadMaxFps()
{
    enum { DefaultMaxFps = 60, LowestMaxFps = 10, HighestMaxFps = 1000 };
    AString value;
    if (!appConfig.ConfigIni.GetValue("MaxFps", value))
        return DefaultMaxFps;
    const char* text = value.c_str();
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text < '0' || *text > '9')
        return DefaultMaxFps;
    int fps = ParseSetting(text);
    if (fps == 0)
        return 0;
    return fps < LowestMaxFps ? LowestMaxFps : (fps > HighestMaxFps ? HighestMaxFps : fps);
}

static void ReadSettings()
{
    AString value;
    if (!appConfig.ConfigIni.GetValue("Lang", appConfig.Lang))
        appConfig.Lang.Assign("en");
    for (const SettingKey& s : kSettings) {
        if (!appConfig.ConfigIni.GetValue(s.key, value))
            value.Assign(s.def);
        appConfig.*s.field = ParseSetting(value.c_str());
    }
    appConfig.MipMapping = 1;
    appConfig.MaxFps = ReadMaxFps();
}

// Any size a display may offer, from 640x480 up: which ones this display
// accepts is only known once video is up, where a refused size falls back.
static bool IsPlausibleMode(int width, int height)
{
    enum { MODE_MAX = 16384 };
    return width >= 640 && height >= 480 && width <= MODE_MAX && height <= MODE_MAX;
}

static int ClampPercent(int value)
{
    return value < 0 ? 0 : (value > 100 ? 100 : value);
}

static int ZeroUnlessBelow(int value, int limit)
{
    return (value >= 0 && value < limit) ? value : 0;
}

static void CheckSettings()
{
    if (!IsPlausibleMode(appConfig.Width, appConfig.Height)) {
        appConfig.Width = 640;
        appConfig.Height = 480;
    }
    appConfig.Level = ZeroUnlessBelow(appConfig.Level, 3);
    appConfig.Music = ZeroUnlessBelow(appConfig.Music, 2);
    appConfig.Sound = ZeroUnlessBelow(appConfig.Sound, 2);
    appConfig.Fullscreen = appConfig.Fullscreen != 0;
    appConfig.MusicVolume = ClampPercent(appConfig.MusicVolume);
    appConfig.SoundVolume = ClampPercent(appConfig.SoundVolume);
}

// The newer keys are written even when the file lacks them: an older
// config.ini must still keep a setting the player changes.
static void SetOrAddValue(const char* key, const char* text)
{
    if (appConfig.ConfigIni.SetValue(key, text))
        return;
    IniEntry* entry = appConfig.ConfigIni.AddEntry();
    entry->key.Assign(key);
    entry->value.Assign(text);
}

// The score server is optional in the file: an older config.ini without it
// keeps the built-in server. SaveConfig never touches these keys, so the
// player's values go back into the file as they were read.
static void ReadScoreServer()
{
    AString value;
    appConfig.ScoreHost.Assign("");
    appConfig.ScorePort = 0;
    if (appConfig.ConfigIni.GetValue("ScoreHost", value) && value.c_str()[0] &&
        strlen(value.c_str()) <= SCORE_HOST_MAX && !strpbrk(value.c_str(), " \t"))
        appConfig.ScoreHost.Assign(value.c_str());
    if (appConfig.ConfigIni.GetValue("ScorePort", value)) {
        int port = ParseSetting(value.c_str());
        if (port > 0 && port <= 65535)
            appConfig.ScorePort = port;
    }
}

int SaveConfig()
{
    const struct {
        const char* key;
        int value;
    } values[] = {
        {"Width", appConfig.Width},     {"Height", appConfig.Height}, {"Level", appConfig.Level},
        {"Reflect", appConfig.Reflect}, {"Music", appConfig.Music},   {"Sound", appConfig.Sound},
        {"SendScore", appConfig.SendScore},
    };
    for (const auto& v : values) {
        char text[16];
        snprintf(text, sizeof(text), "%d", v.value);
        appConfig.ConfigIni.SetValue(v.key, text);
    }
    const struct {
        const char* key;
        int value;
    } added[] = {
        {"Fullscreen", appConfig.Fullscreen}, {"MusicVolume", appConfig.MusicVolume},
        {"SoundVolume", appConfig.SoundVolume},
    };
    SetOrAddValue("Lang", appConfig.Lang.c_str());
    for (const auto& v : added) {
        char text[16];
        snprintf(text, sizeof(text), "%d", v.value);
        SetOrAddValue(v.key, text);
    }
    return appConfig.ConfigIni.Save(GameConfigPath()) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Language texts
// ---------------------------------------------------------------------------

struct TextKey {
    const char* key;
    WString TextTable::*field;
};

// Required keys in lookup order; the sixteen optional lines are read between
// kTextsBefore and kTextsAfter.
static const TextKey kTextsBefore[] = {
    {"HighScores", &TextTable::HighScores}, {"Easy", &TextTable::Easy},
    {"Normal", &TextTable::Normal},         {"Hard", &TextTable::Hard},
    {"PressAnyKey", &TextTable::PressAnyKey}, {"EnterYourName", &TextTable::EnterYourName},
    {"Score", &TextTable::Score},           {"Level", &TextTable::Level},
    {"Rank", &TextTable::Rank},             {"Name", &TextTable::Name},
    {"Lives", &TextTable::Lives},           {"Time", &TextTable::Time},
    {"Save", &TextTable::Save},             {"SaveGame", &TextTable::SaveGame},
    {"LoadGame", &TextTable::LoadGame},     {"Empty", &TextTable::Empty},
    {"Conception", &TextTable::Conception}, {"Programming", &TextTable::Programming},
    {"Additionnal", &TextTable::Additionnal}, {"Graphisme", &TextTable::Graphisme},
    {"Sound", &TextTable::Sound},           {"Music", &TextTable::Music},
    {"SendScore", &TextTable::SendScore},   {"Copyright", &TextTable::Copyright},
    {"Product", &TextTable::Product},
};

static const TextKey kTextsAfter[] = {
    {"MenuGame", &TextTable::MenuGame},           {"MenuHighScores", &TextTable::MenuHighScores},
    {"MenuOptions", &TextTable::MenuOptions},     {"MenuAbout", &TextTable::MenuAbout},
    {"MenuQuit", &TextTable::MenuQuit},           {"MenuPlay", &TextTable::MenuPlay},
    {"MenuSave", &TextTable::MenuSave},           {"MenuLoad", &TextTable::MenuLoad},
    {"MenuBack", &TextTable::MenuBack},           {"MenuSound", &TextTable::MenuSound},
    {"MenuMusic", &TextTable::MenuMusic},         {"MenuDifficulty", &TextTable::MenuDifficulty},
    {"MenuMipMapping", &TextTable::MenuMipMapping}, {"MenuReflect", &TextTable::MenuReflect},
    {"MenuResolution", &TextTable::MenuResolution}, {"ON", &TextTable::ON},
    {"OFF", &TextTable::OFF},                     {"MessageGameLost", &TextTable::MessageGameLost},
    {"MessageGameWin", &TextTable::MessageGameWin}, {"MessageLevelWin", &TextTable::MessageLevelWin},
    {"MessageNewBall", &TextTable::MessageNewBall}, {"MessageTimeUp", &TextTable::MessageTimeUp},
    {"MessageStart", &TextTable::MessageStart},   {"MessagePause", &TextTable::MessagePause},
};

template <size_t N>
static bool ReadRequiredTexts(const TextKey (&keys)[N])
{
    for (const TextKey& k : keys) {
        if (!textTable.keyFile.GetText(k.key, textTable.*k.field))
            return false;
    }
    return true;
}

// Reads prefix1..prefix8 into lines; returns how many were found.
static int ReadOptionalLines(const char* prefix, WString* lines)
{
    int found = 0;
    for (int i = 0; i < DEMO_WIN_LINES_MAX; i++) {
        char key[64];
        snprintf(key, sizeof(key), "%s%d", prefix, i + 1);
        lines[i].Clear();
        found += textTable.keyFile.GetText(key, lines[i]);
    }
    return found;
}

static void ClearTexts()
{
    for (const TextKey& k : kTextsBefore)
        (textTable.*k.field).Clear();
    for (const TextKey& k : kTextsAfter)
        (textTable.*k.field).Clear();
}

static bool ReadTexts()
{
    ClearTexts();
    if (!ReadRequiredTexts(kTextsBefore))
        return false;
    textTable.DemoWinEasyLines = ReadOptionalLines("MessageDemoWinEasy", textTable.MessageDemoWinEasy);
    textTable.DemoWinNormalLines =
        ReadOptionalLines("MessageDemoWinNormal", textTable.MessageDemoWinNormal);
    if (!ReadRequiredTexts(kTextsAfter))
        return false;
    ReadMenuTexts(textTable.keyFile);
    return true;
}

static bool LoadLanguageFile()
{
    char pakPath[PAK_PATH_MAX];
    int needed = snprintf(pakPath, sizeof(pakPath), "zip:data.pak,data/text_%s.txt", appConfig.Lang.c_str());
    char path[PAK_PATH_MAX];
    // An over-long language code names no member; report it cut.
    if (needed >= (int)sizeof(pakPath) || !ResolvePakPath(pakPath, path) ||
        !textTable.keyFile.Load(path)) {
        fprintf(stderr, "Langage File %s not found", pakPath);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Font settings
// ---------------------------------------------------------------------------

// A point size beyond FONT_SIZE_MAX would have the font engine render
// glyphs of hundreds of megabytes; shadow offsets are added to screen
// positions and must not overflow them.
enum { FONT_VALUE_MAX = 256, FONT_SIZE_MAX = 256, FONT_SHADOW_MAX = 64 };

static void ReadFontValue(const char* iniPath, const char* section, const char* key, const char* def,
                          char* value)
{
    GetProfileString(section, key, def, value, FONT_VALUE_MAX, iniPath);
}

static void ReadColor(const char* iniPath, const char* section, const char* key, float rgb[3])
{
    char value[FONT_VALUE_MAX];
    ReadFontValue(iniPath, section, key, "1,1,1", value);
    rgb[0] = rgb[1] = rgb[2] = 1.0f;
    sscanf(value, "%f,%f,%f", &rgb[0], &rgb[1], &rgb[2]);
    // A colour channel is 0..1; "nan" reads as a number too.
    for (int i = 0; i < 3; i++)
        rgb[i] = rgb[i] != rgb[i] ? 1.0f : rgb[i] < 0.0f ? 0.0f : rgb[i] > 1.0f ? 1.0f : rgb[i];
}

static int ClampShadow(int offset)
{
    return offset < -FONT_SHADOW_MAX ? -FONT_SHADOW_MAX : offset > FONT_SHADOW_MAX ? FONT_SHADOW_MAX : offset;
}

void LoadFontSettings(const char* iniPath, const char* section, FontSettings* settings)
{
    char value[FONT_VALUE_MAX];
    ReadFontValue(iniPath, section, "Font", "", value);
    // A name too long for the path would name another member once cut.
    if (snprintf(settings->path, FONT_PATH_MAX, "zip:data.pak,%s", value) >= FONT_PATH_MAX)
        settings->path[0] = '\0';
    ReadFontValue(iniPath, section, "Size", "8", value);
    settings->size = 8;
    sscanf(value, "%d", &settings->size);
    if (settings->size < 1 || settings->size > FONT_SIZE_MAX)
        settings->size = 8;
    ReadColor(iniPath, section, "ColorTop", settings->colorTop);
    ReadColor(iniPath, section, "ColorBottom", settings->colorBottom);
    ReadFontValue(iniPath, section, "ShadowOffset", "0,0", value);
    settings->shadowOffsetX = settings->shadowOffsetY = 0;
    sscanf(value, "%d,%d", &settings->shadowOffsetX, &settings->shadowOffsetY);
    settings->shadowOffsetX = ClampShadow(settings->shadowOffsetX);
    settings->shadowOffsetY = ClampShadow(settings->shadowOffsetY);
}

static void ReadAllFontSettings()
{
    static const struct {
        const char* section;
        FontSettings* settings;
    } sections[] = {
        {"FontGameBig", &fontGameBig},     {"FontGameSmall", &fontGameSmall},
        {"FontGameSmallNumber", &fontGameSmallNumber}, {"FontCreditBig", &fontCreditBig},
        {"FontCreditSmall", &fontCreditSmall}, {"FontCopyright", &fontCopyright},
        {"FontMenuBig", &fontMenuBig},     {"FontMenuSmall", &fontMenuSmall},
    };
    char iniPath[PAK_PATH_MAX];
    ResolvePakPath(kFontIni, iniPath);  // a missing file leaves every default
    for (const auto& s : sections)
        LoadFontSettings(iniPath, s.section, s.settings);
}

int SwitchLanguage(const char* code)
{
    AString previous;
    previous.Assign(appConfig.Lang.c_str());
    appConfig.Lang.Assign(code);
    if (LoadLanguageFile() && ReadTexts())
        return 1;
    fputc('\n', stderr);
    appConfig.Lang.Assign(previous.c_str());
    if (LoadLanguageFile())
        ReadTexts();
    return 0;
}

namespace {
struct LanguageList {
    char (*codes)[LANG_CODE_MAX];
    int max;
    int count;
};
}  // namespace

// Keeps "data/text_<code>.txt" members whose code fits and is plain
// letters, digits or '_' (it becomes part of a path again).
static void NoteLanguage(const char* member, void* context)
{
    static const char prefix[] = "data/text_";
    static const char suffix[] = ".txt";
    LanguageList* list = (LanguageList*)context;
    size_t n = strlen(member), p = sizeof(prefix) - 1, x = sizeof(suffix) - 1;
    if (list->count >= list->max || n <= p + x || strncmp(member, prefix, p) != 0 ||
        strcmp(member + n - x, suffix) != 0 || n - p - x >= LANG_CODE_MAX)
        return;
    char code[LANG_CODE_MAX];
    size_t len = n - p - x;
    for (size_t i = 0; i < len; ++i) {
        char c = member[p + i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return;
        code[i] = c;
    }
    code[len] = '\0';
    for (int i = 0; i < list->count; ++i) {
        if (strcmp(list->codes[i], code) == 0)
            return;
    }
    strcpy(list->codes[list->count++], code);
}

int ListLanguages(const char* archivePath, char codes[][LANG_CODE_MAX], int max)
{
    LanguageList list = {codes, max, 0};
    ListPakMembers(archivePath, NoteLanguage, &list);
    qsort(codes, list.count, LANG_CODE_MAX, [](const void* a, const void* b) {
        return strcmp((const char*)a, (const char*)b);
    });
    return list.count;
}

int LoadConfigAndTexts()
{
    appConfig.ConfigIni.Load(GameConfigPath());
    ReadSettings();
    CheckSettings();
    ReadScoreServer();
    if (!LoadLanguageFile() || !ReadTexts())
        return 0;
    ReadAllFontSettings();
    return 1;
}
