// MikMod's own WAV reader is not given files. It steps over a chunk without
// the pad byte that follows an odd length, so after such a chunk it reads
// other chunks than the file holds: their lengths can send it backwards for
// ever, or name a data chunk longer than the file, whose load then fails
// half-way while the sample still comes back, with the handle -1, and
// freeing that sample frees memory in front of MikMod's table of samples.
// It also takes the block size, not the bits, for the sample size, and data
// shorter than one frame gives a sample of no length whose handle 0 belongs
// to another sample (freeing it frees that one's data). So the file is read
// here, with the usual RIFF rules, and MikMod loads only the raw frames.
#include "audio/wav_sample.h"

#include "platform/sdl_mikmod.h"
#include "res/media_check.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace {

uint32_t Le32(const unsigned char* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

unsigned Le16(const unsigned char* p)
{
    return (unsigned)(p[0] | p[1] << 8);
}

bool Refuse(char* why, size_t whySize, const char* reason)
{
    if (why && whySize)
        snprintf(why, whySize, "%s", reason);
    return false;
}

}  // namespace

bool ParseWav(const unsigned char* data, size_t size, WavPcm* pcm, char* why, size_t whySize)
{
    // The walk below relies on these checks: every chunk within the RIFF
    // chunk, a valid format chunk before the first data chunk.
    if (!CheckWavBytes(data, size, why, whySize))
        return false;
    const unsigned char* format = nullptr;
    const unsigned char* body = nullptr;
    uint32_t bodyLength = 0;
    size_t riffEnd = WavRiffLength(data, size);
    for (size_t at = 12; at + 8 <= riffEnd && !body;) {
        const unsigned char* chunk = data + at;
        uint32_t length = Le32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (format)
                return Refuse(why, whySize, "two format chunks");
            format = chunk + 8;
        } else if (memcmp(chunk, "data", 4) == 0) {
            body = chunk + 8;
            bodyLength = length;
        }
        at += 8 + (size_t)length + (length & 1);
    }
    if (!format || !body)
        return Refuse(why, whySize, "no sample data");
    unsigned blockSize = Le16(format + 12), bits = Le16(format + 14);
    if (blockSize != bits / 8)
        return Refuse(why, whySize, "block size does not match the sample size");
    if (bodyLength / blockSize == 0)
        return Refuse(why, whySize, "less than one sample frame of data");
    pcm->frames = body;
    pcm->frameCount = bodyLength / blockSize;
    pcm->bytesPerFrame = (int)blockSize;
    pcm->rate = Le32(format + 4);
    return true;
}

SAMPLE* LoadWavSample(const unsigned char* data, size_t size, char* why, size_t whySize)
{
    WavPcm pcm;
    if (!ParseWav(data, size, &pcm, why, whySize))
        return nullptr;
    size_t bytes = pcm.frameCount * (size_t)pcm.bytesPerFrame;
    if (bytes > MEDIA_FILE_MAX) {
        Refuse(why, whySize, "sample too long");
        return nullptr;
    }
    if (!SDLMikMod_IsReady()) {
        Refuse(why, whySize, "no audio output");
        return nullptr;
    }
    ULONG flags = pcm.bytesPerFrame == 2 ? SF_16BITS | SF_SIGNED : 0;
    SDLMikModLock lock;
    SAMPLE* sample = Sample_LoadRawMem(reinterpret_cast<const char*>(pcm.frames), (int)bytes, pcm.rate, 0, flags);
    if (sample && sample->handle < 0) {
        // MikMod returns the sample even when its frames could not be
        // stored; Sample_Free would then unload a handle that is not there.
        MikMod_free(sample);
        sample = nullptr;
    }
    if (!sample)
        Refuse(why, whySize, MikMod_strerror(MikMod_errno));
    return sample;
}
