/*
 * Draws the play HUD from texts rendered once. BuildHudTexts renders the labels, colon, digits and
 * notice lines into hudFont and keeps their ids and widths in hudTexts. DrawHud then splits the
 * width into four columns and assembles each number one character at a time through
 * DrawDigitString. The clock helpers decide what the time column shows: a countdown from the
 * level's limit or, outside the hard difficulty once the limit is reached, the seconds spent plus
 * overtime. A notice set by ShowHudNotice lasts for a frame count that each DrawHud call spends
 * one of.
 */
#include "render/hud.h"

#include <stdio.h>

#include "core/config.h"
#include "core/state.h"
#include "render/panel2d.h"

TextFont hudFont;
// Every text id starts at -1, the "not rendered" value, and every width starts at 0.
HudTexts hudTexts = {{-1, -1, -1, -1}, -1, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {}, {-1}};
int HudBlinkCounter = 0;
// noticeShown indexes hudTexts.notices; noticeFrames is the number of frames left, and 0 or less
// means no notice shows.
static int noticeShown = -1, noticeFrames = 0;
// Language-file keys in the order of the HudNotice enum, one for each notice.
static const char* const NoticeKeys[HudNoticeCount] = {"LastLifeNoRestart"};

// Strip layout in pixels: boxes 24 high, labels at y 8 and values at y 32. HardDifficulty is the
// gameDifficulty value whose clock only counts down.
enum { HudBoxHeight = 24, HudLabelY = 8, HudValueY = 32, HardDifficulty = 2 };

int OpenHudFont()
{
    // Closing first lets this run again on a font that is already open.
    CloseHudFont();
    if (!OpenFont(&hudFont, fontGameSmall.path, fontGameSmall.size))
        return 0;
    ApplyFontSettings(&hudFont, &fontGameSmall);
    BuildHudTexts();
    return 1;
}

// The pages go, the TrueType font stays open.
static void FreeHudPages()
{
    // With hudFont.font nulled for the call, CloseFont keeps the TrueType font open, so the
    // RenderText calls in BuildHudTexts can still use it.
    TTF_Font* open = hudFont.font;
    hudFont.font = NULL;
    CloseFont(&hudFont);
    hudFont.font = open;
}

void BuildHudTexts()
{
    FreeHudPages();
    const WString* labels[HudLabelCount] = {&textTable.Level, &textTable.Lives, &textTable.Score,
                                            &textTable.Time};
    for (int i = 0; i < HudLabelCount; ++i)
        hudTexts.labels[i] = labels[i]->text ? RenderText(&hudFont, labels[i]->text) : -1;
    const Uint16 colon[2] = {':', 0};
    hudTexts.colon = RenderText(&hudFont, colon);
    // Widths are cached per glyph, so DrawDigitString can centre a number without measuring text
    // each frame.
    hudTexts.colonWidth = TextWidth(&hudFont, hudTexts.colon);
    for (int d = 0; d < 10; ++d) {
        const Uint16 digit[2] = {(Uint16)('0' + d), 0};
        hudTexts.digits[d] = RenderText(&hudFont, digit);
        hudTexts.digitWidths[d] = TextWidth(&hudFont, hudTexts.digits[d]);
    }
    for (int n = 0; n < HudNoticeCount; ++n) {
        WString text;
        // An absent key or an empty text gives -1.
        hudTexts.notices[n] = textTable.keyFile.GetText(NoticeKeys[n], text) && text.length
                                  ? RenderText(&hudFont, text.text)
                                  : -1;
    }
    // This runs after every RenderText above, so the upload includes all of them.
    UploadPages(&hudFont);
}

void ShowHudNotice(int notice, int frames)
{
    // Out-of-range values are ignored, which keeps noticeShown a valid index into
    // hudTexts.notices.
    if (notice < 0 || notice >= HudNoticeCount)
        return;
    noticeShown = notice;
    noticeFrames = frames;
}

