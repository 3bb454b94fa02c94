// config.ini as the game reads it at start-up: every setting must come out
// within its clamps whatever the file says, and writing it back must keep
// them. No data.pak here, so the language texts stop the load after the
// settings; the font settings are fuzzed on their own.
#include "fuzz/fuzz_support.h"

#include "core/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    WriteFuzzFile("config.ini", data, size);
    LoadConfigAndTexts();
    const AppConfig& c = appConfig;
    FUZZ_CHECK(c.Width >= 640 && c.Width <= 16384 && c.Height >= 480 && c.Height <= 16384);
    FUZZ_CHECK(c.Fullscreen == 0 || c.Fullscreen == 1);
    FUZZ_CHECK(c.MusicVolume >= 0 && c.MusicVolume <= 100 && c.SoundVolume >= 0 && c.SoundVolume <= 100);
    FUZZ_CHECK(c.MaxFps == 0 || (c.MaxFps >= 10 && c.MaxFps <= 1000));
    FUZZ_CHECK(c.Level >= 0 && c.Level < 3);
    FUZZ_CHECK(c.Music == 0 || c.Music == 1);
    FUZZ_CHECK(c.Sound == 0 || c.Sound == 1);
    FUZZ_CHECK(c.MipMapping == 1);
    const int width = c.Width, level = c.Level, reflect = c.Reflect, send = c.SendScore;
    FUZZ_CHECK(SaveConfig());
    LoadConfigAndTexts();
    // Keys the file did not have are not added (only the newer display and
    // volume keys are), so a setting the file lacked comes back as its
    // default, which the clamps already gave.
    FUZZ_CHECK(c.Width == width && c.Level == level && c.Reflect == reflect && c.SendScore == send);
    return 0;
}
