// WString: the game's UTF-16 heap string. Units are taken as they are (no
// surrogate handling), which is what SDL_ttf's UNICODE renderer expects.
#ifndef KV_RES_WSTRING_H
#define KV_RES_WSTRING_H

#include <stdint.h>

typedef uint16_t WChar;

// Length of the shared buffer ToAnsiTemp returns, terminator included.
enum { WSTRING_ANSI_MAX = 256 };

class WString {
public:
    WString();
    WString(const WString& other);
    WString& operator=(const WString& other);
    virtual ~WString();

    // Frees the text: null pointer, length 0.
    void Clear();
    // Copies a zero-terminated text; a null source changes nothing.
    void Assign(const WChar* source);
    // Copies the first count units of source (which need no terminator).
    void Assign(const WChar* source, uint32_t count);
    // Clears, then copies the other string unless it is empty.
    void Assign(const WString& other);
    // Widens 8-bit text unit by unit (Latin-1); a null source changes nothing.
    void AssignAnsi(const char* source);
    // Narrows to one shared static buffer by keeping the low byte of every
    // unit; valid until the next call. Texts of WSTRING_ANSI_MAX units or
    // more are cut to WSTRING_ANSI_MAX - 1.
    const char* ToAnsiTemp() const;
    // True when the text equals the 8-bit key unit for unit.
    bool EqualsAnsi(const char* key) const;

    uint32_t length;  // units before the terminator
    WChar* text;      // length + 1 units ending in 0, or null when cleared
};

#endif
