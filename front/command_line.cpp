/*
 * Turns argv into a CommandLine. Options set the action or the window choice, and the first
 * unknown option stops parsing with CommandError. Arguments that are not options are counted, and
 * a lone one is checked as the supervisor access code. Usage and version texts go to whatever
 * stream the caller passes.
 */
#include "front/command_line.h"

#include <string.h>

#include "front/supervisor.h"

#ifndef KV_VERSION
// Builds without KV_VERSION report 0.0.0.
#define KV_VERSION "0.0.0"
#endif

static const char* const kUsage =
    "Usage: kravelon [OPTION]...\n"
    "Tilt the board until every marble rests on the pad of its colour.\n"
    "\n"
    "  --fullscreen  take the whole screen, whatever the settings say\n"
    "  --windowed    play in a window, whatever the settings say\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Settings are read from config.ini and saved games, high scores and\n"
    "screenshots are kept beside it when the current directory holds data.pak\n"
    "and config.ini; otherwise settings live in $XDG_CONFIG_HOME/kravelon/ and\n"
    "the rest in $XDG_DATA_HOME/kravelon/. See kravelon(6).\n";

void PrintUsage(FILE* out)
{
    fputs(kUsage, out);
}

void PrintVersion(FILE* out)
{
    fprintf(out, "kravelon %s\n", KV_VERSION);
}

// Sets the action or the windowed choice for one option; false when it is
// not one of ours.
static bool TakeOption(const char* arg, CommandLine* cl)
{
    // --help wins over --version in either order: help always overwrites the action, and version
    // never replaces help. The two window options simply overwrite each other, so the last one
    // given holds.
    if (!strcmp(arg, "--help") || !strcmp(arg, "-h"))
        cl->action = CommandHelp;
    else if (!strcmp(arg, "--version"))
        cl->action = cl->action == CommandHelp ? CommandHelp : CommandVersion;
    else if (!strcmp(arg, "--windowed"))
        cl->windowed = 1;
    else if (!strcmp(arg, "--fullscreen"))
        cl->windowed = 0;
    else
        return false;
    return true;
}

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    // Defaults: run, window mode as the settings say (-1), no supervisor, no bad argument.
    CommandLine cl = {CommandRun, -1, 0, nullptr};
    // Shaped like a two-entry argv (program name, then the first argument that is not an option)
    // for IsSupervisorArgument.
    const char* positional[2] = {argc > 0 ? argv[0] : "", nullptr};
    int positionalCount = 0;
    bool optionsEnd = false;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* arg = argv[i];
        // A lone "-" counts as an argument rather than an option, as does everything after "--".
        bool isOption = !optionsEnd && arg[0] == '-' && arg[1] != '\0';
        if (isOption && !strcmp(arg, "--")) {
            optionsEnd = true;
        } else if (isOption) {
            if (!TakeOption(arg, &cl)) {
                cl.action = CommandError;
                // Points into argv, so it stays valid as long as argv does.
                cl.badArg = arg;
                return cl;
            }
        } else {
            if (positionalCount == 0)
                positional[1] = arg;
            // Only the first argument is kept, but all are counted: with two or more, supervisor
            // mode is refused even when the first one is the code.
            ++positionalCount;
        }
    }
    // The code counts as it always has: the only argument there is.
    cl.supervisor = positionalCount == 1 && IsSupervisorArgument(2, positional);
    return cl;
}
