#ifndef KV_STORE_SCREENSHOT_H
#define KV_STORE_SCREENSHOT_H

// Writes the whole window (the current video mode's size) as a 24-bit BMP.
// Returns 0 when the surfaces or the file cannot be made.
int TakeScreenshot(const char* fileName);

#endif
