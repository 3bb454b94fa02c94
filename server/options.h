// Settings of the score server: ports, database, limits. Read from the
// command line, where --config FILE reads "name = value" lines at that point
// (a later setting wins over an earlier one).
#ifndef KV_SERVER_OPTIONS_H
#define KV_SERVER_OPTIONS_H

#include <string>

struct ServerOptions {
    std::string bindAddress = "127.0.0.1"; // both ports; 0.0.0.0 for every interface
    int scorePort = 4242;                  // the game's messages; 0 takes a free port
    int webPort = 8080;                    // the leaderboard pages; 0 takes a free port
    std::string database = "scores.db";

    // Score port.
    int scoreConnections = 256;    // open at once; more are closed at once
    int scoreTimeoutMs = 5000;     // the whole of one message, not each read
    double scoreRate = 1.0;        // messages per second per address, sustained
    int scoreBurst = 10;           // messages per address allowed at once

    // Web port.
    int webThreads = 8;            // requests served at once
    int webConnections = 64;       // open at once, queued ones included
    int webTimeoutMs = 10000;      // the whole of one connection
    double webRate = 20.0;         // requests per second per address, sustained
    int webBurst = 60;
};

enum OptionsResult { OPTIONS_OK, OPTIONS_HELP, OPTIONS_ERROR };

// Fills options from argv; on OPTIONS_ERROR, error says what is wrong.
OptionsResult ParseServerOptions(int argc, char** argv, ServerOptions* options, std::string* error);

// Applies one setting by its name (without the leading "--"); false with
// error set when the name is unknown or the value out of range.
bool SetServerOption(ServerOptions* options, const std::string& name, const std::string& value,
                     std::string* error);

// Reads "name = value" lines; '#' starts a comment line.
bool ReadServerConfig(const std::string& path, ServerOptions* options, std::string* error);

extern const char serverUsage[];

#endif
