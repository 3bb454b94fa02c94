/*
 * Writes mono 16-bit PCM WAV files. The whole file, a 44-byte header and then the samples, is
 * built in a memory buffer and then written with one fwrite. Put32 emits its low 16 bits before
 * its high 16 bits, so every field is little-endian.
 */
#include "tools/audiokit/wav_file.h"

#include <cmath>
#include <cstdio>

static void Put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

static void Put32(std::vector<unsigned char>& out, unsigned long v)
{
    Put16(out, static_cast<unsigned>(v & 0xffff));
    Put16(out, static_cast<unsigned>((v >> 16) & 0xffff));
}

static void PutTag(std::vector<unsigned char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool WriteWav16(const std::string& path, const Signal& s, int rate)
{
    unsigned long dataBytes = s.size() * 2;
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk,
    // 8 for the data header, then the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<unsigned long>(rate));
    Put32(out, static_cast<unsigned long>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float x : s) {
        float c = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
        // For example, 0.5 gives lround(16383.5) = 16384, and -1 gives -32767.
        long v = std::lround(c * 32767.0f);
        Put16(out, static_cast<unsigned>(v & 0xffff));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}
