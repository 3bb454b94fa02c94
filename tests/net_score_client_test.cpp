// The score client on loopback: address fallback, connection failures that
// must come back quickly, sends to a closed connection, and whole messages
// received by the reference score server. Nothing here leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/score_client.h"
#include "net/score_message.h"

namespace {

// A name the resolver refuses without asking any name server.
const char kUnresolvable[] = "no..such.host";

double SecondsSince(const timespec& start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9;
}

timespec Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// A loopback socket on a free port; listening unless listen is false (then
// the port is bound but refuses connections).
int BindLoopback(int* port, bool listening, int backlog = 8)
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at;
    memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || bind(s, (sockaddr*)&at, sizeof at) != 0 ||
        (listening && listen(s, backlog) != 0))
        return -1;
    socklen_t len = sizeof at;
    getsockname(s, (sockaddr*)&at, &len);
    *port = ntohs(at.sin_port);
    return s;
}

int AcceptWithin(int listener, int timeoutMs)
{
    pollfd pfd = {listener, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) != 1)
        return -1;
    return accept(listener, nullptr, nullptr);
}

class ScoreClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = scoreServer;
        signal(SIGPIPE, SIG_DFL);  // a send that raises it would end the test run
    }
    void TearDown() override
    {
        CloseConnection();
        StopNetwork();
        scoreServer = saved;
        for (int s : sockets)
            close(s);
    }
    int Listen(int* port, int backlog = 8)
    {
        int s = BindLoopback(port, true, backlog);
        if (s >= 0)
            sockets.push_back(s);
        return s;
    }
    void PointAt(const char* host, const char* address, int port)
    {
        snprintf(scoreServer.hostName, sizeof scoreServer.hostName, "%s", host);
        snprintf(scoreServer.numericAddress, sizeof scoreServer.numericAddress, "%s", address);
        scoreServer.port = port;
    }

    ScoreServer saved;
    std::vector<int> sockets;
};

TEST_F(ScoreClient, TriesTheHostNameThenTheNumericAddress)
{
    int port = 0;
    int listener = Listen(&port);
    ASSERT_GE(listener, 0);
    struct Case {
        const char* host;
        const char* address;
        bool connects;
    } cases[] = {
        {kUnresolvable, "127.0.0.1", true},
        {"127.0.0.1", kUnresolvable, true},
        {"localhost", "", true},
        {kUnresolvable, "", false},
        {kUnresolvable, "127.0.0..1", false},
    };
    scoreServer.port = port;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.address);
        EXPECT_EQ(ConnectToServer(c.host, c.address), c.connects ? 1 : 0);
        EXPECT_EQ(netConnection.connected, c.connects ? 1 : 0);
        int accepted = AcceptWithin(listener, c.connects ? 1000 : 0);
        EXPECT_EQ(accepted >= 0, c.connects);
        if (accepted >= 0)
            close(accepted);
        CloseConnection();
    }
}

TEST_F(ScoreClient, ClosedPortFailsAtOnce)
{
    int port = 0;
    int bound = BindLoopback(&port, false);
    ASSERT_GE(bound, 0);
    sockets.push_back(bound);
    PointAt("127.0.0.1", "localhost", port);
    timespec start = Now();
    EXPECT_FALSE(SendScoreMessage("Bob", "EASY", 500));
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_EQ(netConnection.connected, 0);
    EXPECT_EQ(netConnection.started, 0);
}

// A listener whose queue is full drops new connection requests, which then
// hang as they would towards an unreachable server.
TEST_F(ScoreClient, UnansweredConnectGivesUpAfterTheTimeout)
{
    int port = 0;
    int listener = Listen(&port, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 4; ++i) {
        int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockets.push_back(filler);
        connect(filler, (sockaddr*)&to, sizeof to);
    }
    scoreServer.port = port;
    scoreServer.connectTimeoutMs = 300;
    timespec start = Now();
    EXPECT_EQ(ConnectToServer("127.0.0.1", "127.0.0.1"), 0);
    double seconds = SecondsSince(start);
    EXPECT_GE(seconds, 0.5);  // both addresses waited for their timeout
    EXPECT_LT(seconds, 2.0);
}

