// Entry point: SDL and the text engine, the supervisor decision, then the
// start-up sequence, the main loop and shutdown in app/init.cpp.
#include <stdio.h>
#include <stdlib.h>

#include <SDL.h>

#include "app/init.h"
#include "app/state.h"
#include "app/supervisor.h"
#include "ui/text.h"

int main(int argc, char** argv)
{
    // Video is brought up and down by the display code, never here.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    if (!InitTextSystem()) {
        SDL_Quit();
        exit(1);
    }

    gameState.supervisorMode = IsSupervisorArgument(argc, argv);
    if (gameState.supervisorMode)
        printf("Mode Superviseur !\n");

    // A failed start-up still goes through the whole shutdown, and is not an
    // error exit: its own message has been printed already.
    AppInit();
    AppShutdown();
    QuitTextSystem();
    SDL_Quit();
    return 0;
}
