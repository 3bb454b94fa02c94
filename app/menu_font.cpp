#include "app/menu_font.h"

// The text renderer has not landed yet: until it does there is no font to
// open, so every step succeeds and draws nothing.

int pauseTextId = -1;

int OpenMenuFont()
{
    return 1;
}

void CloseMenuFont()
{
}

void ReleaseMenuFontPages()
{
}

void UploadMenuFontPages()
{
}

void RenderPauseText()
{
    pauseTextId = -1;
}
