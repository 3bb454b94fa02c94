/*
 * Keeps the single menu font's lifetime: OpenMenuFont loads it with its settings applied, release
 * and upload handle its page textures, and RenderPauseText stores the pause message's id, which
 * CloseMenuFont resets to -1.
 */
#include "front/menu_font.h"

#include <stdio.h>

#include "core/config.h"

TextFont menuFont;
int pauseTextId = -1;

int OpenMenuFont()
{
    // Start-up ends here without the font; say which file it was.
    if (!OpenFont(&menuFont, fontMenuBig.path, fontMenuBig.size)) {
        fprintf(stderr, "Cannot open font %s\n", fontMenuBig.path);
        return 0;
    }
    ApplyFontSettings(&menuFont, &fontMenuBig);
    return 1;
}

void CloseMenuFont()
{
    CloseFont(&menuFont);
    pauseTextId = -1;
}

void ReleaseMenuFontPages()
{
    ReleasePages(&menuFont);
}

void UploadMenuFontPages()
{
    UploadPages(&menuFont);
}

void RenderPauseText()
{
    pauseTextId = RenderText(&menuFont, textTable.MessagePause.text);
}
