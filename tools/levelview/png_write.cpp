/*
 * Writes an RGB image as a PNG file. The pixel rows are first laid out in a buffer with a filter
 * byte in front of each row, compressed in one zlib call, and then wrapped in the PNG signature
 * and the IHDR, IDAT and IEND chunks. The whole file is built in memory before anything is written
 * to disk.
 */
#include "png_write.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include <zlib.h>

// Writes the value big-endian, most significant byte first, as PNG stores its lengths, sizes and
// CRCs.
static void PutU32(std::vector<unsigned char>& out, unsigned long value)
{
    out.push_back((unsigned char)(value >> 24));
    out.push_back((unsigned char)(value >> 16));
    out.push_back((unsigned char)(value >> 8));
    out.push_back((unsigned char)value);
}

// Lays out one chunk as length, type, data and CRC. The CRC covers the four type bytes and the
// data but not the length, which is why `start` is taken after the length is written.
static void PutChunk(std::vector<unsigned char>& out, const char* type,
                     const unsigned char* data, size_t size)
{
    PutU32(out, (unsigned long)size);
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutU32(out, crc32(0, &out[start], (uInt)(size + 4)));
}

int WritePng(const char* path, const unsigned char* rgb, int width, int height)
{
    // Returns 0 before allocating for zero or negative sizes.
    if (width <= 0 || height <= 0)
        return 0;
    const size_t row = (size_t)width * 3;
    // Each row carries one leading filter byte, so a 2-pixel-wide row takes 2 * 3 + 1 = 7 bytes.
    std::vector<unsigned char> raw((row + 1) * (size_t)height);
    for (int y = 0; y < height; ++y) {
        raw[y * (row + 1)] = 0;  // no filter
        memcpy(&raw[y * (row + 1) + 1], rgb + y * row, row);
    }
    // `compressBound` is the worst-case output size, and `compress` overwrites `packedSize` with
    // the real length, so only that many bytes go into IDAT.
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), (uLong)raw.size()) != Z_OK)
        return 0;

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, (unsigned long)width);
    PutU32(header, (unsigned long)height);
    // Bit depth 8, colour type 2, then compression, filter and interlace methods all 0, completing
    // the 13-byte IHDR.
    const unsigned char depthAndType[5] = {8, 2, 0, 0, 0};  // 8-bit RGB
    header.insert(header.end(), depthAndType, depthAndType + 5);
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);

    FILE* file = fopen(path, "wb");
    if (!file)
        return 0;
    const bool written = fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closes the file even after a short write, and reports success only if both the write and the
    // close succeeded.
    return fclose(file) == 0 && written;
}
