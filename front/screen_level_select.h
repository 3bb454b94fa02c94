// The level select screen: the levels of the chosen difficulty reached so
// far, with their names and best records; a game started there begins at
// the chosen level and stays out of the high-score table.
#ifndef KV_FRONT_SCREEN_LEVEL_SELECT_H
#define KV_FRONT_SCREEN_LEVEL_SELECT_H

#include "front/screen_frame.h"
#include "res/wstring.h"
#include "store/progress.h"

enum { LEVEL_SELECT_VISIBLE = 8, LEVEL_SELECT_ROW_HEIGHT = 24 };

// Rows the screen lists: the levels reached, at least the first one, never
// more than the level file has.
int LevelSelectRows(const Progress& p, int difficulty, int levelCount);
// "12. Name   41 s   560", or "12. Name" for a level never won.
void LevelSelectLine(int levelIndex, const WString& name, const LevelRecord& record, ScreenLine* line);
// The first row shown so that the selection stays inside the window.
int LevelSelectFirstVisible(int selection, int rows);

// Runs the screen; 1 when a game was started.
int RunLevelSelectScreen();

#endif
