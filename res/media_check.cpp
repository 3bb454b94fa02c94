/*
 * Checks WAV and PNG bytes held in memory before they go to a decoder, and reads a stream into
 * memory for those checks. Each checker walks the file's chunk list and compares every declared
 * length with the bytes really present. It keeps offsets in 64 bits so a length near 4 GiB cannot
 * wrap around, and it stops at the first problem, leaving a reason through Refuse. WavRiffLength
 * then trims a checked WAV to its RIFF extent. ReadWholeStream supplies a malloc'ed buffer and its
 * size in the form the checkers take.
 */
#include "res/media_check.h"

#include <SDL_rwops.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint32_t Le32(const unsigned char* p)
{
    // Little-endian, byte 0 lowest: bytes 24 00 00 00 give 36.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint16_t Le16(const unsigned char* p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

static uint32_t Be32(const unsigned char* p)
{
    // Big-endian, as PNG stores its lengths and sizes.
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

// Always false, so a check can return it directly; why may be null, and a long reason is cut to
// whySize - 1 characters.
static bool Refuse(char* why, size_t whySize, const char* reason)
{
    if (why && whySize)
        snprintf(why, whySize, "%s", reason);
    return false;
}

// ---------------------------------------------------------------------------
// WAV
// ---------------------------------------------------------------------------

static bool CheckWavFormat(const unsigned char* fmt, uint32_t length, char* why, size_t whySize)
{
    // Sixteen bytes cover every field read here: tag at 0, channels at 2, rate at 4 and bits at
    // 14.
    if (length < 16)
        return Refuse(why, whySize, "format chunk too short");
    uint16_t tag = Le16(fmt), channels = Le16(fmt + 2), bits = Le16(fmt + 14);
    uint32_t rate = Le32(fmt + 4);
    if (tag != 1)
        return Refuse(why, whySize, "not uncompressed PCM");
    if (channels != 1)
        return Refuse(why, whySize, "not one channel");
    if (bits != 8 && bits != 16)
        return Refuse(why, whySize, "neither 8 nor 16 bits per sample");
    if (rate == 0 || rate > 384000)
        return Refuse(why, whySize, "impossible sample rate");
    return true;
}

bool CheckWavBytes(const unsigned char* data, size_t size, char* why, size_t whySize)
{
    // Twelve bytes hold "RIFF", the size field and "WAVE".
    if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0)
        return Refuse(why, whySize, "not a RIFF WAVE file");
    // The RIFF size counts the bytes after its first 8: a 44-byte file whose size field says 36
    // gives riffEnd 44.
    uint64_t riffEnd = 8 + (uint64_t)Le32(data + 4);
    if (riffEnd > size)
        return Refuse(why, whySize, "RIFF size beyond the end of the file");
    bool haveFormat = false;
    // Each chunk starts with an 8-byte header of id and length; the walk ends when no whole header
    // fits.
    for (uint64_t at = 12; at + 8 <= riffEnd;) {
        const unsigned char* chunk = data + at;
        uint64_t length = Le32(chunk + 4);
        // at + 8 + length stays in 64 bits, so a huge length cannot wrap around and pass.
        if (at + 8 + length > riffEnd)
            return Refuse(why, whySize, "chunk beyond the end of the file");
        if (memcmp(chunk, "fmt ", 4) == 0) {
            // The chunk lies within riffEnd, and CheckWavFormat refuses fewer than 16 bytes, so
            // its reads stay inside the file.
            if (!CheckWavFormat(chunk + 8, (uint32_t)length, why, whySize))
                return false;
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Refuse(why, whySize, "sample data before its format");
            if (length == 0)
                return Refuse(why, whySize, "no sample data");
            // The walk stops at the first "data" chunk; chunks after it are not examined.
            return true;
        }
        // A 5-byte chunk at offset 12 moves the walk to 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);  // chunks are padded to even sizes
    }
    return Refuse(why, whySize, haveFormat ? "no sample data" : "no format chunk");
}

size_t WavRiffLength(const unsigned char* data, size_t size)
{
    // Too short for a RIFF header, so the bytes are left whole.
    if (size < 8)
        return size;
    uint64_t riffEnd = 8 + (uint64_t)Le32(data + 4);
    // Bytes past the RIFF's end are dropped, and the result never exceeds size.
    return riffEnd < size ? (size_t)riffEnd : size;
}

// ---------------------------------------------------------------------------
// PNG
// ---------------------------------------------------------------------------

static bool CheckPngHeader(const unsigned char* ihdr, uint32_t length, char* why, size_t whySize)
{
    // IHDR is always 13 bytes: width, height, depth, colour type, and the three method bytes.
    if (length != 13)
        return Refuse(why, whySize, "header chunk of the wrong size");
    uint32_t width = Be32(ihdr), height = Be32(ihdr + 4);
    int depth = ihdr[8], colour = ihdr[9];
    // The product is taken in 64 bits. 8192 x 8192 passes the side limit but, at 67,108,864
    // pixels, exceeds 4096 x 4096 and is refused.
    if (width == 0 || height == 0 || width > IMAGE_SIDE_MAX || height > IMAGE_SIDE_MAX ||
        (uint64_t)width * height > IMAGE_PIXELS_MAX)
        return Refuse(why, whySize, "image size out of range");
    bool depthOk = false;
    // PNG colour types with their allowed depths: 0 grey, 3 palette, 2 RGB, 4 grey with alpha, 6
    // RGBA.
    switch (colour) {
    case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthOk = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depthOk)
        return Refuse(why, whySize, "unknown colour type or bit depth");
    // Compression and filter method must be 0, and interlace must be 0 or 1.
    if (ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1)
        return Refuse(why, whySize, "unknown compression, filter or interlace method");
    return true;
}

bool CheckPngBytes(const unsigned char* data, size_t size, char* why, size_t whySize)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || memcmp(data, signature, 8) != 0)
        return Refuse(why, whySize, "not a PNG file");
    bool first = true, haveData = false;
    // Twelve bytes frame every chunk: 4 of length, 4 of type and 4 of CRC.
    for (uint64_t at = 8; at + 12 <= size;) {
        const unsigned char* chunk = data + at;
        uint32_t length = Be32(chunk);
        // PNG limits chunk lengths to 2^31 - 1.
        if (length > 0x7FFFFFFFu || at + 12 + length > size)
            return Refuse(why, whySize, "chunk beyond the end of the file");
        const unsigned char* type = chunk + 4;
        // Only the first chunk is held to being a valid IHDR.
        if (first && memcmp(type, "IHDR", 4) != 0)
            return Refuse(why, whySize, "no header chunk");
        if (first && !CheckPngHeader(chunk + 8, length, why, whySize))
            return false;
        if (memcmp(type, "IDAT", 4) == 0)
            haveData = true;
        if (memcmp(type, "IEND", 4) == 0)
            return haveData ? true : Refuse(why, whySize, "no image data");
        first = false;
        at += 12 + length;
    }
    return Refuse(why, whySize, "no end chunk");
}

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

unsigned char* ReadWholeStream(SDL_RWops* stream, size_t max, size_t* size)
{
    if (!stream)
        return nullptr;
    // The stream is measured by seeking to its end and then returned to start; any failed tell or
    // seek gives null.
    int start = SDL_RWtell(stream);
    int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (start < 0 || end < start || (size_t)(end - start) > max ||
        SDL_RWseek(stream, start, RW_SEEK_SET) != start)
        return nullptr;
    size_t length = (size_t)(end - start);
    // At least one byte, so an empty stream still yields a non-null buffer for the caller to free.
    unsigned char* bytes = (unsigned char*)malloc(length ? length : 1);
    if (!bytes)
        return nullptr;
    if (length && SDL_RWread(stream, bytes, 1, (int)length) != (int)length) {
        free(bytes);
        return nullptr;
    }
    *size = length;
    // size is written only on success.
    return bytes;
}
