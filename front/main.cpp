// Entry point: SDL and the text engine, the supervisor decision, then the
// start-up sequence, the main loop and shutdown in front/init.cpp.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <SDL.h>

#include "front/init.h"
#include "core/state.h"
#include "front/supervisor.h"
#include "render/text.h"

// A player at a terminal expects Ctrl+C to end the game: the first signal
// leaves the main loop through the ordinary shutdown at its next frame, a
// second one (say, while a nested screen still runs) ends the process at once.
static void OnTerminateSignal(int sig)
{
    gameState.quitRequested = 1;
    signal(sig, SIG_DFL);
}

int main(int argc, char** argv)
{
    // Video is brought up and down by the display code, never here.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    // SDL would turn Ctrl+C and kill into a quit event, which the menus and
    // play drop like a window close; SDL leaves a handler of ours in place.
    signal(SIGINT, OnTerminateSignal);
    signal(SIGTERM, OnTerminateSignal);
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
