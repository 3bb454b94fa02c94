/*
 * Fills the global menuTexts from a language key file, using a table that pairs each key with a
 * pointer to the MenuTexts member it fills and an English fallback, so one loop covers every
 * entry. LanguageName opens another language's file from data.pak only to read its own name,
 * leaving menuTexts untouched.
 */
#include "core/menu_texts.h"

#include <stdio.h>

#include "res/pak.h"

MenuTexts menuTexts;

namespace {

struct MenuTextKey {
    const char* key;
    WString MenuTexts::*field;
    const char* english;
};

// Keys need not match member names: MenuPauseOptions fills MenuOptions.
const MenuTextKey kMenuTextKeys[] = {
    {"LanguageName", &MenuTexts::LanguageName, "English"},
    {"MenuLanguage", &MenuTexts::MenuLanguage, "Language"},
    {"MenuDisplay", &MenuTexts::MenuDisplay, "Display"},
    {"FullScreen", &MenuTexts::FullScreen, "Full screen"},
    {"Windowed", &MenuTexts::Windowed, "Window"},
    {"MenuMusicVolume", &MenuTexts::MenuMusicVolume, "Music volume"},
    {"MenuSoundVolume", &MenuTexts::MenuSoundVolume, "Effects volume"},
    {"MenuResume", &MenuTexts::MenuResume, "Resume"},
    {"MenuRestart", &MenuTexts::MenuRestart, "Restart level"},
    {"MenuPauseOptions", &MenuTexts::MenuOptions, "Options"},
    {"MenuQuitToMenu", &MenuTexts::MenuQuitToMenu, "Quit to menu"},
    {"QuitQuestion", &MenuTexts::QuitQuestion, "Quit the game?"},
    {"OverwriteQuestion", &MenuTexts::OverwriteQuestion, "Save over this game?"},
    {"Yes", &MenuTexts::Yes, "Yes"},
    {"No", &MenuTexts::No, "No"},
    {"ModeRefused", &MenuTexts::ModeRefused, "The display refused this mode"},
    {"SlotSeparator", &MenuTexts::SlotSeparator, ": "},
};

}  // namespace

void ReadMenuTexts(UnicodeKeyFile& file)
{
    for (const MenuTextKey& k : kMenuTextKeys) {
        WString& text = menuTexts.*k.field;
        // Cleared first so a missing key never keeps the previous language's text; a key found
        // with a null text also falls back to English.
        text.Clear();
        if (!file.GetText(k.key, text) || !text.text)
            text.AssignAnsi(k.english);
    }
}

int LanguageName(const char* code, WString& out)
{
    char pakPath[PAK_PATH_MAX], path[PAK_PATH_MAX];
    // A code long enough to truncate the path returns 0 instead of opening a shortened name; for
    // example "de" gives zip:data.pak,data/text_de.txt.
    if (snprintf(pakPath, sizeof pakPath, "zip:data.pak,data/text_%s.txt", code) >= (int)sizeof pakPath)
        return 0;
    UnicodeKeyFile file;
    if (!ResolvePakPath(pakPath, path) || !file.Load(path))
        return 0;
    out.Clear();
    return file.GetText("LanguageName", out) && out.text;
}
