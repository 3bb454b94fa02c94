// The score server's score port, through the real binary: messages from the
// game's own client are stored, malformed ones are dropped and the server
// carries on, each address has its own allowance, and a stop finishes the
// messages already arriving. Nothing here leaves 127.0.0.1.
#include <gtest/gtest.h>

#include "net/score_client.h"
#include "net/score_message.h"
#include "tests/support/server_process.h"

namespace {

class ScorePort : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = scoreServer;
        ASSERT_NO_FATAL_FAILURE(server.MakeDir("kv_server_intake"));
    }
    void TearDown() override
    {
        scoreServer = saved;
        server.Clean();
    }

    ServerProcess server;
    ScoreServer saved;
};

TEST_F(ScorePort, StoresTheGamesOwnMessage)
{
    ASSERT_TRUE(server.Start()) << ReadWholeFile(server.log);
    // The host name does not resolve: the client falls back to the address.
    snprintf(scoreServer.hostName, sizeof scoreServer.hostName, "no..such.host");
    snprintf(scoreServer.numericAddress, sizeof scoreServer.numericAddress, "127.0.0.1");
    scoreServer.port = server.scorePort;
    const char* name = "Anna Maria De Souzaa";
    ASSERT_EQ(strlen(name), 20u);
    EXPECT_TRUE(SendScoreMessage(name, "HARD", 4000000000u));  // past the signed range
    ASSERT_TRUE(server.AwaitLog("stored", 1, 5)) << ReadWholeFile(server.log);
    EXPECT_EQ(server.Stop(), 0);

    EXPECT_EQ(server.Query("SELECT machine_id, name, difficulty, score, peer FROM scores"),
              std::to_string(MachineId()) + "\t" + name + "\tHARD\t4000000000\t127.0.0.1\n");
    EXPECT_EQ(server.Query("SELECT version FROM schema_version"), "1\n");
    EXPECT_EQ(server.Query("PRAGMA journal_mode"), "wal\n");
}

TEST_F(ScorePort, DropsMalformedMessagesAndKeepsServing)
{
    std::string valid = ScoreLine("Bob", "EASY", 900);
    std::string badSum = Wire(valid);
    badSum[badSum.size() - 4] ^= 1;
    std::string withZero = valid;
    withZero[5] = '\0';
    struct Case {
        std::string bytes;
        const char* reason;  // in the log
    } cases[] = {
        {badSum, "bad length or sum"},
        {Wire("7\tS\tzevtcp\tkt999999\tBob\tkravelon\tEASY\t900"), "bad tags"},
        {std::string(SCORE_WIRE_MAX + 100, 'x'), "message too long"},
        {std::string(4, '\0'), "not eight fields"},  // an empty line with its zero sum
        {"abc", "bad length or sum (3 bytes)"},
        {Wire(withZero), "bad length or sum"},
        {Wire(valid + "\textra"), "not eight fields"},
        {Wire(ScoreLine("Bob<b>", "EASY", 900)), "bad name"},
        {Wire(ScoreLine("Bob", "MEDIUM", 900)), "bad difficulty"},
        {Wire(ScoreLine("Bob", "EASY", 900, 2147483648u)), "bad machine identifier"},
        {Wire(valid.substr(0, valid.size() - 3) + "99999999999"), "bad score"},
    };
    ASSERT_TRUE(server.Start({"--score-timeout", "1", "--score-burst", "100"}));
    // A client that connects and says nothing is cut at the time limit;
    // the others go ahead meanwhile.
    int silent = ConnectFrom(server.scorePort);
    ASSERT_GE(silent, 0);
    for (const Case& c : cases)
        EXPECT_TRUE(SendBytes(server.scorePort, c.bytes)) << c.reason;
    EXPECT_TRUE(SendBytes(server.scorePort, Wire(valid)));
    ASSERT_TRUE(server.AwaitLog("stored", 1, 3)) << ReadWholeFile(server.log);
    ASSERT_TRUE(server.AwaitLog("timed out", 1, 3)) << ReadWholeFile(server.log);
    close(silent);
    EXPECT_EQ(server.Stop(), 0);

    EXPECT_EQ(server.Query("SELECT name, difficulty, score FROM scores"), "Bob\tEASY\t900\n");
    std::string log = ReadWholeFile(server.log);
    for (const Case& c : cases)
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.reason << " in\n" << log;
    EXPECT_NE(log.find("1 stored, 10 malformed, 1 too long, 1 timed out"), std::string::npos) << log;
}

