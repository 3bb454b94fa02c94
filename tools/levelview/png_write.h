// A minimal PNG writer for screenshots: 8-bit RGB, no interlace, one IDAT.
#ifndef KV_TOOLS_PNG_WRITE_H
#define KV_TOOLS_PNG_WRITE_H

// `rgb` holds height rows of width x 3 bytes, the top row first. 1 on success.
int WritePng(const char* path, const unsigned char* rgb, int width, int height);

#endif
