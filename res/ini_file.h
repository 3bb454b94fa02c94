// IniFile: the flat "key=value" settings files (config.ini, theme.ini). No
// sections; keys are compared without regard to ASCII case; a line without
// "=" is ignored and not kept.
#ifndef KV_RES_INI_FILE_H
#define KV_RES_INI_FILE_H

#include "res/astring.h"

struct IniEntry {
    AString key;     // text before the first "=", spaces kept
    AString value;   // text after it, spaces and later "=" kept
    IniEntry* next;  // the entry read before this one, or null
};

// Longest line kept, with its terminator; the rest of a longer line is
// dropped.
enum { INI_LINE_MAX = 4000 };

class IniFile {
public:
    IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    virtual ~IniFile();

    // Replaces the contents with the entries of the PakPath name. A file that
    // cannot be opened is fatal ("Cannot Load : <name>"), so this returns true.
    bool Load(const char* name);
    // Writes every entry as "key=value" in the order the lines were read,
    // so that the same entry wins when the file is loaded again; crash-safely,
    // false (the old file kept) when the file cannot be written whole.
    bool Save(const char* path) const;
    // The value of the newest entry with this key, so the later of two lines
    // wins; false with out untouched when no entry has the key.
    bool GetValue(const char* key, AString& out) const;
    // Replaces the value of that entry; false when there is none. Never adds.
    bool SetValue(const char* key, const char* text);
    // A new empty entry at the head of the list.
    IniEntry* AddEntry();
    void Clear();

    IniEntry* entries;  // newest first
};

#endif
