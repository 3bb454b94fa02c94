// The command line: options in any order, the last window choice winning,
// "--" ending the options, unknown options refused, and the supervisor code
// counted only as the one argument that is not an option.
#include "front/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kCode = "TILTB4LL";

TEST(CommandLine, ActionsWindowChoiceAndSupervisor)
{
    struct Case {
        std::vector<const char*> args;
        CommandAction action;
        int windowed;
        int supervisor;
        const char* badArg;
    } cases[] = {
        {{}, CommandRun, -1, 0, nullptr},
        {{"--help"}, CommandHelp, -1, 0, nullptr},
        {{"-h"}, CommandHelp, -1, 0, nullptr},
        {{"--version"}, CommandVersion, -1, 0, nullptr},
        {{"--version", "--help"}, CommandHelp, -1, 0, nullptr},  // help says more
        {{"--help", "--version"}, CommandHelp, -1, 0, nullptr},
        {{"--windowed"}, CommandRun, 1, 0, nullptr},
        {{"--fullscreen"}, CommandRun, 0, 0, nullptr},
        {{"--windowed", "--fullscreen"}, CommandRun, 0, 0, nullptr},
        {{"--fullscreen", "--windowed"}, CommandRun, 1, 0, nullptr},
        {{kCode}, CommandRun, -1, 1, nullptr},
        {{"TILTB4LLxyz"}, CommandRun, -1, 1, nullptr},  // characters after the code are ignored
        {{"TILTB4L"}, CommandRun, -1, 0, nullptr},
        {{"--windowed", kCode}, CommandRun, 1, 1, nullptr},
        {{kCode, "--windowed"}, CommandRun, 1, 1, nullptr},
        {{kCode, kCode}, CommandRun, -1, 0, nullptr},  // two arguments never are the code
        {{"somefile"}, CommandRun, -1, 0, nullptr},     // other words are ignored, as always
        {{"-"}, CommandRun, -1, 0, nullptr},
        {{"--", "--help"}, CommandRun, -1, 0, nullptr},  // after "--" nothing is an option
        {{"--", kCode}, CommandRun, -1, 1, nullptr},
        {{"--bogus"}, CommandError, -1, 0, "--bogus"},
        {{"--windowed", "-x", "--help"}, CommandError, 1, 0, "-x"},  // the first bad one stops
        {{"--help=1"}, CommandError, -1, 0, "--help=1"},
        {{"--WINDOWED"}, CommandError, -1, 0, "--WINDOWED"},
        {{kCode, "--nope"}, CommandError, -1, 0, "--nope"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"kravelon"};
        std::string shown;
        for (const char* a : c.args) {
            argv.push_back(a);
            shown += std::string(" ") + a;
        }
        SCOPED_TRACE("kravelon" + shown);
        CommandLine cl = ParseCommandLine((int)argv.size(), argv.data());
        EXPECT_EQ(cl.action, c.action);
        EXPECT_EQ(cl.windowed, c.windowed);
        EXPECT_EQ(cl.supervisor, c.supervisor);
        EXPECT_STREQ(cl.badArg, c.badArg);
    }
}

}  // namespace
