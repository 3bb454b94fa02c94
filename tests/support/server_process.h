// The score server binary run as a child process on free ports, with its
// database and log in a scratch directory, and the raw ways of talking to
// it that the tests need: score messages from a chosen loopback address,
// and plain reads of its database.
#ifndef KV_TESTS_SUPPORT_SERVER_PROCESS_H
#define KV_TESTS_SUPPORT_SERVER_PROCESS_H

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/score_message.h"

inline double SecondsNow()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The wire image of a plain line.
inline std::string Wire(const std::string& line)
{
    unsigned char* out = ScrambleMessage(line.data(), (int)line.size());
    std::string wire((const char*)out, line.size() + 4);
    free(out);
    return wire;
}

inline std::string ScoreLine(const std::string& name, const std::string& word, unsigned score,
                             unsigned machine = 7)
{
    return std::to_string(machine) + "\tS\tzevtcp\tkt150922\t" + name + "\tkravelon\t" + word +
           "\t" + std::to_string(score);
}

// A connection to 127.0.0.1:port from the loopback address from (127.0.0.1
// when empty); -1 when it fails.
inline int ConnectFrom(int port, const char* from = "")
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_in at;
    memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    if (from[0]) {
        inet_pton(AF_INET, from, &at.sin_addr);
        if (bind(s, (sockaddr*)&at, sizeof at) != 0) {
            close(s);
            return -1;
        }
    }
    at.sin_port = htons((uint16_t)port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, (sockaddr*)&at, sizeof at) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// One message on its own connection, as the game sends it; false when the
// connection or the send fails.
inline bool SendBytes(int port, const std::string& bytes, const char* from = "")
{
    int s = ConnectFrom(port, from);
    if (s < 0)
        return false;
    bool ok = send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
    close(s);
    return ok;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs one SQL query on the database file; each row's columns joined by
// TAB, rows by newline.
inline std::string QueryDatabase(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                out += std::string(i ? "\t" : "") + (text ? (const char*)text : "NULL");
            }
            out += "\n";
        }
    } else {
        out = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

struct ServerProcess {
    std::string dir, database, log;
    pid_t pid = -1;
    int scorePort = 0, webPort = 0;

    void MakeDir(const char* prefix)
    {
        std::string templ = std::string("/tmp/") + prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(&templ[0]), nullptr);
        dir = templ;
        database = dir + "/scores.db";
        log = dir + "/server.log";
    }

    // Starts the server on free ports with the given extra settings; both
    // ports are known when it returns true.
    bool Start(const std::vector<std::string>& settings = {})
    {
        std::string program = std::string(KV_BUILD_DIR) + "/server/kravelon-server";
        std::vector<std::string> args = {program, "--database", database, "--score-port", "0",
                                         "--web-port", "0"};
        args.insert(args.end(), settings.begin(), settings.end());
        int out[2];
        if (access(program.c_str(), X_OK) != 0 || pipe(out) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string text = ReadLines(out[0], 2);
        close(out[0]);
        scorePort = PortAfter(text, "scores on ");
        webPort = PortAfter(text, "web on ");
        return scorePort > 0 && webPort > 0;
    }

    static std::string ReadLines(int fd, int lines)
    {
        std::string text;
        pollfd pfd = {fd, POLLIN, 0};
        char buffer[256];
        while (std::count(text.begin(), text.end(), '\n') < lines && poll(&pfd, 1, 5000) == 1) {
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, (size_t)got);
        }
        return text;
    }

    static int PortAfter(const std::string& text, const char* label)
    {
        size_t at = text.find(label);
        if (at == std::string::npos)
            return 0;
        size_t colon = text.find(':', at);
        return colon == std::string::npos ? 0 : atoi(text.c_str() + colon + 1);
    }

    // Sends sig and waits up to seconds for the exit; the exit status, or
    // -1 when it did not end (it is then killed).
    int Stop(int sig = SIGTERM, double seconds = 10)
    {
        if (pid <= 0)
            return -1;
        kill(pid, sig);
        double start = SecondsNow();
        int status = 0;
        while (SecondsNow() - start < seconds) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        return -1;
    }

    // Waits until the log shows count lines holding what, or seconds pass.
    bool AwaitLog(const std::string& what, int count, double seconds)
    {
        double start = SecondsNow();
        do {
            std::string text = ReadWholeFile(log);
            int found = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++found;
            if (found >= count)
                return true;
            usleep(20000);
        } while (SecondsNow() - start < seconds);
        return false;
    }

    std::string Query(const std::string& sql) const { return QueryDatabase(database, sql); }

    void Clean()
    {
        if (pid > 0)
            Stop(SIGKILL);
        if (!dir.empty()) {
            EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
        }
    }
};

#endif
