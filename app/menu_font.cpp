/*
 * Opens the big menu font at its configured path and size, renders the pause message with it, and
 * releases or uploads its pages on request.
 */
#include "app/menu_font.h"

#include "app/config.h"

TextFont menuFont;
// Stays -1 until RenderPauseText runs, and is set back to -1 by CloseMenuFont.
int pauseTextId = -1;

int OpenMenuFont()
{
    if (!OpenFont(&menuFont, fontMenuBig.path, fontMenuBig.size))
        return 0;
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
