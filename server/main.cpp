// kravelon-server: collects the game's high-score messages and serves the
// leaderboard. See server/README.md.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "server/intake.h"
#include "server/options.h"
#include "server/store.h"
#include "server/web.h"

// Signal-to-loop pipe: OnStopSignal writes to end 1, and RunIntake polls end 0 as its stop
// descriptor.
static int stopPipe[2] = {-1, -1};

// Only write, which may be used in a signal handler, is called here. errno is saved and restored
// so the interrupted code sees its own value. The pipe is nonblocking, so a full pipe cannot stall
// the handler.
static void OnStopSignal(int)
{
    int saved = errno;
    char byte = 1;
    if (write(stopPipe[1], &byte, 1) < 0) {
        // Already signalled: the pipe holds a byte and one is enough.
    }
    errno = saved;
}

static bool InstallSignals()
{
    // The pipe is created before any handler is installed, so the handler never writes to
    // descriptor -1.
    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // With SIGPIPE ignored, writing to a connection the peer has closed returns an error instead
    // of ending the process.
    signal(SIGPIPE, SIG_IGN);
    return sigaction(SIGTERM, &sa, nullptr) == 0 && sigaction(SIGINT, &sa, nullptr) == 0;
}

static void PrintCounts(const IntakeCounts& c)
{
    fprintf(stderr,
            "kravelon-server: stopped: %lld stored, %lld malformed, %lld too long, %lld timed out, "
            "%lld refused busy, %lld refused by rate, %lld failed\n",
            c.stored.load(), c.malformed.load(), c.tooLong.load(), c.timedOut.load(), c.busy.load(),
            c.limited.load(), c.failed.load());
}

int main(int argc, char** argv)
{
    ServerOptions options;
    std::string error;
    // Exit codes: 0 for help, 2 for bad settings, and 1 below for setup failures.
    switch (ParseServerOptions(argc, argv, &options, &error)) {
    case OPTIONS_HELP: fputs(serverUsage, stdout); return 0;
    case OPTIONS_ERROR: fprintf(stderr, "kravelon-server: %s\n", error.c_str()); return 2;
    case OPTIONS_OK: break;
    }
    if (!InstallSignals()) {
        fprintf(stderr, "kravelon-server: cannot set up signals: %s\n", strerror(errno));
        return 1;
    }
    sqlite3* db = OpenScoreStore(options.database, &error);
    int scorePort = 0, webPort = 0;
    // Each step runs only if the previous one succeeded, so error holds the message of the first
    // failure.
    int listener = db ? OpenScoreListener(options, &scorePort, &error) : -1;
    IntakeCounts counts;
    WebSide* web = listener >= 0 ? StartWeb(options, &counts, &webPort, &error) : nullptr;
    if (!web) {
        fprintf(stderr, "kravelon-server: %s\n", error.c_str());
        if (listener >= 0)
            close(listener);
        CloseScoreStore(db);
        return 1;
    }
    // The ports are printed only after both sockets are bound, so a port of 0 shows up as the one
    // actually in use. The flush makes the lines appear at once even when stdout is a pipe.
    printf("kravelon-server: scores on %s:%d\nkravelon-server: web on %s:%d\n",
           options.bindAddress.c_str(), scorePort, options.bindAddress.c_str(), webPort);
    fflush(stdout);
    // Returns only after the stop signal and after the messages already under way have been
    // stored. The web side is stopped and the store closed only after that.
    RunIntake(listener, stopPipe[0], options, db, &counts);
    StopWeb(web);
    CloseScoreStore(db);
    PrintCounts(counts);
    return 0;
}
