// The texts every menu screen shows: one menu entry with its selection bar,
// and the one-line notice at the bottom of the screen.
#ifndef KV_RENDER_MENU_TEXT_H
#define KV_RENDER_MENU_TEXT_H

#include "render/text.h"

// Estimated width of one character of a menu label, in pixels.
enum { MENU_UNIT = 24 };

// Entry kinds: 0 action and 1 link show the label across the screen; 2
// choice shows the label on the left half and the current value on the
// right. Draws its own Begin2D / End2D pair. labelLength is in characters.
void DrawMenuEntry(TextFont* font, int kind, int labelLength, int labelTextId, int valueTextId,
                   int highlighted, float y);

// A small triangle pointing up (up 1) or down in the band from y to
// y + height, centred on centreX: there are more entries that way. Inside
// Begin2D / End2D; leaves texturing on and the colour white.
void DrawMenuScrollMark(float centreX, float y, float height, int up);

// The footer's font and text, rendered and uploaded; 0 when the font cannot
// be opened (the line is then simply not drawn).
int LoadFooterLine();
void FreeFooterLine();
// Centred in the bottom 24 pixels of the screen.
void DrawFooterLine();

#endif
