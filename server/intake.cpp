/*
 * Receives score messages on a nonblocking listener inside one poll loop. Each accepted connection
 * becomes an Incoming buffer that collects bytes until the sender closes. It is then unscrambled,
 * parsed and queued in pending, or dropped with a reason. Every round reads the ready connections,
 * accepts new ones, closes the listener once a stop byte arrives, sweeps out finished or overdue
 * connections and hands the pending batch to the store in one call. IntakeState carries the open
 * connections, the batch and the accept pause between the helpers. Tallies go into the atomic
 * IntakeCounts, which main.cpp also passes to StartWeb.
 */
#include "server/intake.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "net/score_message.h"
#include "server/limits.h"
#include "server/store.h"

enum {
    ACCEPTS_PER_ROUND = 64,    // so that a flood of connections cannot starve the reads
    PENDING_MAX = 10000,       // scores kept for a retry while the database refuses them
    ACCEPT_PAUSE_MS = 100,     // out of descriptors: let some close first
    // The game connects, sends and closes without waiting for us, so while
    // this thread is busy finished connections pile up in the queue. A full
    // queue drops connection requests, and each costs its sender a second.
    LISTEN_BACKLOG = 4096,
};

// One connection being read. An fd of -1 marks it finished, whether completed or dropped, and
// Sweep then frees it. deadline is an absolute MonotonicMs value set at accept. length is the
// number of bytes in wire so far.
struct Incoming {
    int fd;
    char peer[INET_ADDRSTRLEN];
    long long deadline;
    int length;
    unsigned char wire[SCORE_WIRE_MAX + 1];  // one byte past the longest tells an over-long one
};

// acceptPausedUntil is a MonotonicMs time before which accepting stops. Its starting value of 0
// lets accepting begin at once.
struct IntakeState {
    const ServerOptions* options;
    sqlite3* db;
    IntakeCounts* counts;
    RateLimiter* limiter;
    std::vector<Incoming*> open;
    std::vector<NewScore> pending;
    long long acceptPausedUntil;
};

int OpenScoreListener(const ServerOptions& options, int* port, std::string* error)
{
    struct sockaddr_in at;
    memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)options.scorePort);
    // inet_pton accepts only a numeric IPv4 address, so a host name such as localhost is rejected
    // here.
    if (inet_pton(AF_INET, options.bindAddress.c_str(), &at.sin_addr) != 1) {
        *error = "bad bind address " + options.bindAddress;
        return -1;
    }
    // The listener is nonblocking, so accept4 in AcceptOne returns EAGAIN on an empty queue
    // instead of waiting.
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int on = 1;
    // The calls short-circuit, so errno in the message comes from the first one that failed.
    // SO_REUSEADDR lets a restarted server bind the port while earlier connections linger in
    // TIME_WAIT.
    if (s < 0 || setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(s, (struct sockaddr*)&at, sizeof at) != 0 || listen(s, LISTEN_BACKLOG) != 0) {
        *error = "cannot listen on " + options.bindAddress + ":" +
                 std::to_string(options.scorePort) + ": " + strerror(errno);
        if (s >= 0)
            close(s);
        return -1;
    }
    socklen_t len = sizeof at;
    // Reads back the port the kernel chose when scorePort is 0.
    getsockname(s, (struct sockaddr*)&at, &len);
    *port = ntohs(at.sin_port);
    return s;
}

// Counts the drop, logs it and closes the socket, but leaves the Incoming in open with fd -1.
// Sweep deletes it later, so callers that still hold the pointer, or that index open, stay valid.
static void Drop(IntakeState* st, Incoming* in, const char* reason, std::atomic<long long>* counter)
{
    ++*counter;
    fprintf(stderr, "kravelon-server: %s: dropped: %s\n", in->peer, reason);
    close(in->fd);
    in->fd = -1;
}

