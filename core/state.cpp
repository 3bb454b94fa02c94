#include "core/state.h"

GameState gameState = {
    /* menuActive */ 1, /* inGame */ 0, /* fadeIn */ 100.0f, /* fadeOut */ 0.0f,
    /* quitRequested */ 0, /* supervisorMode */ 0, /* screenshotCount */ 0,
    640, 480, 640, 480, /* difficulty */ 0, 0, 0, 0, 0, 1, /* drawBackground */ 1,
    nullptr, 0, 0, 0,
};

FrameClock frameClock = {0, 1.0f, 1.0f, 0, 0};

int edgeClampSupported = 0;