int HudNoticeShowing()
{
    // Once the frames run out this returns -1, although noticeShown still holds the old index.
    return noticeFrames > 0 ? noticeShown : -1;
}

// The notice on its panel, a fifth of the screen above the bottom; it counts
// down one frame per HUD drawn.
static void DrawHudNotice(int screenWidth)
{
    if (noticeFrames <= 0)
        return;
    // The countdown comes before the id check, so a notice with no text still expires after its
    // frames.
    --noticeFrames;
    const int id = hudTexts.notices[noticeShown];
    if (id < 0)
        return;
    // Example: on a screen 480 pixels high the panel sits at y 480 - 96 = 384.
    const int height = HudBoxHeight, y = gameState.screenHeight - gameState.screenHeight / 5;
    DrawPanelAround(screenWidth / 2, y, TextWidth(&hudFont, id), height);
    SetTextTopColour(&hudFont, fontGameSmall.colorTop[0], fontGameSmall.colorTop[1],
                     fontGameSmall.colorTop[2]);
    SetTextBottomColour(&hudFont, fontGameSmall.colorBottom[0], fontGameSmall.colorBottom[1],
                        fontGameSmall.colorBottom[2]);
    // The text is centred across the full screen width, which lines it up with the panel centred
    // on screenWidth / 2.
    DrawText(&hudFont, id, 0, y, screenWidth, height, 1, 1);
}

void CloseHudFont()
{
    CloseFont(&hudFont);
}

// The text id and width of one HUD character; false for any other character.
static bool DigitText(char c, int* id, int* width)
{
    if (c == ':') {
        *id = hudTexts.colon;
        *width = hudTexts.colonWidth;
        return true;
    }
    if (c >= '0' && c <= '9') {
        *id = hudTexts.digits[c - '0'];
        *width = hudTexts.digitWidths[c - '0'];
        return true;
    }
    return false;
}

void DrawDigitString(const char* text, int x, int y, int width, int height)
{
    // The first pass adds up the widths of the drawable characters. The second pass draws them
    // from the left edge that centres that total.
    int total = 0, id, w;
    for (const char* c = text; *c; ++c)
        if (DigitText(*c, &id, &w))
            total += w;
    // Example: a box 160 wide and "12" with digits 10 and 12 wide give at = x + (160 - 22) / 2 = x
    // + 69. Text wider than the box starts left of x.
    int at = x + (width - total) / 2;
    for (const char* c = text; *c; ++c) {
        if (!DigitText(*c, &id, &w))
            continue;
        DrawText(&hudFont, id, at, y, w, height, 0, 1);
        at += w;
    }
}

int HudRemainingSeconds(const PlayState& play)
{
    // With no level the limit counts as 0, so no time remains.
    const uint32_t limit = play.level ? play.level->timeLimit : 0;
    if (play.levelSeconds >= limit)
        return 0;
    const uint32_t left = limit - play.levelSeconds;
    // The clamp keeps a limit above INT_MAX seconds from turning into a negative int.
    return left > 0x7fffffffu ? 0x7fffffff : (int)left;
}

void FormatHudTime(int seconds, char* out, int outSize)
{
    // Minutes do not wrap at 60, so 3725 seconds prints "62:05".
    snprintf(out, (size_t)outSize, "%02d:%02d", seconds / 60, seconds % 60);
}

bool HudCountsUp(const PlayState& play)
{
    // Counting up starts only when the remaining time reaches 0, and it never starts in the hard
    // difficulty.
    return play.gameDifficulty != HardDifficulty && HudRemainingSeconds(play) == 0;
}

int HudClockSeconds(const PlayState& play, uint32_t overtime)
{
    if (!HudCountsUp(play))
        return HudRemainingSeconds(play);
    // The sum is done in 64 bits so levelSeconds plus a large overtime cannot wrap. The cap of 99
    // * 60 + 59 = 5999 prints as "99:59".
    const uint64_t spent = (uint64_t)play.levelSeconds + overtime;
    return spent > 99 * 60 + 59 ? 99 * 60 + 59 : (int)spent;
}

