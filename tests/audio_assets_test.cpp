// The generated sounds and music as the game finds them in data.pak: effects
// in a format the sample loader takes, starting and ending on silence with
// headroom; modules of one to two minutes.
#include "tests/audio_test_support.h"

#include "res/pak.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string ReadMember(const char* pakPath)
{
    std::string bytes;
    SDL_RWops* in = OpenPakPathRW(pakPath);
    if (!in)
        return bytes;
    char buffer[4096];
    int n;
    while ((n = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
    SDL_RWclose(in);
    return bytes;
}

uint32_t Le32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
                                 static_cast<unsigned char>(s[at + 2]) << 16 |
                                 static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}

unsigned Le16(const std::string& s, size_t at)
{
    return static_cast<unsigned>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

}  // namespace

TEST(AudioAssets, EffectsAreCleanSixteenBitMonoWithHeadroom)
{
    ASSERT_EQ(0, chdir(RunDir()));
    for (const char* path : soundEffectPaths) {
        SCOPED_TRACE(path);
        std::string wav = ReadMember(path);
        ASSERT_GT(wav.size(), 44u);
        ASSERT_EQ("RIFF", wav.substr(0, 4));
        ASSERT_EQ("WAVEfmt ", wav.substr(8, 8));
        EXPECT_EQ(1u, Le16(wav, 20));  // PCM
        EXPECT_EQ(1u, Le16(wav, 22));  // mono
        EXPECT_EQ(16u, Le16(wav, 34));
        ASSERT_EQ("data", wav.substr(36, 4));
        uint32_t bytes = Le32(wav, 40);
        ASSERT_EQ(wav.size(), 44u + bytes);
        double seconds = bytes / 2.0 / Le32(wav, 24);
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.5);

        std::vector<int> pcm;
        for (size_t at = 44; at + 1 < wav.size(); at += 2)
            pcm.push_back(static_cast<int16_t>(Le16(wav, at)));
        int peak = 0;
        for (int x : pcm)
            peak = std::max(peak, std::abs(x));
        double peakDb = 20.0 * std::log10(peak / 32768.0);
        EXPECT_GT(peakDb, -7.0);
        EXPECT_LT(peakDb, -3.0);
        // A sound that starts or stops away from zero clicks.
        EXPECT_LT(std::abs(pcm.front()), 330);
        EXPECT_LT(std::abs(pcm.back()), 330);
    }
}

TEST_F(AudioTest, ModulesLastOneToTwoMinutesAndOutlastTheFinalFade)
{
    for (int i = 0; i < MUSIC_COUNT; i++) {
        SCOPED_TRACE(musicPaths[i]);
        PlayMusic(i);
        ASSERT_NE(nullptr, musicControl.current);
        SDLMikModLock lock;
        const MODULE* m = musicControl.current->module;
        ASSERT_GT(m->numpos, 2);
        ASSERT_GT(m->inittempo, 0);
        double rows = 0.0;
        for (int p = 0; p < m->numpos; p++)
            rows += m->pattrows[m->positions[p]];
        double seconds = rows * m->initspeed * 2.5 / m->inittempo;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);
        // In play the music fades out over its last position: it must outlast the fade.
        double lastSeconds = m->pattrows[m->positions[m->numpos - 1]] * m->initspeed * 2.5 / m->inittempo;
        EXPECT_GT(lastSeconds, 124.0 / 60.0);
    }
}
