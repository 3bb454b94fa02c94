/*
 * Lays out a card of text lines and draws it on one panel. AddCardLine collects lines, CardHeight
 * and CardWidth measure them, and DrawCard sizes a panel from both, then draws each line centred
 * in its own band, stepping down by line height plus CardLineGap.
 */
#include "render/text_card.h"

#include "render/panel2d.h"

namespace {

int LineHeight(const CardLine& line)
{
    // A line is a third taller than its point size, in integer division: a 24-point font gives 24
    // + 8 = 32 pixels; a line with no font takes no height.
    return line.font ? line.font->pointSize + line.font->pointSize / 3 : 0;
}

}  // namespace

void ClearCard(TextCard* card)
{
    card->count = 0;
}

bool AddCardLine(TextCard* card, TextFont* font, int id, bool blink, bool keepGap)
{
    if (card->count >= CardLinesMax)
        return false;
    if (id < 0 && !keepGap)
        return true;
    card->lines[card->count++] = {font, id, blink};
    return true;
}

int CardHeight(const TextCard* card)
{
    int height = 0;
    for (int i = 0; i < card->count; ++i)
        height += LineHeight(card->lines[i]) + (i ? CardLineGap : 0);
    return height;
}

int CardWidth(const TextCard* card)
{
    int width = 0;
    for (int i = 0; i < card->count; ++i) {
        const CardLine& line = card->lines[i];
        const int w = line.font && line.id >= 0 ? TextWidth(line.font, line.id) : 0;
        if (w > width)
            width = w;
    }
    return width;
}

void DrawCard(const TextCard* card, int screenWidth, int centreY, bool blinkVisible)
{
    if (card->count == 0)
        return;
    const int height = CardHeight(card);
    int width = CardWidth(card);
    // The panel is capped at the screen width less four margins, but each line is still centred
    // across the whole screen width.
    const int widest = screenWidth - 4 * PanelMargin;
    if (width > widest)
        width = widest;
    int y = centreY - height / 2;
    DrawPanelAround(screenWidth / 2, y, width, height);
    for (int i = 0; i < card->count; ++i) {
        const CardLine& line = card->lines[i];
        const int h = LineHeight(line);
        if (line.id >= 0 && (!line.blink || blinkVisible))
            DrawText(line.font, line.id, 0, y, screenWidth, h, 1, 1);
        y += h + CardLineGap;
    }
}
