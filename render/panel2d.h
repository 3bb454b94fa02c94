// A dark, translucent panel that text is drawn on, so that words over the
// bright floor, the ice or the turning backdrop stay readable.
#ifndef KV_RENDER_PANEL2D_H
#define KV_RENDER_PANEL2D_H

// Inside Begin2D / End2D, also after text has been drawn; leaves the state
// as Begin2D sets it (texturing and blending on, lighting off, white).
void DrawPanel(int x, int y, int width, int height);

// A panel round a centred block of text: `width` x `height` of text
// centred at (centreX, top), with the panel's margin around it.
void DrawPanelAround(int centreX, int top, int width, int height);

enum { PanelMargin = 12 };

#endif