static void AcceptOne(IntakeState* st, int listener, long long now)
{
    struct sockaddr_in from;
    socklen_t len = sizeof from;
    // The new socket is made nonblocking as well, so the recv calls in ReadSome never wait.
    int fd = accept4(listener, (struct sockaddr*)&from, &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        // Resource shortages pause accepting for ACCEPT_PAUSE_MS. Any other failure, including
        // EAGAIN on an empty queue, just ends this call without a pause.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            fprintf(stderr, "kravelon-server: accept: %s\n", strerror(errno));
            st->acceptPausedUntil = now + ACCEPT_PAUSE_MS;
        }
        return;
    }
    char peer[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, peer, sizeof peer);
    const char* refusal = nullptr;
    // The connection cap is checked before the rate limiter, so a refusal for being busy spends
    // none of the address's tokens.
    if ((int)st->open.size() >= st->options->scoreConnections) {
        refusal = "too many connections";
        ++st->counts->busy;
    } else if (!st->limiter->Allow(ntohl(from.sin_addr.s_addr), now)) {
        refusal = "too many messages from this address";
        ++st->counts->limited;
    }
    if (refusal) {
        fprintf(stderr, "kravelon-server: %s: refused: %s\n", peer, refusal);
        close(fd);
        return;
    }
    Incoming* in = new Incoming;
    in->fd = fd;
    memcpy(in->peer, peer, sizeof peer);
    // The deadline covers the whole message from accept onwards, not each read.
    in->deadline = now + st->options->scoreTimeoutMs;
    in->length = 0;
    st->open.push_back(in);
}

static void AcceptSome(IntakeState* st, int listener, long long now)
{
    for (int i = 0; i < ACCEPTS_PER_ROUND && now >= st->acceptPausedUntil; ++i) {
        size_t before = st->open.size();
        long long refusedBefore = st->counts->busy + st->counts->limited;
        AcceptOne(st, listener, now);
        // Progress means either a new open entry or a counted refusal. A refusal keeps the loop
        // going. An empty queue, or a pause set during this call, ends it.
        if (st->open.size() == before && st->counts->busy + st->counts->limited == refusedBefore)
            break;  // nothing more waiting, or out of descriptors
    }
}

// The whole message is in: check it and keep the score for the next commit.
static void Complete(IntakeState* st, Incoming* in)
{
    char line[SCORE_MESSAGE_SIZE];
    // A negative result means the wire bytes have a bad length or checksum.
    if (UnscrambleMessage(in->wire, in->length, line) < 0) {
        char reason[64];
        snprintf(reason, sizeof reason, "bad length or sum (%d bytes)", in->length);
        Drop(st, in, reason, &st->counts->malformed);
        return;
    }
    ScoreRecord record;
    // ParseScoreMessage gives a reason string on failure and null on success.
    if (const char* reason = ParseScoreMessage(line, &record)) {
        Drop(st, in, reason, &st->counts->malformed);
        return;
    }
    // The received stamp is taken when the message completes, not when it was accepted. The name
    // is converted from Latin-1 to UTF-8 before it is stored.
    st->pending.push_back(NewScore{record.machineId, Latin1ToUtf8(record.name), record.difficulty,
                                   record.score, UtcStamp(time(nullptr)), in->peer});
    // Success also leaves fd -1, so Sweep frees the entry. The sender never gets a reply.
    close(in->fd);
    in->fd = -1;
}

static void ReadSome(IntakeState* st, Incoming* in)
{
    for (;;) {
        // At most one byte beyond SCORE_WIRE_MAX is ever asked for, so the requested size never
        // reaches 0, and an over-long message shows up as length > SCORE_WIRE_MAX.
        ssize_t got = recv(in->fd, in->wire + in->length, (size_t)(SCORE_WIRE_MAX + 1 - in->length), 0);
        // A zero return means the sender closed the connection, so whatever has arrived is the
        // whole message.
        if (got == 0) {
            Complete(st, in);
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // EAGAIN means nothing more has arrived yet. The connection stays open for a later
            // poll round.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                Drop(st, in, strerror(errno), &st->counts->failed);
            return;
        }
        in->length += (int)got;
        if (in->length > SCORE_WIRE_MAX) {
            Drop(st, in, "message too long", &st->counts->tooLong);
            return;
        }
    }
}

// Stores the whole batch in one StoreScores call. On failure the scores stay pending and WaitMs
// retries within a second. Once a failure leaves more than PENDING_MAX waiting, the entire batch
// is counted as failed and discarded, not just the excess.
static void Commit(IntakeState* st)
{
    if (st->pending.empty())
        return;
    std::string error;
    if (!StoreScores(st->db, st->pending, &error)) {
        fprintf(stderr, "kravelon-server: %s (%zu scores wait)\n", error.c_str(), st->pending.size());
        if (st->pending.size() > PENDING_MAX) {
            st->counts->failed += (long long)st->pending.size();
            fprintf(stderr, "kravelon-server: %zu scores lost\n", st->pending.size());
            st->pending.clear();
        }
        return;
    }
    for (const NewScore& s : st->pending)
        fprintf(stderr, "kravelon-server: %s: stored %s %u \"%s\"\n", s.peer.c_str(),
                s.difficulty.c_str(), (unsigned)s.score, s.name.c_str());
    st->counts->stored += (long long)st->pending.size();
    st->pending.clear();
}

