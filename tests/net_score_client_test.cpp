// The score client on loopback: address fallback, connection failures that
// must come back quickly, and sends to a closed connection (whole messages
// received by the score server are in server_intake_test). Nothing here
// leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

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

TEST_F(ScoreClient, SettingsNameTheServerOrKeepTheBuiltInOne)
{
    const ScoreServer builtIn = scoreServer;
    struct Case {
        const char* host;
        int port;
        const char* wantHost;
        const char* wantAddress;
        int wantPort;
    } cases[] = {
        {"", 0, builtIn.hostName, builtIn.numericAddress, builtIn.port},
        {nullptr, -5, builtIn.hostName, builtIn.numericAddress, builtIn.port},
        {"scores.example.org", 0, "scores.example.org", "scores.example.org", builtIn.port},
        {"", 5000, builtIn.hostName, builtIn.numericAddress, 5000},
        {"10.1.2.3", 65535, "10.1.2.3", "10.1.2.3", 65535},
        {"", 65536, builtIn.hostName, builtIn.numericAddress, builtIn.port},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host ? c.host : "(null)") + ":" + std::to_string(c.port));
        scoreServer = builtIn;
        SetScoreServer(c.host, c.port);
        EXPECT_STREQ(scoreServer.hostName, c.wantHost);
        EXPECT_STREQ(scoreServer.numericAddress, c.wantAddress);
        EXPECT_EQ(scoreServer.port, c.wantPort);
    }
    scoreServer = builtIn;
    std::string tooLong(sizeof scoreServer.hostName, 'h');
    SetScoreServer(tooLong.c_str(), 0);
    EXPECT_STREQ(scoreServer.hostName, builtIn.hostName);

    // The server named in the settings is the one reached.
    int port = 0;
    ASSERT_GE(Listen(&port), 0);
    scoreServer = builtIn;
    PointAt(kUnresolvable, kUnresolvable, 1);
    SetScoreServer("127.0.0.1", port);
    EXPECT_EQ(ConnectToServer(scoreServer.hostName, scoreServer.numericAddress), 1);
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

}  // namespace
