/*
 * Encodes 8-bit RGB or RGBA pixels as a PNG file. After checking that the buffer matches the size,
 * it puts filter byte 0 before each row, deflates all rows together with zlib at level 9, and
 * wraps the result in IHDR, IDAT and IEND chunks behind the signature, each with its length and
 * CRC. The whole file is built in memory and written in one call.
 */
#include "tools/artkit/png_write.h"

#include <zlib.h>

#include <cstdio>
#include <cstdint>

// PNG stores its integers big-endian.
static void PutBE32(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

static void PutChunk(std::vector<unsigned char>& out, const char type[4],
                     const std::vector<unsigned char>& data)
{
    PutBE32(out, (uint32_t)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the length, which is why it starts at
    // `start`.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, (uInt)(out.size() - start));
    PutBE32(out, (uint32_t)crc);
}

bool WritePng(const std::string& path, int width, int height, int channels,
              const std::vector<unsigned char>& pixels)
{
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        return false;
    size_t rowBytes = (size_t)width * channels;
    // A 2 x 2 RGB image, for example, needs exactly 12 bytes.
    if (pixels.size() != rowBytes * height)
        return false;

    std::vector<unsigned char> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; y++) {
        // Filter type 0 (none) for every row.
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + rowBytes * y, pixels.begin() + rowBytes * (y + 1));
    }
    // compressBound is zlib's worst-case output size; compress2 then lowers packedSize to the
    // bytes actually used.
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    PutBE32(header, (uint32_t)width);
    PutBE32(header, (uint32_t)height);
    header.push_back(8);                        // bits per channel
    header.push_back(channels == 4 ? 6 : 2);    // colour type: RGBA or RGB
    header.push_back(0);                        // deflate
    header.push_back(0);                        // adaptive filtering
    header.push_back(0);                        // no interlace

    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> file(signature, signature + 8);
    // PNG requires IHDR first and IEND last.
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    // No directories are created here; a missing directory makes fopen fail and the call return
    // false.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
    return fclose(f) == 0 && ok;
}
