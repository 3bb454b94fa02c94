#include "server/web.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/limits.h"
#include "server/pages.h"
#include "server/store.h"

enum {
    // A browser's requests with their headers come to a few kilobytes; the
    // longest httplib takes is 8 kB of address and 8 kB a header line, and
    // it keeps a connection for at most 5 requests.
    CONNECTION_BYTES_MAX = 128 * 1024,
    WATCH_MS = 50,  // how much past the limit a fast sender gets in
};

// httplib hands its task queue a closure, never the socket. The queue below
// finds the socket itself: the connected socket on the web port that is not
// yet watched. The accepting thread is the only one that adds such sockets,
// and each is watched (through a duplicate, which keeps its number and
// inode from being reused) before the next is accepted.
static int FindNewConnection(int port, const std::set<ino_t>& watched, ino_t* inode)
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int found = -1;
    while (struct dirent* entry = readdir(dir)) {
        int fd = atoi(entry->d_name);
        struct stat st;
        struct sockaddr_in at;
        socklen_t len = sizeof at;
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == dirfd(dir) ||
            fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) || watched.count(st.st_ino) ||
            getsockname(fd, (struct sockaddr*)&at, &len) != 0 || at.sin_family != AF_INET ||
            ntohs(at.sin_port) != port || (len = sizeof at, getpeername(fd, (struct sockaddr*)&at, &len)) != 0)
            continue;
        found = fd;
        *inode = st.st_ino;
        break;
    }
    closedir(dir);
    return found;
}

// Serves connections on a fixed number of threads, holds at most capacity
// of them (served or waiting; more are answered 503 at once: httplib's own
// pool queues without bound), and cuts any connection open longer than the
// time limit however slowly it trickles, or that has sent more than any
// browser would. httplib's time-outs are per read and it takes any number
// of header lines: a client sending one now and then would hold a thread
// for ever, and one sending them fast would fill the memory.
class BoundedQueue : public httplib::TaskQueue {
public:
    BoundedQueue(int threads, int capacity, int port, int limitMs)
        : capacity(capacity), port(port), limitMs(limitMs)
    {
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([this] { Work(); });
        watchdog = std::thread([this] { Watch(); });
    }
    void enqueue(std::function<void()> fn) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        ino_t inode = 0;
        int fd = FindNewConnection(port, watchedInodes, &inode);
        if ((int)(jobs.size() + active) >= capacity && fd >= 0) {
            lock.unlock();
            Refuse(fd);
            fn();  // reads the end of the stream at once and closes
            return;
        }
        int copy = fd >= 0 ? dup(fd) : -1;
        if (copy >= 0) {
            watchedInodes.insert(inode);
            watched[copy] = {inode, MonotonicMs() + limitMs};
        }
        jobs.push_back([this, fn, copy] {
            fn();
            Forget(copy);
        });
        ready.notify_one();
    }
    void shutdown() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        ready.notify_all();
        for (std::thread& t : workers)
            t.join();
        tick.notify_all();
        watchdog.join();
    }

private:
    struct Watched {
        ino_t inode;
        long long deadline;
    };

    static void Refuse(int fd)
    {
        static const char busy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
            "Content-Length: 5\r\nRetry-After: 5\r\nConnection: close\r\n\r\nbusy\n";
        send(fd, busy, sizeof busy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_RDWR);
    }

    // Wakes httplib's read with the end of the stream, and makes the last
    // close a reset: a graceful close would leave the sender blocked on our
    // full window for a minute, and the socket lingering that long.
    static void Cut(int fd)
    {
        struct linger abort = {1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::shutdown(fd, SHUT_RDWR);
    }

    void Forget(int copy)
    {
        if (copy < 0)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        watchedInodes.erase(watched[copy].inode);
        watched.erase(copy);
        close(copy);
    }

    void Work()
    {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ready.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    return;
                fn = std::move(jobs.front());
                jobs.pop_front();
                ++active;
            }
            fn();
            std::lock_guard<std::mutex> lock(mutex);
            --active;
        }
    }

    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping || active > 0 || !jobs.empty()) {
            tick.wait_for(lock, std::chrono::milliseconds(WATCH_MS));
            long long now = MonotonicMs();
            for (auto& entry : watched)
                if (now >= entry.second.deadline || BytesReceived(entry.first) > CONNECTION_BYTES_MAX)
                    Cut(entry.first);
        }
    }

    std::mutex mutex;
    std::condition_variable ready;  // the workers'
    std::condition_variable tick;   // the watchdog's: a job must never wake it instead of a worker
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> workers;
    std::thread watchdog;
    std::map<int, Watched> watched;  // by the duplicate's number
    std::set<ino_t> watchedInodes;
    size_t active = 0;
    int capacity, port, limitMs;
    bool stopping = false;
};

