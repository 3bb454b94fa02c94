// UTF-16 text files: the language key file ("key=text" lines) and the
// line reader the credits use, on the same bytes.
#include "fuzz/fuzz_support.h"

#include "res/unicode_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    WriteFuzzFile("fuzz.txt", data, size);
    UnicodeKeyFile keys;
    if (keys.Load("fuzz.txt")) {
        WString text;
        for (const char* key : {"HighScores", "MenuPlay", "", "x"})
            keys.GetText(key, text);
        int count = 0;
        for (UnicodeKeyEntry* e = keys.entries.first; e; e = e->next)
            ++count;
        FUZZ_CHECK(count == keys.entries.count);
    }
    keys.Clear();
    UnicodeFile file;
    if (file.Open("fuzz.txt")) {
        WString line;
        int lines = 0;
        while (file.ReadLine(line))
            FUZZ_CHECK(++lines <= (int)size);
        file.Close();
    }
    return 0;
}
