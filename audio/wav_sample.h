// Sound effects from WAV files. The file is read here and MikMod is handed
// only raw frames: its own WAV reader trusts the file too far to meet one
// from outside (see wav_sample.cpp).
#ifndef KV_AUDIO_WAV_SAMPLE_H
#define KV_AUDIO_WAV_SAMPLE_H

#include <mikmod.h>
#include <stddef.h>

// The sample frames of a WAV file, pointing into the file's bytes.
struct WavPcm {
    const unsigned char* frames;
    size_t frameCount;   // at least one
    int bytesPerFrame;   // 1: unsigned 8-bit, 2: signed 16-bit little-endian
    unsigned rate;       // frames per second
};

// A RIFF WAVE of uncompressed mono PCM (8 or 16 bits, a block size that
// matches them), all of whose chunks lie within the file, with one format
// chunk before a data chunk of at least one whole frame. A stray byte after
// the last whole frame is left out. false with the reason in why otherwise.
bool ParseWav(const unsigned char* data, size_t size, WavPcm* pcm, char* why, size_t whySize);

// A MikMod sample of the file's frames, or null with the reason in why (a
// refused file, or MikMod out of memory or sample handles). The audio glue
// must be ready; free the sample with Sample_Free under its lock.
SAMPLE* LoadWavSample(const unsigned char* data, size_t size, char* why, size_t whySize);

#endif