struct WebSide {
    httplib::Server* server;
    std::thread thread;
    sqlite3* db;
    std::mutex dbMutex;  // one query at a time on the connection
    RateLimiter* limiter;
    const IntakeCounts* counts;
};

static bool IsDifficulty(const std::string& word)
{
    return word == "EASY" || word == "NORMAL" || word == "HARD";
}

// The query value key as a number in [min, max]; fallback when absent.
static bool NumberParam(const httplib::Request& req, const char* key, long min, long max,
                        long fallback, long* value)
{
    *value = fallback;
    if (!req.has_param(key))
        return true;
    std::string text = req.get_param_value(key);
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || text.size() > 10 || *end || v < min || v > max)
        return false;
    *value = v;
    return true;
}

static void Html(httplib::Response& res, int status, const std::string& body)
{
    res.status = status;
    res.set_content(body, "text/html; charset=utf-8");
}

static void Json(httplib::Response& res, int status, const std::string& body)
{
    res.status = status;
    res.set_content(body, "application/json; charset=utf-8");
}

static void JsonError(httplib::Response& res, int status, const std::string& why)
{
    Json(res, status, "{\"error\":\"" + EscapeJson(why) + "\"}\n");
}

enum { NAME_QUERY_MAX = 256 };

static void ServeLeaderboard(WebSide* web, const httplib::Request& req, httplib::Response& res)
{
    std::string difficulty = req.has_param("difficulty") ? req.get_param_value("difficulty") : "EASY";
    long page = 1;
    if (!IsDifficulty(difficulty))
        return Html(res, 404, MessagePage("No such leaderboard", "The difficulties are EASY, NORMAL and HARD."));
    if (!NumberParam(req, "page", 1, 1000000, 1, &page))
        return Html(res, 400, MessagePage("Bad page number", req.get_param_value("page")));
    std::vector<StoredScore> rows;
    long long total = 0;
    std::lock_guard<std::mutex> lock(web->dbMutex);
    if (!QueryLeaderboard(web->db, difficulty, PAGE_SIZE, (int)((page - 1) * PAGE_SIZE), &rows, &total))
        return Html(res, 500, MessagePage("Database error", "Please try again later."));
    Html(res, 200, LeaderboardPage(difficulty, rows, total, (int)page));
}

static void ServePlayer(WebSide* web, const httplib::Request& req, httplib::Response& res)
{
    std::string name = req.get_param_value("name");
    long page = 1;
    if (name.empty() || name.size() > NAME_QUERY_MAX)
        return Html(res, 400, MessagePage("Bad name", "Give a name of 1 to 256 bytes."));
    if (!NumberParam(req, "page", 1, 1000000, 1, &page))
        return Html(res, 400, MessagePage("Bad page number", req.get_param_value("page")));
    std::vector<StoredScore> rows;
    long long total = 0;
    std::lock_guard<std::mutex> lock(web->dbMutex);
    if (!QueryPlayer(web->db, name, PAGE_SIZE, (int)((page - 1) * PAGE_SIZE), &rows, &total))
        return Html(res, 500, MessagePage("Database error", "Please try again later."));
    Html(res, 200, PlayerPage(name, rows, total, (int)page));
}

// /api/scores?difficulty=&limit=&offset= and /api/player?name=&limit=&offset=
static void ServeScoresJson(WebSide* web, const httplib::Request& req, httplib::Response& res,
                            bool byPlayer)
{
    std::string key = byPlayer ? "name" : "difficulty";
    std::string value = req.has_param(key.c_str()) ? req.get_param_value(key.c_str()) : "";
    if (!byPlayer && !IsDifficulty(value))
        return JsonError(res, 400, "difficulty must be EASY, NORMAL or HARD");
    if (byPlayer && (value.empty() || value.size() > NAME_QUERY_MAX))
        return JsonError(res, 400, "name must be 1 to 256 bytes");
    long limit = 0, offset = 0;
    if (!NumberParam(req, "limit", 1, PAGE_SIZE, PAGE_SIZE, &limit) ||
        !NumberParam(req, "offset", 0, 1000000000L, 0, &offset))
        return JsonError(res, 400, "limit must be 1 to 100, offset 0 or more");
    std::vector<StoredScore> rows;
    long long total = 0;
    std::lock_guard<std::mutex> lock(web->dbMutex);
    bool ok = byPlayer ? QueryPlayer(web->db, value, (int)limit, (int)offset, &rows, &total)
                       : QueryLeaderboard(web->db, value, (int)limit, (int)offset, &rows, &total);
    if (!ok)
        return JsonError(res, 500, "database error");
    Json(res, 200, ScoresJson(key, value, rows, total, (int)limit, (int)offset));
}

