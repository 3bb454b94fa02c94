/*
 * Reads UTF-16 little-endian text files line by line and builds key=value pairs from them.
 * UnicodeFile::Open checks the two-byte mark and leaves the stream just past it. ReadLine then
 * returns one line per call without its line end. UnicodeKeyFile::Load splits each non-empty line
 * at its first "=" into an entry appended to the doubly linked UnicodeKeyList, in file order.
 * GetText walks that list from the head and leaves its current pointer on the entry found.
 */
#include "res/unicode_file.h"

#include <string.h>

UnicodeFile::UnicodeFile() : file(nullptr) {}

UnicodeFile::~UnicodeFile() { Close(); }

void UnicodeFile::Close()
{
    if (file)
        fclose(file);
    // file is null afterwards, so Close may be called twice and ReadLine then returns 0.
    file = nullptr;
}

int UnicodeFile::Open(const char* path)
{
    // Opening again first closes any file already open.
    Close();
    if (!path)
        return 0;
    file = fopen(path, "rb");
    if (!file)
        return 0;
    unsigned char mark[2];
    if (fread(mark, 1, 2, file) != 2) {
        Close();
        return 0;
    }
    // The file is accepted when either of its first two bytes is 0xFF or 0xFE. Both bytes are
    // consumed, so the mark never comes back as text.
    bool marked = mark[0] == 0xFF || mark[0] == 0xFE || mark[1] == 0xFF || mark[1] == 0xFE;
    if (!marked) {
        fprintf(stderr, "%s : Not a Unicode UTF16 File\n", path);
        Close();  // later reads of a refused file get nothing
        return 0;
    }
    return 1;
}

// Reads little-endian units up to and including a line feed, at most
// UNICODE_LINE_MAX of them. A lone byte at the end of the file is no unit.
static uint32_t ReadUnits(FILE* file, WChar* line)
{
    uint32_t count = 0;
    unsigned char pair[2];
    // A line longer than UNICODE_LINE_MAX units comes back in pieces, with the rest read by the
    // next call.
    while (count < UNICODE_LINE_MAX && fread(pair, 1, 2, file) == 2) {
        // Low byte first: bytes 41 00 give 0x0041.
        WChar unit = (WChar)(pair[0] | (pair[1] << 8));
        line[count++] = unit;
        if (unit == 0x000A)
            break;
    }
    return count;
}

int UnicodeFile::ReadLine(WString& out)
{
    if (!file)
        return 0;
    WChar line[UNICODE_LINE_MAX + 1];
    uint32_t count = ReadUnits(file, line);
    // Zero at the end of the file, including when only a lone byte remains.
    if (count == 0)
        return 0;
    uint32_t len = 0;
    // The text ends at the first CR, LF or zero unit: "ab" CR LF gives length 2, and units after a
    // zero are dropped.
    while (len < count && line[len] != 0x000D && line[len] != 0x000A && line[len] != 0)
        len++;
    out.Assign(line, len);  // a blank line gives an empty, not a null, text
    return 1;
}

UnicodeKeyList::UnicodeKeyList() : first(nullptr), current(nullptr), last(nullptr), count(0) {}

UnicodeKeyList::~UnicodeKeyList() { Clear(); }

UnicodeKeyEntry* UnicodeKeyList::Append()
{
    UnicodeKeyEntry* entry = new UnicodeKeyEntry();
    entry->prev = last;
    entry->next = nullptr;
    // Appends at the tail, so entries stay in file order.
    if (last)
        last->next = entry;
    else
        first = entry;
    last = entry;
    count++;
    return entry;
}

void UnicodeKeyList::Clear()
{
    while (first) {
        UnicodeKeyEntry* next = first->next;
        delete first;
        first = next;
    }
    // current and last are reset with the nodes so neither points at freed memory.
    current = last = nullptr;
    count = 0;
}

void UnicodeKeyFile::Clear() { entries.Clear(); }

static uint32_t Cut(uint32_t length, uint32_t max)
{
    return length < max ? length : max;
}

// Splits at the first "="; a line without one keeps null key and value.
static void SplitLine(const WString& line, UnicodeKeyEntry* entry)
{
    for (uint32_t i = 0; i < line.length; i++) {
        if (line.text[i] != '=')
            continue;
        // "a=b=c" gives key "a" and value "b=c"; the key is cut to UNICODE_KEY_MAX units and the
        // value to UNICODE_VALUE_MAX.
        entry->key.Assign(line.text, Cut(i, UNICODE_KEY_MAX));
        uint32_t valueLength = line.length - i - 1;
        entry->value.Assign(line.text + i + 1, Cut(valueLength, UNICODE_VALUE_MAX));
        return;
    }
}

int UnicodeKeyFile::Load(const char* path)
{
    if (!path)
        return 0;
    Clear();
    UnicodeFile file;
    if (!file.Open(path))
        return 0;
    WString line;
    while (file.ReadLine(line)) {
        // Blank lines are skipped, but a line without "=" still gets an entry, with a null key
        // that GetText passes over.
        if (line.length == 0)
            continue;
        SplitLine(line, entries.Append());
    }
    file.Close();
    return 1;
}

static bool SameText(const WString& a, const WChar* b)
{
    uint32_t i = 0;
    for (; b[i]; i++) {
        // Case-sensitive and exact: the final length test keeps "ab" from matching "abc".
        if (i >= a.length || a.text[i] != b[i])
            return false;
    }
    return i == a.length;
}

int UnicodeKeyFile::GetText(const WChar* key, WString& out)
{
    if (!key)
        return 0;
    // The earliest matching line wins; current is left on the match, or null when no entry
    // matches.
    for (entries.current = entries.first; entries.current; entries.current = entries.current->next) {
        const WString& k = entries.current->key;
        if (k.text && SameText(k, key)) {
            out.Assign(entries.current->value);
            return 1;
        }
    }
    return 0;
}

int UnicodeKeyFile::GetText(const char* key, WString& out)
{
    WString wide;
    wide.AssignAnsi(key);
    // The narrow key is converted by AssignAnsi; when that leaves no text, nothing is found.
    return wide.text ? GetText(wide.text, out) : 0;
}
