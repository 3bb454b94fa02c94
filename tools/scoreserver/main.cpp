// Reference score server. Accepts one connection at a time, reads one score
// message (the scrambled line and its sum, then end of stream), checks it and
// appends the score to a plain-text scoreboard. It never answers: the game
// reads nothing back. Anything malformed is logged to stderr and dropped.
//
//   scoreserver [PORT [SCOREBOARD]] [--bind ADDR] [--timeout SECONDS] [--connections N]
//
// Port 0 takes a free port; the port in use is printed on the first line of
// stdout ("scoreserver: listening on ADDR:PORT") once the server accepts.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "net/score_message.h"

struct ServerOptions {
    int port;
    const char* scoreboard;
    const char* bindAddress;
    int timeoutMs;    // the whole of one connection, not each read
    long connections; // stop after this many; 0 runs until killed
};

static long long NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static int ParseNumber(const char* text, long min, long max, long* value)
{
    char* end = nullptr;
    errno = 0;
    long v = strtol(text, &end, 10);
    if (errno || end == text || *end || v < min || v > max)
        return 0;
    *value = v;
    return 1;
}

static int Usage()
{
    fprintf(stderr, "usage: scoreserver [PORT [SCOREBOARD]] [--bind ADDR] [--timeout SECONDS]"
                    " [--connections N]\n");
    return 0;
}

static int ParseOptions(int argc, char** argv, ServerOptions* options)
{
    *options = {4242, "scoreboard.txt", "127.0.0.1", 5000, 0};
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        long v = 0;
        int hasValue = i + 1 < argc;
        if (strcmp(arg, "--bind") == 0 && hasValue) {
            options->bindAddress = argv[++i];
        } else if (strcmp(arg, "--timeout") == 0 && hasValue && ParseNumber(argv[++i], 1, 600, &v)) {
            options->timeoutMs = (int)v * 1000;
        } else if (strcmp(arg, "--connections") == 0 && hasValue &&
                   ParseNumber(argv[++i], 1, 1000000000L, &v)) {
            options->connections = v;
        } else if (arg[0] != '-' && positional == 0 && ParseNumber(arg, 0, 65535, &v)) {
            options->port = (int)v;
            positional = 1;
        } else if (arg[0] != '-' && positional == 1) {
            options->scoreboard = arg;
            positional = 2;
        } else {
            return Usage();
        }
    }
    return 1;
}

static int OpenListener(const ServerOptions& options)
{
    struct sockaddr_in at;
    memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)options.port);
    if (inet_pton(AF_INET, options.bindAddress, &at.sin_addr) != 1) {
        fprintf(stderr, "scoreserver: bad bind address %s\n", options.bindAddress);
        return -1;
    }
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    if (s < 0 || setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(s, (struct sockaddr*)&at, sizeof at) != 0 || listen(s, 16) != 0) {
        fprintf(stderr, "scoreserver: cannot listen on %s:%d: %s\n", options.bindAddress,
                options.port, strerror(errno));
        if (s >= 0)
            close(s);
        return -1;
    }
    socklen_t len = sizeof at;
    getsockname(s, (struct sockaddr*)&at, &len);
    printf("scoreserver: listening on %s:%d\n", options.bindAddress, ntohs(at.sin_port));
    fflush(stdout);
    return s;
}

enum { READ_TIMEOUT = -1, READ_TOO_LONG = -2, READ_ERROR = -3 };

// Reads until the client closes, at most SCORE_WIRE_MAX bytes, within the
// deadline. The length read, or one of the READ_ codes.
static int ReadMessage(int s, unsigned char* buffer, long long deadline)
{
    int length = 0;
    for (;;) {
        long long left = deadline - NowMs();
        if (left <= 0)
            return READ_TIMEOUT;
        struct pollfd pfd = {s, POLLIN, 0};
        int ready = poll(&pfd, 1, (int)left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? READ_TIMEOUT : READ_ERROR;
        // One byte of room past the longest message tells an over-long one.
        ssize_t got = recv(s, buffer + length, (size_t)(SCORE_WIRE_MAX + 1 - length), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return READ_ERROR;
        if (got == 0)
            return length;
        length += (int)got;
        if (length > SCORE_WIRE_MAX)
            return READ_TOO_LONG;
    }
}

static const char* ReadFailure(int code)
{
    switch (code) {
    case READ_TIMEOUT: return "timed out";
    case READ_TOO_LONG: return "message too long";
    default: return "read error";
    }
}

static int AppendScore(const char* path, const ScoreRecord& record)
{
    time_t now = time(nullptr);
    struct tm utc;
    char stamp[32];
    gmtime_r(&now, &utc);
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    FILE* board = fopen(path, "a");
    if (!board)
        return 0;
    fprintf(board, "%s\t%u\t%s\t%u\t%s\n", stamp, (unsigned)record.machineId, record.difficulty,
            (unsigned)record.score, record.name);
    return fclose(board) == 0;
}

static void HandleConnection(int s, const char* peer, const ServerOptions& options)
{
    unsigned char wire[SCORE_WIRE_MAX + 1];
    int length = ReadMessage(s, wire, NowMs() + options.timeoutMs);
    if (length < 0) {
        fprintf(stderr, "scoreserver: %s: dropped: %s\n", peer, ReadFailure(length));
        return;
    }
    char line[SCORE_MESSAGE_SIZE];
    if (UnscrambleMessage(wire, length, line) < 0) {
        fprintf(stderr, "scoreserver: %s: dropped: bad length or sum (%d bytes)\n", peer, length);
        return;
    }
    ScoreRecord record;
    if (const char* reason = ParseScoreMessage(line, &record)) {
        fprintf(stderr, "scoreserver: %s: dropped: %s\n", peer, reason);
        return;
    }
    if (!AppendScore(options.scoreboard, record)) {
        fprintf(stderr, "scoreserver: cannot write %s: %s\n", options.scoreboard, strerror(errno));
        return;
    }
    fprintf(stderr, "scoreserver: %s: recorded %s %u \"%s\"\n", peer, record.difficulty,
            (unsigned)record.score, record.name);
}

static void Serve(int listener, const ServerOptions& options)
{
    for (long handled = 0; options.connections == 0 || handled < options.connections;) {
        struct sockaddr_in from;
        socklen_t len = sizeof from;
        int s = accept4(listener, (struct sockaddr*)&from, &len, SOCK_CLOEXEC);
        if (s < 0) {
            if (errno != EINTR && errno != ECONNABORTED) {
                fprintf(stderr, "scoreserver: accept: %s\n", strerror(errno));
                usleep(100000);  // out of descriptors: let them free up rather than spin
            }
            continue;
        }
        char peer[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &from.sin_addr, peer, sizeof peer);
        HandleConnection(s, peer, options);
        close(s);
        ++handled;
    }
}

int main(int argc, char** argv)
{
    ServerOptions options;
    if (!ParseOptions(argc, argv, &options))
        return 2;
    signal(SIGPIPE, SIG_IGN);
    int listener = OpenListener(options);
    if (listener < 0)
        return 1;
    Serve(listener, options);
    close(listener);
    return 0;
}
