// The score server when things go wrong: killed outright in the middle of
// a load, and held up by senders that trickle or flood. Nothing here
// leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <set>
#include <thread>

#include "tests/support/server_process.h"

namespace {

class ScoreFaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(server.MakeDir("kv_server_faults")); }
    void TearDown() override { server.Clean(); }

    // The scores the log says were stored: each line is written after its
    // transaction committed.
    std::set<unsigned> LoggedScores()
    {
        std::set<unsigned> scores;
        std::string log = ReadWholeFile(server.log);
        std::regex stored("stored EASY ([0-9]+) \"Crash\"\n");
        for (std::sregex_iterator it(log.begin(), log.end(), stored), end; it != end; ++it)
            scores.insert((unsigned)std::stoul((*it)[1]));
        return scores;
    }

    std::set<unsigned> DatabaseScores()
    {
        std::set<unsigned> scores;
        std::string rows = server.Query("SELECT score FROM scores WHERE name = 'Crash'");
        for (size_t at = 0; at < rows.size(); at = rows.find('\n', at) + 1)
            scores.insert((unsigned)std::stoul(rows.substr(at)));
        return scores;
    }

    ServerProcess server;
};

TEST_F(ScoreFaults, KilledDuringLoadKeepsEveryCommittedScore)
{
    const std::vector<std::string> settings = {"--score-rate", "100000", "--score-burst", "100000"};
    ASSERT_TRUE(server.Start(settings));
    std::atomic<bool> sending{true};
    std::vector<std::thread> senders;
    for (int i = 0; i < 20; ++i)
        senders.emplace_back([&, i] {
            for (unsigned j = 0; j < 1000 && sending; ++j)
                SendBytes(server.scorePort, Wire(ScoreLine("Crash", "EASY", i * 1000 + j)));
        });
    bool enough = server.AwaitLog("stored", 1000, 20);
    pid_t killed = server.pid;
    server.Stop(SIGKILL);
    sending = false;
    for (std::thread& t : senders)
        t.join();
    ASSERT_TRUE(enough);
    ASSERT_EQ(kill(killed, 0), -1) << "still running";

    std::set<unsigned> logged = LoggedScores();
    ASSERT_GE(logged.size(), 1000u);
    // The next start recovers the write-ahead log and serves again.
    ASSERT_TRUE(server.Start(settings)) << ReadWholeFile(server.log);
    EXPECT_EQ(server.Query("PRAGMA integrity_check"), "ok\n");
    std::set<unsigned> stored = DatabaseScores();
    std::vector<unsigned> lost;
    for (unsigned s : logged)
        if (!stored.count(s))
            lost.push_back(s);
    EXPECT_TRUE(lost.empty()) << lost.size() << " committed scores lost, the first " << lost[0];
    EXPECT_EQ(server.Query("SELECT COUNT(*) FROM scores"), std::to_string(stored.size()) + "\n")
        << "a score stored twice";
    ASSERT_TRUE(SendBytes(server.scorePort, Wire(ScoreLine("After", "HARD", 5))));
    ASSERT_TRUE(server.AwaitLog("stored HARD 5 \"After\"", 1, 5));
    EXPECT_EQ(server.Stop(), 0);
}

// Senders that trickle a byte now and then, and senders that push far more
// than a message, take none of the others' time: the valid messages are
// all stored long before the slow ones reach their time limit, which then
// cuts them, while the floods are cut at once.
TEST_F(ScoreFaults, SlowAndOversizedSendersDoNotHoldUpOthers)
{
    ASSERT_TRUE(server.Start({"--score-timeout", "3", "--score-rate", "100000", "--score-burst", "100000"}));
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) {
        int s = ConnectFrom(server.scorePort);
        ASSERT_GE(s, 0);
        ASSERT_EQ(send(s, "\x01", 1, MSG_NOSIGNAL), 1);
        slow.push_back(s);
    }
    std::atomic<int> floodsCut{0};
    std::vector<std::thread> floods;
    for (int i = 0; i < 10; ++i)
        floods.emplace_back([&] {
            int s = ConnectFrom(server.scorePort);
            std::string chunk(64 * 1024, 'F');
            // A server that kept reading would take all 64 MB.
            for (int k = 0; s >= 0 && k < 1024; ++k)
                if (send(s, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) {
                    ++floodsCut;
                    break;
                }
            close(s);
        });

    double start = SecondsNow();
    for (unsigned j = 0; j < 50; ++j)
        ASSERT_TRUE(SendBytes(server.scorePort, Wire(ScoreLine("Quick", "NORMAL", j))));
    ASSERT_TRUE(server.AwaitLog("stored NORMAL", 50, 2.5)) << ReadWholeFile(server.log);
    EXPECT_LT(SecondsNow() - start, 2.5);
    for (std::thread& t : floods)
        t.join();
    EXPECT_EQ(floodsCut, 10);
    EXPECT_TRUE(server.AwaitLog("dropped: message too long", 10, 2));

    // The slow ones, still trickling, are cut at their limit.
    bool allCut = false;
    while (!allCut && SecondsNow() - start < 6) {
        usleep(200000);
        allCut = true;
        for (int s : slow)
            allCut = send(s, "\x01", 1, MSG_NOSIGNAL) < 0 && allCut;
    }
    EXPECT_TRUE(allCut);
    EXPECT_TRUE(server.AwaitLog("dropped: timed out", 20, 1));
    for (int s : slow)
        close(s);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(server.Query("SELECT COUNT(*) FROM scores"), "50\n");
}

}  // namespace