uint32_t ClockOvertime(uint32_t mark, uint32_t now)
{
    if (now >= mark)
        return now - mark;
    // Both values are seconds of a day. If now is below mark by more than half a day, midnight is
    // taken to have passed: mark 86000 and now 100 give 100 + 86400 - 86000 = 500. A smaller gap
    // counts as a clock set back and gives 0.
    const uint32_t day = 86400;
    return mark - now > day / 2 ? now + day - mark : 0;
}

bool HudTimeVisible(const PlayState& play, int blinkCounter)
{
    const int left = HudRemainingSeconds(play);
    // left / 60 == 0 together with left % 60 <= 10 means 0 to 10 seconds are left. With
    // HudBlinkCounter counting 0 to 24, the time shows on 12 of those 25 values.
    if (play.gameDifficulty == HardDifficulty && left / 60 == 0 && left % 60 <= 10)
        return blinkCounter > 12;
    return true;
}

int HudStripBottom()
{
    // The values box ends at 32 + 24 = 56; four pixels of margin give 60.
    return HudValueY + HudBoxHeight + 4;
}

void DrawHud(const PlayState& play, int screenWidth)
{
    // A dark strip under the labels and values: the board can turn bright
    // floor or ice up under them.
    DrawPanel(-1, -1, screenWidth + 2, HudStripBottom());
    // This is called on every HUD draw, so each DrawHud also spends one frame of any notice.
    DrawHudNotice(screenWidth);
    // There are four equal columns: level, lives, score and time, from left to right. Any
    // remainder of screenWidth / 4 is left empty at the right.
    const int column = screenWidth / 4;
    SetTextTopColour(&hudFont, fontGameSmall.colorTop[0], fontGameSmall.colorTop[1],
                     fontGameSmall.colorTop[2]);
    SetTextBottomColour(&hudFont, fontGameSmall.colorBottom[0], fontGameSmall.colorBottom[1],
                        fontGameSmall.colorBottom[2]);
    for (int i = 0; i < HudLabelCount; ++i)
        DrawText(&hudFont, hudTexts.labels[i], column * i, HudLabelY, column, HudBoxHeight, 1, 1);

    SetTextTopColour(&hudFont, fontGameSmallNumber.colorTop[0], fontGameSmallNumber.colorTop[1],
                     fontGameSmallNumber.colorTop[2]);
    SetTextBottomColour(&hudFont, fontGameSmallNumber.colorBottom[0],
                        fontGameSmallNumber.colorBottom[1], fontGameSmallNumber.colorBottom[2]);
    char text[32];
    // Levels are counted from 0 in play and shown from 1.
    snprintf(text, sizeof text, "%d", play.levelIndex + 1);
    DrawDigitString(text, 0, HudValueY, column, HudBoxHeight);
    snprintf(text, sizeof text, "%d", play.lives);
    DrawDigitString(text, column, HudValueY, column, HudBoxHeight);
    snprintf(text, sizeof text, "%u", play.candidate.score);
    DrawDigitString(text, column * 2, HudValueY, column, HudBoxHeight);
    if (HudTimeVisible(play, HudBlinkCounter)) {
        // The level clock stops at the limit; past it the time spent goes on,
        // in the label colours so the change of direction shows.
        const bool up = HudCountsUp(play);
        if (up) {
            SetTextTopColour(&hudFont, fontGameSmall.colorTop[0], fontGameSmall.colorTop[1],
                             fontGameSmall.colorTop[2]);
            SetTextBottomColour(&hudFont, fontGameSmall.colorBottom[0],
                                fontGameSmall.colorBottom[1], fontGameSmall.colorBottom[2]);
        }
        // play.overtimeSeconds matters only while counting up; otherwise HudClockSeconds returns
        // the countdown.
        FormatHudTime(HudClockSeconds(play, play.overtimeSeconds), text, sizeof text);
        DrawDigitString(text, column * 3, HudValueY, column, HudBoxHeight);
    }
}