// Resolvers standing in for the system's: one that answers at once with
// loopback, one that does not answer for longer than the player would wait.
uint32_t QuickResolver(const char*)
{
    return htonl(INADDR_LOOPBACK);
}

uint32_t StuckResolver(const char*)
{
    sleep(4);
    return htonl(INADDR_LOOPBACK);
}

// The name look-up is bounded like a connection: an unresponsive resolver
// used to hold the high-score screen for 13 s before the numeric address
// was even tried.
TEST_F(ScoreClient, NameLookupIsBoundedToo)
{
    int port = 0;
    int listener = Listen(&port);
    ASSERT_GE(listener, 0);
    struct Case {
        const char* what;
        NetResolver resolver;
        const char* address;  // tried after the name
        bool connects;
    } cases[] = {
        {"answering resolver", QuickResolver, "", true},
        {"stuck resolver, numeric fallback", StuckResolver, "127.0.0.1", true},
        {"stuck resolver, nothing else", StuckResolver, "", false},
    };
    scoreServer.port = port;
    scoreServer.connectTimeoutMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetNetResolver(c.resolver);
        timespec start = Now();
        EXPECT_EQ(ConnectToServer("score.server.name", c.address), c.connects ? 1 : 0);
        EXPECT_LT(SecondsSince(start), 1.5);
        int accepted = AcceptWithin(listener, c.connects ? 1000 : 0);
        EXPECT_EQ(accepted >= 0, c.connects);
        if (accepted >= 0)
            close(accepted);
        CloseConnection();
    }
    SetNetResolver(nullptr);
}

TEST_F(ScoreClient, SendToAClosedConnectionFailsWithoutKillingTheGame)
{
    EXPECT_EQ(SendAll("abc", 3), 0);  // nothing connected

    int port = 0;
    int listener = Listen(&port);
    ASSERT_GE(listener, 0);
    scoreServer.port = port;
    ASSERT_EQ(ConnectToServer("127.0.0.1", ""), 1);
    int accepted = AcceptWithin(listener, 1000);
    ASSERT_GE(accepted, 0);
    linger reset = {1, 0};
    setsockopt(accepted, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(accepted);  // the server resets the connection
    pollfd pfd = {netConnection.socket, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 2000), 1);

    std::vector<char> bytes(1000, 'x');
    // The first send meets the reset, the second a broken pipe.
    EXPECT_LT(SendAll(bytes.data(), (int)bytes.size()), (int)bytes.size());
    EXPECT_LT(SendAll(bytes.data(), (int)bytes.size()), (int)bytes.size());
}

// The reference score server, started as a child process on a free port.
class ReferenceServer : public ScoreClient {
protected:
    void SetUp() override
    {
        ScoreClient::SetUp();
        char dir[] = "/tmp/kv_scoreserver_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        tempDir = dir;
        board = tempDir + "/scoreboard.txt";
        log = tempDir + "/server.log";
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        unlink(board.c_str());
        unlink(log.c_str());
        rmdir(tempDir.c_str());
        ScoreClient::TearDown();
    }

