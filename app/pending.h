// Entry points of subsystems that start-up, the main loop, the display rebuild
// and shutdown call. Until a subsystem lands, app/pending.cpp holds a
// stand-in for each; whoever lands the real function removes its stand-in
// there in the same commit (and its declaration here once their own header
// declares it).
#ifndef KV_APP_PENDING_H
#define KV_APP_PENDING_H

// Text engine.
int InitTextSystem();
void QuitTextSystem();

// 2D layer.
void Set2DScreenSize(int width, int height);
void DrawFadeQuad(float red, float green, float blue, float alpha);
int LoadPointerTextures();
void FreePointerTextures();

// Menu backdrop.
int LoadMenuObjects();
void FreeMenuObjects();
void SetMenuGLState(int width, int height);
void StartMenuMarbles();

// Start-up logo.
void BuildLogo();
void PlayLogoSequence();
void FreeLogo();

// Menus and play (landed: app/menu.h, game/play_loop.h).
#include "app/menu.h"
#include "game/play_loop.h"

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

// Audio.
bool InitAudio();
void ShutdownAudio();
void SetSoundEnabled(int on);
void SetMusicEnabled(int on);
void PlayMusic(int index);
void UpdateMusic(float factor);

#endif
