// The texts of the newer menu entries and questions. Every key is optional:
// a language file that lacks one shows the English text, so older language
// files keep working.
#ifndef KV_CORE_MENU_TEXTS_H
#define KV_CORE_MENU_TEXTS_H

#include "res/unicode_file.h"
#include "res/wstring.h"

struct MenuTexts {
    WString LanguageName;     // this language's own name, shown in the options
    WString MenuLanguage, MenuDisplay, FullScreen, Windowed;
    WString MenuMusicVolume, MenuSoundVolume;
    WString MenuResume, MenuRestart, MenuOptions, MenuQuitToMenu;
    WString QuitQuestion, OverwriteQuestion, Yes, No;
    WString ModeRefused;      // shown when the display refuses a mode
    WString SlotSeparator;    // between the level number and the difficulty of a slot line
};

extern MenuTexts menuTexts;

// Fills menuTexts from file, each missing key with its English text.
void ReadMenuTexts(UnicodeKeyFile& file);

// The LanguageName text of the language file of code, read apart from the
// texts in use; 0 when the file or the key is missing.
int LanguageName(const char* code, WString& out);

#endif
