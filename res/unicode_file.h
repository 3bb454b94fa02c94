// UTF-16 little-endian text files with a byte-order mark: a line reader
// (credits) and a key file of "key=text" lines (language texts).
#ifndef KV_RES_UNICODE_FILE_H
#define KV_RES_UNICODE_FILE_H

#include "res/wstring.h"

#include <stdio.h>

// Longest line, in units, that ReadLine returns in one piece; longer lines
// come back in pieces of this size.
enum { UNICODE_LINE_MAX = 2047 };
// Longest key and longest value kept from a key file line; longer ones are cut.
enum { UNICODE_KEY_MAX = 1023, UNICODE_VALUE_MAX = 1023 };

class UnicodeFile {
public:
    UnicodeFile();
    UnicodeFile(const UnicodeFile&) = delete;
    UnicodeFile& operator=(const UnicodeFile&) = delete;
    virtual ~UnicodeFile();

    // 1 when the file opens and one of its first two bytes is 0xFF or 0xFE.
    // A file that opens but has no mark prints "<path> : Not a Unicode UTF16
    // File" and gives 0; a missing or too short file gives 0 silently.
    int Open(const char* path);
    // 1 with the next line, without its CR or LF, in out; 0 at the end.
    int ReadLine(WString& out);
    // Safe to call twice.
    void Close();

private:
    FILE* file;
};

struct UnicodeKeyEntry {
    WString key;    // null text for a line without "="
    WString value;
    UnicodeKeyEntry* prev;
    UnicodeKeyEntry* next;
};

// Doubly linked list of entries in file order.
class UnicodeKeyList {
public:
    UnicodeKeyList();
    UnicodeKeyList(const UnicodeKeyList&) = delete;
    UnicodeKeyList& operator=(const UnicodeKeyList&) = delete;
    virtual ~UnicodeKeyList();

    UnicodeKeyEntry* Append();
    void Clear();

    UnicodeKeyEntry* first;
    UnicodeKeyEntry* current;  // cursor left by the last lookup
    UnicodeKeyEntry* last;
    int count;
};

class UnicodeKeyFile {
public:
    // Replaces the contents with the file's pairs: 1, or 0 when the file
    // cannot be opened as UTF-16 (or path is null).
    int Load(const char* path);
    // 1 and a copy of the value of the first line with exactly this key
    // (case-sensitive), else 0 with out untouched.
    int GetText(const WChar* key, WString& out);
    int GetText(const char* key, WString& out);
    void Clear();

    UnicodeKeyList entries;
};

#endif
