/*
 * Keeps AString's text in a heap buffer that always ends in a zero. Every assignment and format
 * goes through Resize, which reallocates to the length plus one and rewrites that zero. Format
 * measures its output with one vsnprintf pass and writes it with a second.
 */
#include "res/astring.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

AString::AString() : buffer(nullptr), length(0) {}

AString::AString(const char* text) : AString() { Assign(text); }

AString::AString(const AString& other) : AString() { Assign(other); }

AString& AString::operator=(const AString& other)
{
    Assign(other);
    return *this;
}

AString::~AString() { free(buffer); }

void AString::Resize(uint32_t newLength)
{
    // realloc on a null buffer acts as malloc; the extra byte holds the terminating zero.
    char* grown = (char*)realloc(buffer, (size_t)newLength + 1);
    if (!grown)
        return;  // out of memory: keep the old text rather than lose it
    if (!buffer)
        grown[0] = '\0';
    buffer = grown;
    if (newLength > length)
        memset(buffer + length, 0, newLength - length);
    length = newLength;
    buffer[length] = '\0';
}

void AString::Assign(const char* text)
{
    if (!text)
        text = "";
    if (buffer && text >= buffer && text <= buffer + length) {
        // A piece of our own text: the resize below may move it.
        char* copy = strdup(text);
        if (copy) {
            Assign(copy);
            free(copy);
        }
        return;
    }
    size_t len = strlen(text);
    Resize((uint32_t)len);
    // A failed Resize leaves length unchanged, so copying only when it matches never writes past
    // the old buffer.
    if (length == len)
        memcpy(buffer, text, len);
}

void AString::Assign(const AString& other)
{
    if (&other != this)
        Assign(other.c_str());
}

void AString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf consumes args, so the second one needs this copy.
    va_copy(again, args);
    int needed = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed >= 0) {
        Resize((uint32_t)needed);
        if (length == (uint32_t)needed)
            vsnprintf(buffer, (size_t)needed + 1, format, again);
    }
    va_end(again);
}
