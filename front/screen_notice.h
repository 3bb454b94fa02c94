// A short notice on screen for something the player must know but that does
// not end the game: a player file (scores, a saved game, the settings, a
// screenshot) that could not be written.
#ifndef KV_FRONT_SCREEN_NOTICE_H
#define KV_FRONT_SCREEN_NOTICE_H

// Shows the text on a black screen until a key or a click, or a few seconds,
// and writes it to standard error too. Without a display only the latter.
void NoticeScreen(const char* text);

// One frame of the same look, for what the game does next without drawing
// (a score being sent).
void ShowNoticeFrame(const char* text);

// The notice for the last failed crash-safe write; nothing when the last
// write succeeded.
void ShowWriteFailure();

#endif
