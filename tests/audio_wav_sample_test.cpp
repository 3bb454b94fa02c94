// Sound effects read from WAV files by our own reader, MikMod given only the
// frames. The files below are the shapes that misled MikMod's reader: it
// steps over odd-sized chunks without their pad byte, takes the block size
// for the sample size, and hands back samples it could not load or that own
// no data, which then free another sample's data, or memory before its table.
#include "tests/audio_test_support.h"

#include "audio/wav_sample.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace {

std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = (char)(v >> (8 * i));
    return s;
}

std::string Le16(unsigned v)
{
    return std::string{(char)(v & 0xFF), (char)(v >> 8)};
}

std::string Format(unsigned bits, unsigned blockSize, uint32_t rate = 22050)
{
    return "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(rate) + Le32(rate * blockSize) + Le16(blockSize) +
           Le16(bits);
}

std::string Chunk(const char* id, const std::string& body)
{
    std::string c = std::string(id, 4) + Le32((uint32_t)body.size()) + body;
    return body.size() & 1 ? c + '\0' : c;
}

std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le32((uint32_t)(4 + chunks.size())) + "WAVE" + chunks;
}

// After a one-byte chunk, a reader that skips no pad byte meets a data chunk
// of 4096 bytes where the file holds a 16-byte chunk of another kind and
// then four frames: the load failed half-way, and freeing the sample it
// still returned crashed in Sample_Free.
std::string MisreadAfterOddChunk()
{
    std::string odd = "junk" + Le32(1) + "\x01";
    std::string decoy = std::string("data") + '\0' + '\x10' + '\0' + '\0' + '\0' + std::string(16, '\x33');
    return Riff(Format(8, 1) + odd + decoy + Chunk("data", "\x10\x20\x30\x40"));
}

struct WavCase {
    const char* what;
    std::string bytes;
    bool parses;
    size_t frames;
    int bytesPerFrame;
    size_t offset;  // of the first frame in the file
};

std::vector<WavCase> WavCases()
{
    std::string pcm16(200, '\x20'), pcm8(7, '\x80');
    return {
        {"16 bits", Riff(Format(16, 2, 44100) + Chunk("data", pcm16)), true, 100, 2, 44},
        {"8 bits", Riff(Format(8, 1) + Chunk("data", pcm8)), true, 7, 1, 44},
        {"an odd chunk before the data, padded", Riff(Format(16, 2) + Chunk("LIST", "abc") + Chunk("data", pcm16)),
         true, 100, 2, 56},
        {"a data chunk named across a pad byte", MisreadAfterOddChunk(), true, 4, 1, 78},
        {"16 bits with a stray last byte", Riff(Format(16, 2) + Chunk("data", std::string(5, '\x01'))), true, 2, 2, 44},
        {"16 bits, one byte of data", Riff(Format(16, 2) + Chunk("data", "\x01")), false, 0, 0, 0},
        {"16 bits in blocks of one byte", Riff(Format(16, 1) + Chunk("data", pcm16)), false, 0, 0, 0},
        {"8 bits in blocks of two bytes", Riff(Format(8, 2) + Chunk("data", pcm16)), false, 0, 0, 0},
        {"two format chunks", Riff(Format(8, 1) + Format(16, 2) + Chunk("data", pcm16)), false, 0, 0, 0},
        {"data cut short", Riff(Format(16, 2) + Chunk("data", pcm16)).substr(0, 100), false, 0, 0, 0},
    };
}

const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Loudest sample of the next second of the mix, pulled by the test itself.
int MixPeak()
{
    std::vector<short> pcm(2 * 44100);
    SDLMikModLock lock;
    VC_WriteBytes(reinterpret_cast<SBYTE*>(pcm.data()), static_cast<ULONG>(pcm.size() * 2));
    int top = 0;
    for (short v : pcm)
        top = std::max(top, std::abs(static_cast<int>(v)));
    return top;
}

}  // namespace

TEST(WavSample, FramesAreFoundByTheRiffRulesOrTheFileIsRefused)
{
    for (const WavCase& c : WavCases()) {
        SCOPED_TRACE(c.what);
        WavPcm pcm = {};
        char why[128] = "";
        ASSERT_EQ(c.parses, ParseWav(Bytes(c.bytes), c.bytes.size(), &pcm, why, sizeof why)) << why;
        if (!c.parses) {
            EXPECT_NE('\0', why[0]);
            continue;
        }
        EXPECT_EQ(c.frames, pcm.frameCount);
        EXPECT_EQ(c.bytesPerFrame, pcm.bytesPerFrame);
        EXPECT_EQ(Bytes(c.bytes) + c.offset, pcm.frames);
    }
}

// Each file loads as exactly its frames or is refused; either way the
// game's own effects keep their data and still sound afterwards.
TEST_F(AudioTest, MikModGetsOnlyTheFramesAndNoSampleLosesItsData)
{
    SDL_PauseAudio(1);  // the test pulls the mix itself
    for (const WavCase& c : WavCases()) {
        SCOPED_TRACE(c.what);
        char why[128] = "";
        SAMPLE* sample = LoadWavSample(Bytes(c.bytes), c.bytes.size(), why, sizeof why);
        ASSERT_EQ(c.parses, sample != nullptr) << why;
        if (sample) {
            EXPECT_EQ(c.frames, sample->length);
            EXPECT_EQ(c.bytesPerFrame == 2, (sample->inflags & SF_16BITS) != 0);
            SDLMikModLock lock;
            Sample_Free(sample);
        }
        PlaySound(SOUND_MENU_CHOICE);
        EXPECT_GT(MixPeak(), 1000);
    }
}
