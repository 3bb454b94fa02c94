// The three colours of the start-up logo's glow, from the [Logo] section of
// data/font.ini. Inline so that the logo code reads them from any layer.
#ifndef KV_RENDER_LOGO_COLORS_H
#define KV_RENDER_LOGO_COLORS_H

#include <stdio.h>

// logoColors[g] is Color<g+1>: red, green, blue.
inline float logoColors[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};

// Scans "r,g,b" into rgb. A component the text does not give keeps the
// default white instead of whatever was in memory.
inline void ParseLogoColor(const char* text, float rgb[3])
{
    float r = 1.0f, g = 1.0f, b = 1.0f;
    sscanf(text, "%f,%f,%f", &r, &g, &b);
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

#endif
