// The score port under load: 50 senders at once, 5,000 valid messages with
// malformed ones between them. Every valid one is stored exactly once, no
// malformed one at all, and the server's memory stays bounded. Prints the
// messages per second. Nothing here leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "tests/support/server_process.h"

namespace {

enum { SENDERS = 50, VALID_PER_SENDER = 100 };

long ResidentKb(pid_t pid)
{
    std::string status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

// The malformed companions of a valid line, each a different fault; the
// name "Bad" marks anything of theirs that would get stored.
std::string Malformed(int kind, unsigned score)
{
    std::string line = ScoreLine("Bad", "EASY", score);
    switch (kind % 4) {
    case 0: {
        std::string wire = Wire(line);
        wire[wire.size() - 1] ^= 0x40;  // the sum
        return wire;
    }
    case 1: return Wire("1\tS\tzevtcp\tkt150922\tBad\tkravelon\tEASY");  // seven fields
    case 2: return std::string(3000, 'B');                               // too long
    default: return Wire(ScoreLine("Bad", "EASY", score).replace(2, 1, "T"));  // kind
    }
}

// Sender i: from its own loopback address, its 100 valid messages, with a
// malformed one after every second.
void Send(int port, int i, std::atomic<int>* failures)
{
    std::string from = "127.0.1." + std::to_string(i + 1);
    for (int j = 0; j < VALID_PER_SENDER; ++j) {
        unsigned score = (unsigned)(i * 1000 + j);
        std::string name = "Load " + std::to_string(i);
        if (!SendBytes(port, Wire(ScoreLine(name, j % 3 ? "EASY" : "HARD", score, (unsigned)i)), from.c_str()))
            ++*failures;
        if (j % 2 == 1)
            SendBytes(port, Malformed(j / 2, score), from.c_str());  // may be cut short
    }
}

TEST(ScoreLoad, EveryValidMessageStoredOnce)
{
    ServerProcess server;
    ASSERT_NO_FATAL_FAILURE(server.MakeDir("kv_server_load"));
    ASSERT_TRUE(server.Start({"--score-rate", "100000", "--score-burst", "100000"}));
    long startKb = ResidentKb(server.pid);

    std::atomic<bool> sending{true};
    std::atomic<long> peakKb{0};
    std::thread sampler([&] {
        while (sending) {
            long kb = ResidentKb(server.pid);
            if (kb > peakKb)
                peakKb = kb;
            usleep(20000);
        }
    });
    std::atomic<int> failures{0};
    double start = SecondsNow();
    std::vector<std::thread> senders;
    for (int i = 0; i < SENDERS; ++i)
        senders.emplace_back(Send, server.scorePort, i, &failures);
    for (std::thread& t : senders)
        t.join();
    const int valid = SENDERS * VALID_PER_SENDER, malformed = valid / 2;
    bool allStored = server.AwaitLog("stored", valid, 30);
    double seconds = SecondsNow() - start;
    sending = false;
    sampler.join();
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(allStored);
    EXPECT_EQ(server.Stop(), 0);

    double rate = (valid + malformed) / seconds;
    printf("%d valid and %d malformed messages from %d senders in %.2f s: %.0f messages/s; "
           "server RSS %ld kB at start, %ld kB at most\n",
           valid, malformed, SENDERS, seconds, rate, startKb, peakKb.load());
    RecordProperty("messages_per_second", (int)rate);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_SERVER_UNDER_ASAN 1
#endif
#endif
#ifndef KV_SERVER_UNDER_ASAN
    // Under the address sanitizer freed memory waits in its quarantine, so
    // the server's size says nothing about what it keeps.
    EXPECT_LT(peakKb - startKb, 32 * 1024) << "memory grows with the load";
#endif

    EXPECT_EQ(server.Query("SELECT COUNT(*), COUNT(DISTINCT score) FROM scores"),
              std::to_string(valid) + "\t" + std::to_string(valid) + "\n");
    EXPECT_EQ(server.Query("SELECT COUNT(*) FROM scores WHERE name = 'Bad'"), "0\n");
    // Each score under its own sender's name, difficulty and address.
    EXPECT_EQ(server.Query("SELECT COUNT(*) FROM scores WHERE name != 'Load ' || (score / 1000) "
                           "OR machine_id != score / 1000 OR peer != '127.0.1.' || (score / 1000 + 1) "
                           "OR difficulty != CASE WHEN score % 1000 % 3 THEN 'EASY' ELSE 'HARD' END "
                           "OR score % 1000 >= 100"),
              "0\n");
    int tooLong = 0;
    for (int j = 1; j < VALID_PER_SENDER; j += 2)
        tooLong += (j / 2) % 4 == 2 ? SENDERS : 0;
    std::string log = ReadWholeFile(server.log);
    EXPECT_NE(log.find("stopped: " + std::to_string(valid) + " stored, " +
                       std::to_string(malformed - tooLong) + " malformed, " + std::to_string(tooLong) +
                       " too long, 0 timed out, 0 refused busy, 0 refused by rate, 0 failed"),
              std::string::npos)
        << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    server.Clean();
}

}  // namespace
