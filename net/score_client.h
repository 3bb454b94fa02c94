// Sends a new high score to the score server: one scrambled line over TCP,
// no reply read, nothing retried. Runs on the game's thread and blocks it for
// at most two bounded look-ups and two bounded connection attempts.
#ifndef KV_NET_SCORE_CLIENT_H
#define KV_NET_SCORE_CLIENT_H

#include <stdint.h>

#include "platform/net_socket.h"

// Where scores go. Set at build time (KV_SCORE_HOST, KV_SCORE_ADDR,
// KV_SCORE_PORT); tests point it at their own server.
struct ScoreServer {
    char hostName[1024];     // tried first
    char numericAddress[1024]; // dotted IPv4, tried when the host name fails
    int port;
    int connectTimeoutMs;    // per connection attempt
};

struct NetConnection {
    NetSocket socket;  // NET_INVALID_SOCKET when closed
    int started;       // the socket library was started
    int connected;     // the last ConnectToServer succeeded
};

extern ScoreServer scoreServer;

// The player's choice of server from the settings: a non-empty host replaces
// both addresses (a player who names a server means that one, not a fallback
// to this machine); a port of 1..65535 replaces the port. Other values keep
// the built-in server.
void SetScoreServer(const char* host, int port);
extern NetConnection netConnection;

// True when every byte of the score line went out. name is 8-bit text (the
// low byte of each UTF-16 unit), word is "EASY", "NORMAL" or "HARD"; a name
// or word the line cannot carry sends nothing and gives false.
bool SendScoreMessage(const char* name, const char* word, uint32_t score);

// Identifies the machine without naming it: bits 0..19 from the root volume
// serial, 20..23 from the drive mask, 24..30 from bits 8..14 of the byte sum
// of the computer name; bit 31 is always 0.
uint32_t MachineId();
uint32_t ComposeMachineId(uint32_t serial, uint32_t driveMask, const char* computerName);

int StartNetwork();
void StopNetwork();

// Tries hostName, then numericAddress (each either a name or dotted text) on
// scoreServer.port; records and returns the connected flag.
int ConnectToServer(const char* hostName, const char* numericAddress);

// Sends until all length bytes are out or a send fails; the total accepted.
int SendAll(const void* bytes, int length);

// Safe to call when nothing is open, and twice.
void CloseConnection();

#endif
