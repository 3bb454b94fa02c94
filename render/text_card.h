// A block of centred lines of text on one panel: the level introduction,
// the level won and the closing summaries.
#ifndef KV_RENDER_TEXT_CARD_H
#define KV_RENDER_TEXT_CARD_H

#include "render/text.h"

enum { CardLinesMax = 16, CardLineGap = 6 };

struct CardLine {
    TextFont* font;
    int id;      // a rendered text, or -1 for an empty line of the font's height
    bool blink;  // drawn only in the visible half of the blink
};

struct TextCard {
    CardLine lines[CardLinesMax];
    int count;
};

void ClearCard(TextCard* card);
// Appends a line; false when the card is full. A text id below 0 (a text
// that is missing) adds nothing, unless `keepGap` asks for its empty space.
bool AddCardLine(TextCard* card, TextFont* font, int id, bool blink = false, bool keepGap = false);

// The card's size in pixels (text only, without the panel margin).
int CardHeight(const TextCard* card);
int CardWidth(const TextCard* card);

// Panel and lines centred across `screenWidth`, the block's middle at
// `centreY`. Inside Begin2D / End2D.
void DrawCard(const TextCard* card, int screenWidth, int centreY, bool blinkVisible);

#endif