static void ServeStats(WebSide* web, httplib::Response& res)
{
    const IntakeCounts& c = *web->counts;
    Json(res, 200,
         "{\"stored\":" + std::to_string(c.stored) + ",\"malformed\":" + std::to_string(c.malformed) +
             ",\"too_long\":" + std::to_string(c.tooLong) + ",\"timed_out\":" +
             std::to_string(c.timedOut) + ",\"busy\":" + std::to_string(c.busy) +
             ",\"limited\":" + std::to_string(c.limited) + ",\"failed\":" + std::to_string(c.failed) +
             "}\n");
}

static httplib::Server::HandlerResponse Admit(WebSide* web, const httplib::Request& req,
                                              httplib::Response& res)
{
    struct in_addr addr;
    uint32_t key = inet_pton(AF_INET, req.remote_addr.c_str(), &addr) == 1 ? ntohl(addr.s_addr) : 0;
    if (web->limiter->Allow(key, MonotonicMs()))
        return httplib::Server::HandlerResponse::Unhandled;
    res.status = 429;
    res.set_header("Retry-After", "1");
    res.set_header("Connection", "close");
    res.set_content("too many requests\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
}

static void Route(WebSide* web)
{
    httplib::Server& s = *web->server;
    s.set_pre_routing_handler([web](const httplib::Request& req, httplib::Response& res) {
        return Admit(web, req, res);
    });
    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/leaderboard?difficulty=EASY");
    });
    s.Get("/leaderboard", [web](const httplib::Request& req, httplib::Response& res) {
        ServeLeaderboard(web, req, res);
    });
    s.Get("/player", [web](const httplib::Request& req, httplib::Response& res) {
        ServePlayer(web, req, res);
    });
    s.Get("/api/scores", [web](const httplib::Request& req, httplib::Response& res) {
        ServeScoresJson(web, req, res, false);
    });
    s.Get("/api/player", [web](const httplib::Request& req, httplib::Response& res) {
        ServeScoresJson(web, req, res, true);
    });
    s.Get("/api/stats", [web](const httplib::Request&, httplib::Response& res) { ServeStats(web, res); });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            Html(res, res.status, MessagePage("Error " + std::to_string(res.status), "Nothing here."));
    });
}

static void Configure(WebSide* web, const ServerOptions& options, int port)
{
    httplib::Server& s = *web->server;
    int threads = options.webThreads, capacity = options.webConnections;
    int limitMs = options.webTimeoutMs;
    s.new_task_queue = [threads, capacity, port, limitMs] {
        return new BoundedQueue(threads, capacity, port, limitMs);
    };
    time_t timeout = (options.webTimeoutMs + 999) / 1000;
    s.set_read_timeout(timeout);
    s.set_write_timeout(timeout);
    s.set_keep_alive_timeout(timeout < 5 ? timeout : 5);
    s.set_payload_max_length(4096);  // every page is a GET: no body is needed
    // No script at all, styles only inline: a name that slipped past the
    // escapes still could not run anything.
    s.set_default_headers({{"Content-Security-Policy",
                            "default-src 'none'; style-src 'unsafe-inline'; form-action 'none'"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Cache-Control", "no-cache"}});
    Route(web);
}

WebSide* StartWeb(const ServerOptions& options, const IntakeCounts* counts, int* port,
                  std::string* error)
{
    WebSide* web = new WebSide;
    web->counts = counts;
    web->db = OpenScoreStore(options.database, error);
    web->limiter = new RateLimiter(options.webRate, options.webBurst);
    web->server = new httplib::Server;
    if (!web->db) {
        StopWeb(web);
        return nullptr;
    }
    *port = options.webPort == 0 ? web->server->bind_to_any_port(options.bindAddress)
                                 : (web->server->bind_to_port(options.bindAddress, options.webPort)
                                        ? options.webPort
                                        : -1);
    if (*port <= 0) {
        *error = "cannot listen on " + options.bindAddress + ":" + std::to_string(options.webPort);
        StopWeb(web);
        return nullptr;
    }
    Configure(web, options, *port);
    web->thread = std::thread([web] { web->server->listen_after_bind(); });
    return web;
}

void StopWeb(WebSide* web)
{
    if (!web)
        return;
    if (web->thread.joinable()) {
        // stop() only takes effect once the loop runs; a stop that comes
        // before it would be lost.
        for (int i = 0; i < 500 && !web->server->is_running(); ++i)
            usleep(10000);
        web->server->stop();
        web->thread.join();
    }
    delete web->server;
    delete web->limiter;
    CloseScoreStore(web->db);
    delete web;
}