// Each address gets its burst; one that has used it up does not stop
// another, and the refused messages are not stored.
TEST_F(ScorePort, LimitsEachAddressOnItsOwn)
{
    ASSERT_TRUE(server.Start({"--score-rate", "0.01", "--score-burst", "3"}));
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_TRUE(SendBytes(server.scorePort, Wire(ScoreLine("Ann", "EASY", 100 + i)), "127.0.0.2"));
    EXPECT_TRUE(SendBytes(server.scorePort, Wire(ScoreLine("Cy", "EASY", 7)), "127.0.0.3"));
    ASSERT_TRUE(server.AwaitLog("stored", 4, 5)) << ReadWholeFile(server.log);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(server.Query("SELECT peer, score FROM scores ORDER BY id"),
              "127.0.0.2\t100\n127.0.0.2\t101\n127.0.0.2\t102\n127.0.0.3\t7\n");
    EXPECT_TRUE(server.AwaitLog("refused: too many messages from this address", 3, 0));
}

// Over the cap on open connections, newcomers are closed at once and the
// ones already open are served.
TEST_F(ScorePort, RefusesConnectionsOverTheCap)
{
    ASSERT_TRUE(server.Start({"--score-connections", "2", "--score-burst", "100"}));
    int first = ConnectFrom(server.scorePort), second = ConnectFrom(server.scorePort);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    usleep(200000);  // both accepted
    EXPECT_TRUE(SendBytes(server.scorePort, Wire(ScoreLine("Late", "EASY", 1))));
    ASSERT_TRUE(server.AwaitLog("refused: too many connections", 1, 3)) << ReadWholeFile(server.log);
    std::string wire = Wire(ScoreLine("Early", "EASY", 2));
    EXPECT_EQ(send(first, wire.data(), wire.size(), MSG_NOSIGNAL), (ssize_t)wire.size());
    close(first);
    close(second);
    ASSERT_TRUE(server.AwaitLog("stored", 1, 3));
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(server.Query("SELECT name FROM scores"), "Early\n");
}

// SIGTERM stops the taking of new connections, but a message already
// arriving gets its time and is stored before the database is closed.
TEST_F(ScorePort, StopFinishesTheMessagesUnderWay)
{
    ASSERT_TRUE(server.Start({"--score-timeout", "5"}));
    std::string wire = Wire(ScoreLine("Slow", "NORMAL", 321));
    int s = ConnectFrom(server.scorePort);
    ASSERT_GE(s, 0);
    ASSERT_EQ(send(s, wire.data(), 10, MSG_NOSIGNAL), 10);
    usleep(200000);
    kill(server.pid, SIGTERM);
    usleep(300000);
    EXPECT_LT(ConnectFrom(server.scorePort), 0) << "still accepting after SIGTERM";
    ASSERT_EQ(send(s, wire.data() + 10, wire.size() - 10, MSG_NOSIGNAL), (ssize_t)wire.size() - 10);
    close(s);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    // Closed cleanly: nothing is left in the write-ahead log.
    EXPECT_NE(access((server.database + "-wal").c_str(), F_OK), 0);
    EXPECT_EQ(server.Query("SELECT name, score FROM scores"), "Slow\t321\n");
    EXPECT_TRUE(server.AwaitLog("stopped: 1 stored", 1, 0)) << ReadWholeFile(server.log);
}

}  // namespace
