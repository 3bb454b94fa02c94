// The score server's web port through the real binary: pages and JSON,
// names the database holds shown as text, and the limits that keep one
// client from starving the others. Nothing here leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <thread>

#include "tests/support/server_process.h"

namespace {

class WebPort : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(server.MakeDir("kv_server_web")); }
    void TearDown() override { server.Clean(); }

    httplib::Result Get(const std::string& path)
    {
        httplib::Client client("127.0.0.1", server.webPort);
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        return client.Get(path.c_str());
    }

    // Adds a row as another program holding the file could.
    void Insert(const std::string& name, const char* difficulty, unsigned score)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server.database.c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO scores (received, machine_id, name, difficulty, "
                                     "score, peer) VALUES ('2026-12-12T17:30:05Z', 1, ?, ?, ?, 'x')",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, name.c_str(), (int)name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, difficulty, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, score);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    ServerProcess server;
};

TEST_F(WebPort, AnswersEachAddress)
{
    ASSERT_TRUE(server.Start());
    Insert("Ann", "HARD", 50);
    Insert("Bob", "HARD", 70);
    struct Case {
        std::string path;
        int status;
        const char* body;  // a part of it
    } cases[] = {
        {"/api/scores?difficulty=HARD", 200,
         "{\"difficulty\":\"HARD\",\"total\":2,\"limit\":100,\"offset\":0,\"scores\":[{\"rank\":1,\"name\":\"Bob\""},
        {"/api/scores?difficulty=HARD&limit=1&offset=1", 200, "\"scores\":[{\"rank\":2,\"name\":\"Ann\",\"difficulty\":\"HARD\",\"score\":50,"},
        {"/api/scores?difficulty=EASY", 200, "\"total\":0,\"limit\":100,\"offset\":0,\"scores\":[]}"},
        {"/api/scores?difficulty=hard", 400, "\"error\""},
        {"/api/scores", 400, "\"error\""},
        {"/api/scores?difficulty=HARD&limit=0", 400, "limit"},
        {"/api/scores?difficulty=HARD&limit=101", 400, "limit"},
        {"/api/scores?difficulty=HARD&offset=-1", 400, "offset"},
        {"/api/scores?difficulty=HARD&offset=99999999999", 400, "offset"},
        {"/api/player?name=Ann", 200, "{\"name\":\"Ann\",\"total\":1,"},
        {"/api/player?name=", 400, "name"},
        {"/api/player?name=" + std::string(300, 'a'), 400, "name"},
        {"/api/stats", 200, "\"stored\":0,"},
        {"/leaderboard?difficulty=HARD", 200, "<td class=\"n\">2</td><td class=\"name\"><a href=\"/player?name=Ann\">Ann</a>"},
        {"/leaderboard", 200, "No scores here yet."},
        {"/leaderboard?difficulty=HARD&page=2", 200, "No scores here yet."},
        {"/leaderboard?difficulty=HARD&page=0", 400, "Bad page number"},
        {"/leaderboard?difficulty=VERY", 404, "No such leaderboard"},
        {"/player?name=Bob", 200, "<td>HARD</td><td class=\"n\">1</td><td class=\"n\">70</td>"},
        {"/player?name=Nobody", 200, "No scores under this name."},
        {"/nothing/here", 404, "Error 404"},
    };
    for (const Case& c : cases) {
        auto res = Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        EXPECT_NE(res->body.find(c.body), std::string::npos) << c.path << "\n" << res->body;
    }
    auto root = Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 302);
    EXPECT_EQ(root->get_header_value("Location"), "/leaderboard?difficulty=EASY");
    auto page = Get("/leaderboard?difficulty=HARD");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
}

