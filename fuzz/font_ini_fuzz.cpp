// data/font.ini sections as the text families read them.
#include "fuzz/fuzz_support.h"

#include "core/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    WriteFuzzFile("font.ini", data, size);
    // Beside three real section names, an empty name and a made-up one test how the lookup behaves
    // when the file may not have the section.
    for (const char* section : {"FontMenuBig", "FontGameSmall", "FontCreditSmall", "", "x"}) {
        FontSettings settings;
        // Every byte starts non-zero, so the terminator check below passes only when the loader
        // itself ends path inside its buffer, whichever section is asked for.
        memset(&settings, 0x5A, sizeof settings);
        LoadFontSettings("font.ini", section, &settings);
        FUZZ_CHECK(memchr(settings.path, 0, sizeof settings.path) != nullptr);
        for (int i = 0; i < 3; ++i) {
            FUZZ_CHECK(settings.colorTop[i] == settings.colorTop[i]);  // not NaN
            FUZZ_CHECK(settings.colorBottom[i] == settings.colorBottom[i]);
        }
    }
    return 0;
}
