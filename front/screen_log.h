// A line on standard output each time a screen starts taking the player's
// keys, for scripts that drive the real game: they wait for the screen they
// need instead of guessing how long it takes to come. Only with
// KV_TEST_SCREEN_LOG=1 in the environment; silent otherwise.
#ifndef KV_FRONT_SCREEN_LOG_H
#define KV_FRONT_SCREEN_LOG_H

// Writes "screen: <name>" and flushes it, when logging is on.
void LogScreen(const char* name);
// Called by the menu once per frame in which it takes input: logs the page
// when it is new, or when another screen has been logged since.
void LogMenuPage(const char* pageName);

#endif