// Names the message checks would refuse can still be in a database (made by
// hand, or by an older server): they are shown as text, never as markup.
TEST_F(WebPort, StoredMarkupIsShownAsText)
{
    ASSERT_TRUE(server.Start());
    Insert("<img src=x onerror=alert(1)>", "EASY", 900);
    Insert("a\xFF\"b", "EASY", 800);
    auto page = Get("/leaderboard?difficulty=EASY");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("<img"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(page->body.find("a\xEF\xBF\xBD&quot;b"), std::string::npos);
    auto json = Get("/api/scores?difficulty=EASY");
    ASSERT_TRUE(json);
    EXPECT_NE(json->body.find("\"name\":\"\\u003cimg src=x onerror=alert(1)\\u003e\""), std::string::npos)
        << json->body;
    EXPECT_NE(json->body.find("\"name\":\"a\xEF\xBF\xBD\\\"b\""), std::string::npos) << json->body;
    auto player = Get("/player?name=%3Cscript%3Ealert(1)%3C/script%3E");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->body.find("<script"), std::string::npos) << player->body;
}

// A client that trickles a header line now and then is cut at the time
// limit, clients over the cap are told so at once, and the others are
// served meanwhile.
TEST_F(WebPort, SlowClientsAreCutAndExtraOnesRefused)
{
    ASSERT_TRUE(server.Start({"--web-threads", "2", "--web-connections", "3", "--web-timeout", "2"}));
    std::vector<int> slow;
    for (int i = 0; i < 2; ++i) {
        int s = ConnectFrom(server.webPort);
        ASSERT_GE(s, 0);
        ASSERT_GT(send(s, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL), 0);
        slow.push_back(s);
    }
    usleep(300000);
    int queued = ConnectFrom(server.webPort);  // waits for a thread: the third place
    ASSERT_GE(queued, 0);
    usleep(200000);
    auto refused = Get("/api/stats");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);

    double start = SecondsNow();
    bool cut = false;
    while (!cut && SecondsNow() - start < 6) {
        usleep(250000);
        for (int s : slow)
            cut = send(s, "X-A: b\r\n", 8, MSG_NOSIGNAL) < 0 || cut;
    }
    EXPECT_TRUE(cut);
    EXPECT_LT(SecondsNow() - start, 4.0);
    for (int s : slow)
        close(s);
    close(queued);
    auto served = Get("/api/stats");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(server.Stop(), 0);
}

long ResidentKb(pid_t pid)
{
    std::string status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

// httplib keeps every header line it is sent; a client that never ends its
// headers is cut once it has sent more than a browser would, before the
// server's memory grows with it.
TEST_F(WebPort, EndlessHeadersAreCut)
{
    ASSERT_TRUE(server.Start({"--web-threads", "4"}));  // all held by the floods if they were not cut
    long startKb = ResidentKb(server.pid);
    std::vector<std::thread> floods;
    std::atomic<int> cut{0};
    for (int i = 0; i < 4; ++i)
        floods.emplace_back([&] {
            int s = ConnectFrom(server.webPort);
            std::string lines = "GET / HTTP/1.1\r\n";
            for (int k = 0; k < 100; ++k)
                lines += "X-Filler: " + std::string(80, 'f') + "\r\n";
            for (int k = 0; s >= 0 && k < 20000; ++k)  // 180 MB at most
                if (send(s, lines.data(), lines.size(), MSG_NOSIGNAL) < 0) {
                    ++cut;
                    break;
                }
            close(s);
        });
    double start = SecondsNow();
    for (std::thread& t : floods)
        t.join();
    EXPECT_EQ(cut, 4);
    EXPECT_LT(SecondsNow() - start, 5.0);
    EXPECT_LT(ResidentKb(server.pid) - startKb, 32 * 1024);
    auto res = Get("/api/stats");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(WebPort, LimitsRequestsPerAddress)
{
    ASSERT_TRUE(server.Start({"--web-rate", "0.01", "--web-burst", "3"}));
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        auto res = Get("/api/stats");
        ASSERT_TRUE(res);
        statuses.push_back(res->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
}

}  // namespace
