// Checks on sound and image files made before their bytes reach a library
// whose own loader trusts the headers: MikMod's sample loader takes a WAV's
// data size as the sample's length whatever the file holds, and the PNG
// reader behind SDL_image ignores short reads and loops past the end of a
// chunk that claims more than is there. Every size is checked against the
// file's length here, so the libraries only ever see well-formed files.
#ifndef KV_RES_MEDIA_CHECK_H
#define KV_RES_MEDIA_CHECK_H

#include <stddef.h>

struct SDL_RWops;

// A size no sound or image of the game comes near; larger files are refused
// before anything is allocated for them.
enum { MEDIA_FILE_MAX = 64 * 1024 * 1024 };
// The largest image side and area the texture loaders accept.
enum { IMAGE_SIDE_MAX = 8192, IMAGE_PIXELS_MAX = 4096 * 4096 };

// A RIFF WAVE of uncompressed PCM, one channel, 8 or 16 bits, whose chunks
// all lie within the file and whose "fmt " comes before a non-empty "data".
// false with the reason in why (whySize bytes) otherwise.
bool CheckWavBytes(const unsigned char* data, size_t size, char* why, size_t whySize);
// The bytes of a checked WAV that its RIFF chunk covers: only they go to the
// library, whose own reader walks on past the RIFF's end (and can loop for
// ever in what follows).
size_t WavRiffLength(const unsigned char* data, size_t size);

// A PNG whose chunks all lie within the file, starting with a well-formed
// IHDR of at most IMAGE_SIDE_MAX per side and IMAGE_PIXELS_MAX pixels, and
// ending with IEND.
bool CheckPngBytes(const unsigned char* data, size_t size, char* why, size_t whySize);

// The rest of the stream from its current position, malloc'ed (free it), or
// null when it cannot be read or is longer than max bytes.
unsigned char* ReadWholeStream(SDL_RWops* stream, size_t max, size_t* size);

#endif
