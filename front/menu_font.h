// The menu text renderer: the one font every menu label and the pause text
// are rendered with. Its atlas pages outlive a change of display; only their
// textures are released and uploaded again.
#ifndef KV_FRONT_MENU_FONT_H
#define KV_FRONT_MENU_FONT_H

#include "render/text.h"

// The menu labels and the pause message are rendered into it.
extern TextFont menuFont;

// Opens the font of the FontMenuBig settings with its colours. 1 on success.
int OpenMenuFont();
// Safe to call when the font never opened, and twice.
void CloseMenuFont();
void ReleaseMenuFontPages();
void UploadMenuFontPages();

// Text id of the pause message in the menu font, for the play loop; -1 until
// start-up has rendered it.
extern int pauseTextId;
// Renders the pause message into the menu font and keeps its id.
void RenderPauseText();

#endif
