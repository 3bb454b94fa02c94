// AString: the game's 8-bit heap string. The buffer always ends with a zero
// after the last character, so c_str() is safe to hand to C functions.
#ifndef KV_RES_ASTRING_H
#define KV_RES_ASTRING_H

#include <stdint.h>

class AString {
public:
    AString();
    explicit AString(const char* text);
    AString(const AString& other);
    AString& operator=(const AString& other);
    virtual ~AString();

    void Assign(const AString& other);
    void Assign(const char* text);  // null gives the empty string
    // Resizes to length characters, keeping what fits and zero-terminating.
    void Resize(uint32_t length);
    // Builds the text from a printf-style format; never cut.
    void Format(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    const char* c_str() const { return buffer ? buffer : ""; }
    uint32_t Length() const { return length; }

private:
    char* buffer;     // null until the first assignment
    uint32_t length;  // characters before the terminating zero
};

#endif
