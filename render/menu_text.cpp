/*
 * Draws the text pieces of the menu screens in screen pixels: an entry's label, and for a choice
 * its value, over an optional textured selection bar; a scroll triangle; and a footer line whose
 * font and rendered text live in the two statics below. LoadFooterLine must run before
 * DrawFooterLine, and it closes any earlier footer font first, so a reload after a change of mode
 * starts from a closed font.
 */
#include "render/menu_text.h"

#include "core/config.h"
#include "core/state.h"
#include "render/draw2d.h"

static TextFont footerFont;
static int footerTextId = -1;

// The selection bar behind a label of `length` characters centred on a
// column `width` pixels wide; floating point, so a label wider than the
// column gives a wider bar, still centred.
static void DrawSelectionBar(float width, int length, float y, float size)
{
    const float E = MENU_UNIT;
    // Half a unit of margin on each side, cut to whole pixels: width 800 and length 5 give left
    // (800 − 120) / 2 − 12 = 328 and right (800 + 120) / 2 + 12 = 472.
    float left = (float)(int)((width - length * E) / 2 - E / 2);
    float right = (float)(int)((width + length * E) / 2 + E / 2);
    // The bar is two sizes tall, starting half a size above y.
    float top = y - size / 2, bottom = y + 1.5f * size;
    glBindTexture(GL_TEXTURE_2D, selectionTexture);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex2f(left, top);
        glTexCoord2f(1, 0);
        glVertex2f(right, top);
        glTexCoord2f(0, 1);
        glVertex2f(left, bottom);
        glTexCoord2f(1, 1);
        glVertex2f(right, bottom);
    glEnd();
}

void DrawMenuEntry(TextFont* font, int kind, int labelLength, int labelTextId, int valueTextId,
                   int highlighted, float y)
{
    // An unknown kind draws nothing, not even the Begin2D / End2D pair.
    if (kind < 0 || kind > 2)
        return;
    int W = gameState.screenWidth;
    int S = font->pointSize;
    Begin2D();
        if (kind == 2) {
            // For a choice the bar is centred on the left half, where the label is drawn.
            if (highlighted)
                DrawSelectionBar(W / 2.0f, labelLength, y, (float)S);
            DrawText(font, labelTextId, 0, (int)y, W / 2, S, 1, 1);
            DrawText(font, valueTextId, W / 2, (int)y, W / 2, S, 1, 1);
        } else {
            if (highlighted)
                DrawSelectionBar((float)W, labelLength, y, (float)S);
            DrawText(font, labelTextId, 0, (int)y, W, S, 1, 1);
        }
    End2D();
}

void DrawMenuScrollMark(float centreX, float y, float height, int up)
{
    // The triangle keeps 3 pixels inside each edge of the band: y 100 and height 20, pointing up,
    // put the tip at 103 and the base at 117, 12 pixels either side of centreX.
    const float half = height * 0.6f, tip = up ? y + 3 : y + height - 3, base = up ? y + height - 3 : y + 3;
    glDisable(GL_TEXTURE_2D);
        glColor4f(0.85f, 0.9f, 1.0f, 0.9f);
        glBegin(GL_TRIANGLES);
            glVertex2f(centreX, tip);
            glVertex2f(centreX - half, base);
            glVertex2f(centreX + half, base);
        glEnd();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

int LoadFooterLine()
{
    FreeFooterLine();
    // On failure footerTextId stays -1, as FreeFooterLine left it.
    if (!OpenFont(&footerFont, fontCopyright.path, fontCopyright.size))
        return 0;
    ApplyFontSettings(&footerFont, &fontCopyright);
    footerTextId = RenderText(&footerFont, textTable.Copyright.text);
    UploadPages(&footerFont);
    return 1;
}

void FreeFooterLine()
{
    CloseFont(&footerFont);
    footerTextId = -1;
}

void DrawFooterLine()
{
    int W = gameState.screenWidth, H = gameState.screenHeight;
    Begin2D();
        DrawText(&footerFont, footerTextId, 0, H - 24, W, 24, 1, 1);
    End2D();
}