    // Starts the server for the given number of connections; its port.
    int Start(int connections)
    {
        std::string program = std::string(KV_BUILD_DIR) + "/tools/scoreserver/scoreserver";
        int out[2];
        if (access(program.c_str(), X_OK) != 0 || pipe(out) != 0)
            return 0;
        std::string count = std::to_string(connections);
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            execl(program.c_str(), "scoreserver", "0", board.c_str(), "--timeout", "1",
                  "--connections", count.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(out[1]);
        int port = ReadPort(out[0]);
        close(out[0]);
        return port;
    }

    static int ReadPort(int fd)
    {
        char line[256] = {0};
        size_t used = 0;
        pollfd pfd = {fd, POLLIN, 0};
        while (used < sizeof line - 1 && !strchr(line, '\n') && poll(&pfd, 1, 5000) == 1) {
            ssize_t got = read(fd, line + used, sizeof line - 1 - used);
            if (got <= 0)
                break;
            used += (size_t)got;
        }
        const char* colon = strrchr(line, ':');
        return colon ? atoi(colon + 1) : 0;
    }

    // True when the server ended by itself within the time given.
    bool WaitForExit(double seconds)
    {
        timespec start = Now();
        int status = 0;
        while (SecondsSince(start) < seconds) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            usleep(20000);
        }
        return false;
    }

    int RawConnect(int port)
    {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to;
        memset(&to, 0, sizeof to);
        to.sin_family = AF_INET;
        to.sin_port = htons((uint16_t)port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, (sockaddr*)&to, sizeof to) != 0) {
            close(s);
            return -1;
        }
        return s;
    }

    void SendRaw(int port, const std::string& bytes)
    {
        int s = RawConnect(port);
        ASSERT_GE(s, 0);
        EXPECT_EQ(send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t)bytes.size());
        close(s);
    }

    static std::string Wire(const std::string& line)
    {
        unsigned char* out = ScrambleMessage(line.data(), (int)line.size());
        std::string wire((const char*)out, line.size() + 4);
        free(out);
        return wire;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string tempDir, board, log;
    pid_t pid = -1;
};

TEST_F(ReferenceServer, RecordsARealMessage)
{
    int port = Start(1);
    ASSERT_GT(port, 0) << "scoreserver did not start";
    PointAt(kUnresolvable, "127.0.0.1", port);
    const char* name = "Anna Maria De Souzaa";
    ASSERT_EQ(strlen(name), 20u);
    EXPECT_TRUE(SendScoreMessage(name, "HARD", 123456));
    ASSERT_TRUE(WaitForExit(5.0));

    std::string line = ReadFile(board);
    ASSERT_FALSE(line.empty()) << ReadFile(log);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 5u) << line;
    EXPECT_EQ(fields[1], std::to_string(MachineId()));
    EXPECT_EQ(fields[2], "HARD");
    EXPECT_EQ(fields[3], "123456");
    EXPECT_EQ(fields[4], name);
}

TEST_F(ReferenceServer, DropsMalformedMessagesAndKeepsServing)
{
    std::string valid = "7\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t900";
    std::string badSum = Wire(valid);
    badSum[badSum.size() - 4] ^= 1;
    std::string wrongTag = Wire("7\tS\tzevtcp\tkt999999\tBob\tkravelon\tEASY\t900");
    std::string tooLong(SCORE_WIRE_MAX + 100, 'x');

    int port = Start(6);
    ASSERT_GT(port, 0) << "scoreserver did not start";
    // A client that connects and says nothing holds the server only until
    // its read timeout; the others wait in the queue meanwhile.
    int silent = RawConnect(port);
    ASSERT_GE(silent, 0);
    SendRaw(port, badSum);
    SendRaw(port, wrongTag);
    SendRaw(port, tooLong);
    SendRaw(port, std::string(4, '\0'));  // an empty line with its zero sum
    SendRaw(port, Wire(valid));
    ASSERT_TRUE(WaitForExit(8.0)) << ReadFile(log);
    close(silent);

    std::string boardText = ReadFile(board);
    EXPECT_NE(boardText.find("\t7\tEASY\t900\tBob\n"), std::string::npos) << boardText;
    EXPECT_EQ(std::count(boardText.begin(), boardText.end(), '\n'), 1);
    std::string logText = ReadFile(log);
    for (const char* reason : {"timed out", "bad length or sum", "bad tags", "message too long",
                               "not eight fields"})
        EXPECT_NE(logText.find(reason), std::string::npos) << reason << " in\n" << logText;
}

}  // namespace
