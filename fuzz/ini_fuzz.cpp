// Flat INI files (config.ini, theme.ini) and the sectioned profile reader
// (font.ini), on the same bytes; then a crash-safe write of what was read
// and a read of it back.
#include "fuzz/fuzz_support.h"

#include "platform/platform.h"
#include "res/ini_file.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    WriteFuzzFile("fuzz.ini", data, size);
    IniFile ini;
    ini.Load("fuzz.ini");
    AString value;
    for (const char* key : {"Width", "Lang", "", "=", "sky"})
        ini.GetValue(key, value);
    ini.SetValue("Width", "800");
    FUZZ_CHECK(ini.Save("saved.ini"));
    IniFile back;
    back.Load("saved.ini");
    // What was saved loads back as the same entries in the same order, so
    // the same entry of a repeated key wins
    std::vector<std::string> kept, read;
    // ("=" alone is too short a line to be read, and harmless to lose.)
    for (IniEntry* e = ini.entries; e; e = e->next)
        if (e->key.c_str()[0] || e->value.c_str()[0])
            kept.push_back(std::string(e->key.c_str()) + "=" + e->value.c_str());
    for (IniEntry* e = back.entries; e; e = e->next)
        read.push_back(std::string(e->key.c_str()) + "=" + e->value.c_str());
    FUZZ_CHECK(kept == read);
    char out[64];
    for (const char* section : {"FontMenuBig", "x", ""})
        for (const char* key : {"Font", "Size", "ColorTop", ""})
            FUZZ_CHECK(GetProfileString(section, key, "def", out, sizeof out, "fuzz.ini") < (int)sizeof out);
    return 0;
}
