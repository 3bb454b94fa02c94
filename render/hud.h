// The head-up display of play: level, lives, score and remaining time along
// the top of the screen, assembled from pre-rendered labels and digits so
// that the font engine renders nothing per frame.
#ifndef KV_RENDER_HUD_H
#define KV_RENDER_HUD_H

#include "core/play_state.h"
#include "render/text.h"

enum { HudLabelLevel, HudLabelLives, HudLabelScore, HudLabelTime, HudLabelCount };

// Lines the HUD can show for a while over the board.
enum { HudNoticeLastLife, HudNoticeCount };

struct HudTexts {
    int labels[HudLabelCount];  // text ids, -1 when not rendered
    int colon;
    int colonWidth;
    int digits[10];
    int digitWidths[10];
    int notices[HudNoticeCount];  // -1 when the language file has no such text
};

extern TextFont hudFont;
extern HudTexts hudTexts;
// Counts frames 0 to 24 for the blinking of the last ten seconds in HARD.
extern int HudBlinkCounter;

// Opens the FontGameSmall font with its colours and renders the texts.
// 0 when the font cannot be opened (the HUD then draws nothing).
int OpenHudFont();
// Renders the four labels, the colon and the ten digits afresh and uploads them.
void BuildHudTexts();
// Safe twice and before OpenHudFont.
void CloseHudFont();

// Draws the colons and digits of `text` centred in a box of `width`; other
// characters take no room and are not drawn. Inside Begin2D / End2D.
void DrawDigitString(const char* text, int x, int y, int width, int height);

// Seconds left of the level; never below 0, since EASY and NORMAL let the
// clock run past the limit.
int HudRemainingSeconds(const PlayState& play);
// EASY and NORMAL do not end a level at its limit: from 00:00 on the clock
// shows the time spent instead of a countdown stuck at zero. HARD counts down.
bool HudCountsUp(const PlayState& play);
// What the time column shows: the seconds left, or once counting up the
// level's seconds plus `overtime` seconds past the stopped level clock
// (capped at 99:59).
int HudClockSeconds(const PlayState& play, uint32_t overtime);
// Seconds from the clock's mark to `now`, both times of day; across midnight
// it wraps, and a `now` a little before the mark (a clock set back) gives 0.
uint32_t ClockOvertime(uint32_t mark, uint32_t now);
// The time text "MM:SS" into out (at least 16 bytes).
void FormatHudTime(int seconds, char* out, int outSize);
// Whether the time shows this frame: in HARD, the last ten seconds blink.
bool HudTimeVisible(const PlayState& play, int blinkCounter);

// Shows notice `notice` on a panel low over the board for the next `frames`
// frames the HUD draws (why a key did nothing, say).
void ShowHudNotice(int notice, int frames);
// The notice showing, or -1.
int HudNoticeShowing();
// Where the strip of labels and values ends, from the top of the screen.
int HudStripBottom();
// Labels and values for `screenWidth` pixels, inside Begin2D / End2D.
void DrawHud(const PlayState& play, int screenWidth);

#endif
