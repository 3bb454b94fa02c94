// A reader for sectioned INI files that answers as the Windows profile-string
// reader does for the lookups the game makes (data/font.ini).
#include "platform/platform.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

enum { PROFILE_LINE_MAX = 4096 };

static char* Trim(char* text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    size_t len = strlen(text);
    while (len > 0 && (unsigned char)text[len - 1] <= ' ')
        text[--len] = '\0';
    return text;
}

// Reads one line, cut to the buffer; the rest of an over-long line is skipped
// so that it cannot pass for a line of its own.
static bool ReadProfileLine(FILE* file, char* line, int size)
{
    if (!fgets(line, size, file))
        return false;
    if (!strchr(line, '\n') && !feof(file)) {
        int c;
        while ((c = fgetc(file)) != EOF && c != '\n') {
        }
    }
    return true;
}

static int CopyCut(char* out, int outSize, const char* text)
{
    if (!out || outSize <= 0)
        return 0;
    int len = (int)strlen(text);
    if (len > outSize - 1)
        len = outSize - 1;
    memcpy(out, text, (size_t)len);
    out[len] = '\0';
    return len;
}

// Windows drops one pair of matching quotes around a value.
static char* Unquote(char* value)
{
    size_t len = strlen(value);
    if (len >= 2 && (value[0] == '"' || value[0] == '\'') && value[len - 1] == value[0]) {
        value[len - 1] = '\0';
        return value + 1;
    }
    return value;
}

static bool IsSectionLine(char* line, const char* section)
{
    if (*line != '[')
        return false;
    char* close = strchr(line, ']');
    if (!close)
        return false;
    *close = '\0';
    return strcasecmp(Trim(line + 1), section) == 0;
}

int GetProfileString(const char* section, const char* key, const char* def, char* out, int outSize,
                     const char* fileName)
{
    if (!def)
        def = "";
    FILE* file = (section && key && fileName) ? fopen(fileName, "rb") : nullptr;
    if (!file)
        return CopyCut(out, outSize, def);
    char line[PROFILE_LINE_MAX];
    bool inSection = false;
    while (ReadProfileLine(file, line, sizeof(line))) {
        char* text = Trim(line);
        if (*text == '[') {
            if (inSection)
                break;  // only the first section of that name is searched
            inSection = IsSectionLine(text, section);
            continue;
        }
        if (!inSection || *text == ';')
            continue;
        char* equals = strchr(text, '=');
        if (!equals)
            continue;
        *equals = '\0';
        if (strcasecmp(Trim(text), key) == 0) {
            fclose(file);
            return CopyCut(out, outSize, Unquote(Trim(equals + 1)));
        }
    }
    fclose(file);
    return CopyCut(out, outSize, def);
}
