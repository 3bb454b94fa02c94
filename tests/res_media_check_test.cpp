// The checks sound and image files pass before a library sees them: every
// size against the file's length, and only the formats the game plays.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>

#include "res/media_check.h"

namespace {

// Writes v into the four bytes starting at `at`, low byte first unless bigEndian is set;
// 0x01020304 gives bytes 04 03 02 01, or 01 02 03 04 big-endian. The string must already hold at+4
// bytes, since operator[] does not grow it.
void Put32(std::string& s, size_t at, uint32_t v, bool bigEndian = false)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = (char)(v >> (8 * (bigEndian ? 3 - i : i)));
}

std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    Put32(s, 0, v);
    return s;
}

// A mono 16-bit PCM WAV of `samples` samples, as our effect generator writes.
std::string Wav(uint32_t samples)
{
    std::string fmt("fmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0", 24);
    // Two bytes per sample, so Wav(100) has a data chunk of 8 + 200 bytes whose samples start at
    // offset 12 + 24 + 8 = 44.
    std::string data = "data" + Le32(samples * 2) + std::string(samples * 2, '\x20');
    // The RIFF size counts everything after its own eight bytes: for Wav(100) that is 4 + 24 + 208
    // = 236, in a file of 244 bytes.
    return "RIFF" + Le32((uint32_t)(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

bool WavOk(const std::string& s)
{
    char why[128];
    // The reason written into `why` is thrown away; only the pass or fail result is tested.
    return CheckWavBytes((const unsigned char*)s.data(), s.size(), why, sizeof why);
}

TEST(WavCheck, OnlyWholeMonoPcmFilesPass)
{
    const std::string good = Wav(100);
    // Every case below is built by editing this file, so if it fails, the other cases would prove
    // nothing.
    ASSERT_TRUE(WavOk(good));
    // The file of the crash: its data chunk claims 11,024 bytes, holds 2,756.
    std::string cut = Wav(5512).substr(0, 44 + 2756);
    // 36 is "WAVE" plus the 24-byte format chunk plus the data chunk's own 8-byte header, so the
    // RIFF size also claims the whole uncut file.
    Put32(cut, 4, 11024 + 36);
    std::string cutRiffOk = cut;
    Put32(cutRiffOk, 4, (uint32_t)cut.size() - 8);  // only the data chunk lies
    // Each copy changes one field of the standard format chunk: byte 20 is the format tag, 22 the
    // channel count, 24 the sample rate and 34 the bits per sample.
    std::string stereo = good, bits24 = good, adpcm = good, noRate = good;
    stereo[22] = 2;
    bits24[34] = 24;
    adpcm[20] = 2;
    Put32(noRate, 24, 0);
    // The data chunk (offset 36 on) comes before the 24-byte format chunk, and the RIFF size is
    // the same 236 bytes as in good, so only the order of the chunks differs.
    std::string dataFirst = "RIFF" + Le32(4 + 8 + 200 + 24) + "WAVE" + good.substr(36) + good.substr(12, 24);
    std::string withList = good;
    // Inserted at 36, after the format chunk: 8 header bytes, 3 of content and one pad byte, so
    // the data chunk still starts on an even offset.
    withList.insert(36, "LIST" + Le32(3) + "abc" + std::string(1, '\0'));  // odd chunk, padded
    Put32(withList, 4, (uint32_t)withList.size() - 8);
    // A well-formed header whose data chunk holds zero bytes.
    std::string empty = Wav(0);
    struct Case {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"whole file", good, true},
        {"an odd chunk before the data", withList, true},
        {"trailing bytes after the RIFF", good + "junk", true},
        {"data cut short", cut, false},
        {"data cut short, RIFF size honest", cutRiffOk, false},
        {"stereo", stereo, false},
        {"24 bits", bits24, false},
        {"compressed", adpcm, false},
        {"no sample rate", noRate, false},
        {"data before format", dataFirst, false},
        {"no samples", empty, false},
        {"header only", good.substr(0, 12), false},
        {"not RIFF", "RIFX" + good.substr(4), false},
        {"empty file", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WavOk(c.bytes), c.passes) << c.what;
}

std::string ReadFixture(const char* name)
{
    // Reads the bytes in binary mode; a missing fixture comes back as an empty string.
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/fixtures/gfx/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PngOk(const std::string& s)
{
    char why[128];
    return CheckPngBytes((const unsigned char*)s.data(), s.size(), why, sizeof why);
}

TEST(PngCheck, ChunksMustLieInTheFile)
{
    const std::string good = ReadFixture("red.png");
    // The edits below write up to offset 41, so the fixture must be longer than that.
    ASSERT_GT(good.size(), 60u);
    ASSERT_TRUE(PngOk(good));
    // The 51-byte file of the hang: a header chunk, then a chunk claiming 134 MB.
    std::string hang = good.substr(0, 33) + std::string(18, '\0');
    // PNG chunk lengths are big-endian; this one claims 134000000 bytes, though only 10 bytes
    // follow its type.
    Put32(hang, 33, 134000000, true);
    hang.replace(37, 4, "tEXt");
    ASSERT_EQ(hang.size(), 51u);
    // noEnd drops the last 12 bytes, the end chunk's length, type and CRC.
    std::string huge = good, wide = good, badDepth = good, noEnd = good.substr(0, good.size() - 12);
    // The header data starts at 16: width there, height at 20, bit depth at 24.
    Put32(huge, 16, 100000, true);
    Put32(wide, 16, 8192, true);
    Put32(wide, 20, 8192, true);  // each side allowed, the area is not
    badDepth[24] = 7;
    std::string header = good;
    // Offset 12 is the first chunk's type.
    header.replace(12, 4, "IDAT");  // first chunk not a header
    struct Case {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"whole file", good, true},
        {"trailing bytes after the end", good + "xyz", true},
        {"chunk claiming 134 MB", hang, false},
        {"cut in the last chunk", good.substr(0, good.size() - 1), false},
        {"no end chunk", noEnd, false},
        {"100000 pixels wide", huge, false},
        {"8192 x 8192", wide, false},
        {"bit depth 7", badDepth, false},
        {"no header first", header, false},
        {"signature only", good.substr(0, 8), false},
        {"not a PNG", "GIF89a" + good.substr(6), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PngOk(c.bytes), c.passes) << c.what;
    // Every fixture listed here must pass as well.
    for (const char* name : {"alpha.png", "blue.png", "green_rgba.png", "palette.png", "rgba.png",
                             "strip.png", "strip15.png", "yellow_rgba.png"})
        EXPECT_TRUE(PngOk(ReadFixture(name))) << name;
}

}  // namespace
