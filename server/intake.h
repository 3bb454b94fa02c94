// The score port: the game's messages, one per connection, read without
// blocking so that slow senders never hold up the others. A message is the
// scrambled line and its sum, then the end of the stream; the server never
// answers. Messages that are well formed are stored, the rest counted and
// logged.
#ifndef KV_SERVER_INTAKE_H
#define KV_SERVER_INTAKE_H

#include <atomic>
#include <string>

#include "server/options.h"

struct sqlite3;

// What the score port has seen since start.
struct IntakeCounts {
    std::atomic<long long> stored{0};
    std::atomic<long long> malformed{0};  // bad length, sum, fields or tags
    std::atomic<long long> tooLong{0};
    std::atomic<long long> timedOut{0};
    std::atomic<long long> busy{0};       // refused: too many open at once
    std::atomic<long long> limited{0};    // refused: too many from one address
    std::atomic<long long> failed{0};     // read errors, and scores the database refused
};

// Binds the score port; the socket, or -1 with error set. port receives the
// port in use (the one chosen when options ask for 0).
int OpenScoreListener(const ServerOptions& options, int* port, std::string* error);

// Serves the listener until stopFd becomes readable, then stops accepting,
// lets the messages already arriving finish (within their time limit),
// stores them and returns. Closes the listener.
void RunIntake(int listener, int stopFd, const ServerOptions& options, sqlite3* db,
               IntakeCounts* counts);

#endif
