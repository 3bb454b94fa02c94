#include "res/ini_file.h"

#include "platform/platform.h"
#include "platform/safe_file.h"
#include "res/pak.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

IniFile::IniFile() : entries(nullptr) {}

IniFile::~IniFile() { Clear(); }

void IniFile::Clear()
{
    while (entries) {
        IniEntry* next = entries->next;
        delete entries;
        entries = next;
    }
}

IniEntry* IniFile::AddEntry()
{
    IniEntry* entry = new IniEntry();
    entry->next = entries;
    entries = entry;
    return entry;
}

static IniEntry* FindEntry(IniEntry* entries, const char* key)
{
    for (IniEntry* e = entries; e; e = e->next) {
        if (strcasecmp(e->key.c_str(), key) == 0)
            return e;
    }
    return nullptr;
}

bool IniFile::GetValue(const char* key, AString& out) const
{
    IniEntry* entry = FindEntry(entries, key);
    if (!entry)
        return false;
    out.Assign(entry->value);
    return true;
}

bool IniFile::SetValue(const char* key, const char* text)
{
    IniEntry* entry = FindEntry(entries, key);
    if (!entry)
        return false;
    entry->value.Assign(text);
    return true;
}

// Reads up to and including the first CR, LF or zero character. Only the
// first INI_LINE_MAX - 1 characters are kept; the rest of a longer line is
// read and dropped so that it does not come back as a line of its own.
static int ReadRawLine(FILE* file, char* line, bool* atEnd)
{
    int len = 0;
    bool ended = false;
    int c;
    while ((c = fgetc(file)) != EOF) {
        if (len < INI_LINE_MAX - 1)
            line[len++] = (char)c;
        if (c == '\r' || c == '\n' || c == '\0') {
            ended = true;
            break;
        }
    }
    if (!ended && c == EOF)
        *atEnd = true;
    line[len] = '\0';
    return len;
}

// One line: true while more lines may follow.
static bool ReadIniLine(IniFile& ini, FILE* file)
{
    char line[INI_LINE_MAX];
    bool atEnd = false;
    int len = ReadRawLine(file, line, &atEnd);
    if (len <= 2)
        return !atEnd;  // empty lines and a single character with its line end
    while (len > 0 && (unsigned char)line[len - 1] < 33)
        line[--len] = '\0';
    char* equals = strchr(line, '=');
    if (!equals)
        return true;
    *equals = '\0';
    IniEntry* entry = ini.AddEntry();
    entry->key.Assign(line);
    entry->value.Assign(equals + 1);
    return !atEnd;
}

bool IniFile::Load(const char* name)
{
    char path[PAK_PATH_MAX];
    ResolvePakPath(name, path);  // on failure path is name itself, and the open fails
    FILE* file = fopen(path, "rt");
    if (!file)
        FatalError("Cannot Load : %s", name);
    Clear();
    while (ReadIniLine(*this, file)) {
    }
    fclose(file);
    return true;
}

bool IniFile::Save(const char* path) const
{
    // Oldest first, the order the lines were read in: written newest first,
    // a key the file holds twice would come back with its other value winning,
    // and the setting just chosen would be lost at the next start.
    std::string text;
    for (IniEntry* e = entries; e; e = e->next)
        text.insert(0, std::string(e->key.c_str()) + "=" + e->value.c_str() + "\n");
    return WriteFileSafely(path, text.data(), text.size()) != 0;
}