// The poll wait: until the nearest deadline, and soon again while scores
// wait for a retry.
static int WaitMs(const IntakeState& st, long long now)
{
    // For example: nothing pending, a pause ending 40 ms from now, and one connection due in 3000
    // ms gives a wait of 40. A connection already past its deadline gives 0. Nothing at all gives
    // -1, which makes poll wait with no timeout.
    long long wait = st.pending.empty() ? -1 : 1000;
    if (now < st.acceptPausedUntil)
        wait = st.acceptPausedUntil - now;
    for (const Incoming* in : st.open) {
        long long left = in->deadline > now ? in->deadline - now : 0;
        if (wait < 0 || left < wait)
            wait = left;
    }
    return (int)wait;
}

// Compacts open in place and keeps its order. Overdue connections that are still open are dropped
// first, then every entry with a closed fd is deleted.
static void Sweep(IntakeState* st, long long now)
{
    size_t kept = 0;
    for (Incoming* in : st->open) {
        if (in->fd >= 0 && now >= in->deadline)
            Drop(st, in, "timed out", &st->counts->timedOut);
        if (in->fd >= 0)
            st->open[kept++] = in;
        else
            delete in;
    }
    st->open.resize(kept);
}

void RunIntake(int listener, int stopFd, const ServerOptions& options, sqlite3* db,
               IntakeCounts* counts)
{
    RateLimiter limiter(options.scoreRate, options.scoreBurst);
    IntakeState st{&options, db, counts, &limiter, {}, {}, 0};
    std::vector<struct pollfd> fds;
    // After a stop, the loop keeps running while connections are still arriving or scores are
    // still waiting.
    while (listener >= 0 || !st.open.empty() || !st.pending.empty()) {
        long long now = MonotonicMs();
        fds.clear();
        // Slot 0 is the stop pipe, slot 1 the listener, then one slot per open connection in the
        // order of open. poll ignores a negative fd, so the stop pipe, which stays readable, is no
        // longer watched once the listener has closed.
        fds.push_back({listener >= 0 ? stopFd : -1, POLLIN, 0});
        // The listener is left out during an accept pause, so queued connections do not wake poll
        // early.
        fds.push_back({listener >= 0 && now >= st.acceptPausedUntil ? listener : -1, POLLIN, 0});
        for (const Incoming* in : st.open)
            fds.push_back({in->fd, POLLIN, 0});
        // EINTR, for example from the stop signal, is not treated as an error. The loop goes
        // round, and the next poll sees the byte in the pipe.
        if (poll(fds.data(), fds.size(), WaitMs(st, now)) < 0 && errno != EINTR) {
            fprintf(stderr, "kravelon-server: poll: %s\n", strerror(errno));
            break;
        }
        // The clock is read again after poll, so deadlines and rate limits use the time of waking.
        now = MonotonicMs();
        // Reads come before accepts because fds[i + 2] matches open[i] only for connections that
        // existed when poll was called, and AcceptSome appends to open.
        for (size_t i = 0; i < st.open.size(); ++i)
            if (fds[i + 2].revents)
                ReadSome(&st, st.open[i]);
        if (fds[1].revents)
            AcceptSome(&st, listener, now);
        if (fds[0].revents) {
            // Stop taking new messages; those under way get their time.
            close(listener);
            listener = -1;
        }
        // Sweep runs before Commit, so a message completed in this round is already in pending
        // when the batch is stored.
        Sweep(&st, now);
        Commit(&st);
        if (listener < 0 && st.open.empty() && !st.pending.empty()) {
            // Stopping, and the database still refuses them.
            st.counts->failed += (long long)st.pending.size();
            fprintf(stderr, "kravelon-server: %zu scores lost\n", st.pending.size());
            break;
        }
    }
    // A time past every deadline makes Sweep drop and free any connection still open, counting it
    // as timed out. This only has work to do after a poll failure, since the loop otherwise ends
    // with open empty.
    Sweep(&st, MonotonicMs() + options.scoreTimeoutMs);
    // The listener is still open here only when a poll failure broke the loop.
    if (listener >= 0)
        close(listener);
}
