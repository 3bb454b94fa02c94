// Entry points of subsystems that start-up, the main loop, the display rebuild
// and shutdown call. Until a subsystem lands, app/pending.cpp holds a
// stand-in for each; whoever lands the real function removes its stand-in
// there in the same commit (and its declaration here once their own header
// declares it).
#ifndef KV_APP_PENDING_H
#define KV_APP_PENDING_H

// Start-up logo.
void BuildLogo();
void PlayLogoSequence();
void FreeLogo();

// In-game overlay screens.
void LevelStartScreen();
void LevelWonScreen(int livesGained);
void FlyOutScreen();
void MessageScreen(int code);
void MarbleFountainScreen();

// Front-end screens.
void RunHighScoreScreen(int afterGame);
int RunLoadScreen();
int RunSaveScreen();
void RunCreditsScreen();

#endif
