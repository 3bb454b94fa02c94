// The program's command line: --help, --version, --windowed, --fullscreen and
// the supervisor access code.
#ifndef KV_FRONT_COMMAND_LINE_H
#define KV_FRONT_COMMAND_LINE_H

#include <stdio.h>

enum CommandAction { CommandRun, CommandHelp, CommandVersion, CommandError };

struct CommandLine {
    CommandAction action;
    int windowed;        // -1 as the settings say, 0 --fullscreen, 1 --windowed (the last one given)
    int supervisor;      // the one argument that is not an option is the access code
    const char* badArg;  // with CommandError: the option not understood
};

// Options may come in any order; "--" ends them. Arguments that are not
// options are not errors, as before options existed: exactly one of them that
// carries the access code enters supervisor mode, anything else is ignored.
CommandLine ParseCommandLine(int argc, const char* const* argv);

void PrintUsage(FILE* out);

// "kravelon <version>", the version the build was made with.
void PrintVersion(FILE* out);

#endif
