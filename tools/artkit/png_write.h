// A minimal PNG encoder: 8-bit RGB or RGBA, no interlace, filter 0 on every
// row and a fixed compression level, so the same pixels always give the
// same bytes.
#ifndef KV_TOOLS_PNG_WRITE_H
#define KV_TOOLS_PNG_WRITE_H

#include <string>
#include <vector>

// pixels: height rows of width x channels bytes, top row first.
// channels is 3 (RGB) or 4 (RGBA). Returns false when the file cannot be
// written or the arguments make no image.
bool WritePng(const std::string& path, int width, int height, int channels,
              const std::vector<unsigned char>& pixels);

#endif
