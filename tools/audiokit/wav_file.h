// Writing 16-bit PCM mono WAV files.
#ifndef KV_TOOLS_AUDIOKIT_WAV_FILE_H
#define KV_TOOLS_AUDIOKIT_WAV_FILE_H

#include "tools/audiokit/synth.h"

#include <string>

// Clamps to -1..1, rounds to 16 bits; false when the file cannot be written.
bool WriteWav16(const std::string& path, const Signal& s, int rate);

#endif
