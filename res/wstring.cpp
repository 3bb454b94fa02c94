/*
 * Owns a heap copy of UTF-16 text that always ends in a zero unit. Each Assign builds a new buffer
 * before it frees the old one, and Clear returns the string to a null text of length 0. Copy
 * construction and copy assignment both go through Assign, so two strings never share a buffer.
 */
#include "res/wstring.h"

#include <stdlib.h>
#include <string.h>

WString::WString() : length(0), text(nullptr) {}

// Delegating to the default constructor starts with a null text, so the Clear inside Assign has
// nothing stale to free.
WString::WString(const WString& other) : WString() { Assign(other); }

WString& WString::operator=(const WString& other)
{
    Assign(other);
    return *this;
}

WString::~WString() { Clear(); }

void WString::Clear()
{
    free(text);
    text = nullptr;
    length = 0;
}

void WString::Assign(const WChar* source, uint32_t count)
{
    if (!source)
        return;
    WChar* copy = (WChar*)malloc(((size_t)count + 1) * sizeof(WChar));
    if (!copy)
        return;
    memcpy(copy, source, (size_t)count * sizeof(WChar));
    copy[count] = 0;
    free(text);  // after the copy: source may be our own text
    text = copy;
    length = count;
}

void WString::Assign(const WChar* source)
{
    if (!source)
        return;
    uint32_t count = 0;
    while (source[count])
        count++;
    Assign(source, count);
}

void WString::Assign(const WString& other)
{
    if (&other == this)
        return;
    Clear();
    // A source of length 0 leaves text null here. The pointer overloads differ: given an empty
    // zero-terminated source, they still allocate a one-unit buffer.
    if (other.text && other.length > 0)
        Assign(other.text, other.length);
}

void WString::AssignAnsi(const char* source)
{
    if (!source)
        return;
    size_t count = strlen(source);
    WChar* wide = (WChar*)malloc((count + 1) * sizeof(WChar));
    if (!wide)
        return;
    // i <= count also copies the terminating zero byte, so no separate terminator is written.
    for (size_t i = 0; i <= count; i++)
        wide[i] = (unsigned char)source[i];
    free(text);
    text = wide;
    length = (uint32_t)count;
}

const char* WString::ToAnsiTemp() const
{
    static char ansi[WSTRING_ANSI_MAX];
    // One static buffer serves every string. For example, unit 0x00E9 becomes byte 0xE9, and unit
    // 0x4E2D becomes 0x2D.
    uint32_t count = text ? length : 0;
    if (count > WSTRING_ANSI_MAX - 1)
        count = WSTRING_ANSI_MAX - 1;
    for (uint32_t i = 0; i < count; i++)
        ansi[i] = (char)(text[i] & 0xFF);
    ansi[count] = '\0';
    return ansi;
}

bool WString::EqualsAnsi(const char* key) const
{
    if (!text || !key)
        return false;
    uint32_t i = 0;
    for (; key[i]; i++) {
        if (i >= length || text[i] != (unsigned char)key[i])
            return false;
    }
    // When the loop ends, the whole key has matched, and the text must end at the same point. For
    // example, text "ab" against key "a" stops with i = 1, which is not 2, so the result is false.
    return i == length;
}
