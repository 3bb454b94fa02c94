// Entry point: the command line, the game's folders, SDL and the text engine,
// then the start-up sequence, the main loop and shutdown in front/init.cpp.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <SDL.h>

#include "front/init.h"
#include "core/state.h"
#include "front/command_line.h"
#include "front/video.h"
#include "platform/game_dirs.h"
#include "render/text.h"

// A player at a terminal expects Ctrl+C to end the game: the first signal
// leaves the main loop through the ordinary shutdown at its next frame, a
// second one (say, while a nested screen still runs) ends the process at once.
static void OnTerminateSignal(int sig)
{
    gameState.quitRequested = 1;
    signal(sig, SIG_DFL);
}

// Help, version and a bad option are answered before anything starts: none
// of them needs SDL or touches the player's files.
static void HandleCommandLine(int argc, char** argv)
{
    CommandLine cl = ParseCommandLine(argc, argv);
    switch (cl.action) {
    case CommandHelp:
        PrintUsage(stdout);
        exit(0);
    case CommandVersion:
        PrintVersion(stdout);
        exit(0);
    case CommandError:
        fprintf(stderr, "kravelon: unknown option '%s'\n", cl.badArg);
        PrintUsage(stderr);
        exit(2);
    case CommandRun:
        break;
    }
    videoWindowedOption = cl.windowed;
    gameState.supervisorMode = cl.supervisor;
}

int main(int argc, char** argv)
{
    HandleCommandLine(argc, argv);
    if (!SetUpGameDirs())
        exit(1);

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

    if (gameState.supervisorMode)
        printf("Mode Superviseur !\n");

    // A failed start-up still goes through the whole shutdown; its own
    // message has been printed already, and the exit code says it failed.
    int ok = AppInit();
    AppShutdown();
    QuitTextSystem();
    SDL_Quit();
    return ok ? 0 : 1;
}
