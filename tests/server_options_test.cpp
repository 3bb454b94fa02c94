// The score server's settings from the command line and a config file, and
// its per-address rate limit.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>

#include "server/limits.h"
#include "server/options.h"
#include "tests/support/scratch_dir.h"

namespace {

OptionsResult Parse(std::vector<std::string> args, ServerOptions* options, std::string* error)
{
    args.insert(args.begin(), "kravelon-server");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    return ParseServerOptions((int)argv.size(), argv.data(), options, error);
}

TEST(ServerOptions, CommandLine)
{
    ServerOptions o;
    std::string error;
    ASSERT_EQ(Parse({"--score-port", "0", "--web-port", "8081", "--database", "/var/x.db",
                     "--score-timeout", "7", "--score-rate", "0.5", "--bind", "0.0.0.0"},
                    &o, &error),
              OPTIONS_OK)
        << error;
    EXPECT_EQ(o.scorePort, 0);
    EXPECT_EQ(o.webPort, 8081);
    EXPECT_EQ(o.database, "/var/x.db");
    EXPECT_EQ(o.scoreTimeoutMs, 7000);
    EXPECT_DOUBLE_EQ(o.scoreRate, 0.5);
    EXPECT_EQ(o.bindAddress, "0.0.0.0");
    EXPECT_EQ(Parse({"--web-port", "1", "--help"}, &o, &error), OPTIONS_HELP);

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--score-port", "65536"}, "score-port"},
        {{"--score-port", "12x"}, "score-port"},
        {{"--score-timeout", "0"}, "score-timeout"},
        {{"--web-rate", "-1"}, "web-rate"},
        {{"--web-rate", "nan"}, "web-rate"},
        {{"--colour", "red"}, "unknown setting 'colour'"},
        {{"--database"}, "unexpected '--database'"},
        {{"4242"}, "unexpected '4242'"},
        {{"--config", "/no/such/file"}, "cannot read /no/such/file"},
    };
    for (const Bad& b : bad) {
        ServerOptions unused;
        EXPECT_EQ(Parse(b.args, &unused, &error), OPTIONS_ERROR) << b.error;
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
}

// The file is read at its place among the arguments: what comes after wins.
TEST(ServerOptions, ConfigFile)
{
    ScratchDir scratch;
    ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_server_options"));
    std::ofstream("server.conf") << "# scores\n\n  score-port = 5000  \nweb-port=0\ndatabase = a b.db\r\n";
    std::ofstream("broken.conf") << "web-port = 1\nscore-port\n";
    ServerOptions o;
    std::string error;
    ASSERT_EQ(Parse({"--web-port", "9", "--config", "server.conf", "--score-port", "6000"}, &o, &error),
              OPTIONS_OK)
        << error;
    EXPECT_EQ(o.scorePort, 6000);
    EXPECT_EQ(o.webPort, 0);
    EXPECT_EQ(o.database, "a b.db");
    EXPECT_EQ(Parse({"--config", "broken.conf"}, &o, &error), OPTIONS_ERROR);
    EXPECT_EQ(error, "broken.conf:2: expected NAME = VALUE");
    ASSERT_NO_FATAL_FAILURE(scratch.Leave());
}

TEST(RateLimiter, BurstThenSteadyRatePerAddress)
{
    RateLimiter limiter(2.0, 3);  // two a second, three at once
    long long t = 1000;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow(1, t)) << i;
    EXPECT_FALSE(limiter.Allow(1, t));
    EXPECT_TRUE(limiter.Allow(2, t)) << "another address has its own burst";
    EXPECT_FALSE(limiter.Allow(1, t + 400));
    EXPECT_TRUE(limiter.Allow(1, t + 500));
    EXPECT_FALSE(limiter.Allow(1, t + 500));
    // A long pause refills only up to the burst.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow(1, t + 60000)) << i;
    EXPECT_FALSE(limiter.Allow(1, t + 60000));
}

// Memory stays bounded: a full table forgets the addresses that are back
// to a full bucket, and refuses newcomers while every tracked one is busy.
TEST(RateLimiter, TableOfAddressesIsBounded)
{
    RateLimiter limiter(1.0, 1, 4);
    for (uint32_t a = 0; a < 4; ++a)
        EXPECT_TRUE(limiter.Allow(a, 0));
    EXPECT_FALSE(limiter.Allow(99, 0));
    EXPECT_EQ(limiter.Tracked(), 4u);
    EXPECT_TRUE(limiter.Allow(99, 2000));
    EXPECT_EQ(limiter.Tracked(), 1u);
}

}  // namespace
