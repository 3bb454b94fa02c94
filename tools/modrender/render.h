// Offline mixing through MikMod's software mixer with the game's settings:
// 44100 Hz, 16-bit stereo, the interpolating high-quality mixer, four voices
// kept for effects, samples centred at volume 63. What comes out is what the
// game's audio callback would hand to the device.
#ifndef KV_TOOLS_MODRENDER_RENDER_H
#define KV_TOOLS_MODRENDER_RENDER_H

#include <mikmod.h>

#include <cstdint>
#include <vector>

const int kMixRate = 44100;

// Starts MikMod on its "no sound" driver; false (with a message on stderr)
// when MikMod refuses.
bool StartOfflineMixer();
void StopOfflineMixer();

// Plays the module from its start at the given player volume (0..128; the
// game's full music volume is 31) until the song comes back round to its
// start, then for extraSeconds more. pcm receives interleaved stereo;
// songFrames the length of one pass, or -1 when it never wrapped within ten
// minutes. Returns false when the module cannot be loaded.
bool RenderModuleFile(const char* path, int volume, double extraSeconds, std::vector<short>& pcm,
                      long& songFrames);
bool RenderModuleMemory(const std::vector<uint8_t>& bytes, int volume, std::vector<short>& pcm, long& songFrames);

// One sound effect from a WAV file, alone, as PlaySound plays it, followed by
// half a second of silence.
bool RenderEffectFile(const char* path, std::vector<short>& pcm);

#endif
