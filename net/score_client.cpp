/*
 * Sends one score line to the score server. The line is formatted and checked first; then the
 * socket library is started, a connection is tried to the host name and then to the numeric
 * address, the scrambled line is sent, and everything is closed again. scoreServer holds the
 * target. netConnection holds the socket and the started and connected flags that StartNetwork,
 * ConnectToServer and CloseConnection keep in step. Each look-up and connection is bounded by
 * connectTimeoutMs.
 */
#include "net/score_client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "net/score_message.h"
#include "platform/machine_info.h"

#ifndef KV_SCORE_HOST
#define KV_SCORE_HOST "localhost"
#endif
#ifndef KV_SCORE_ADDR
#define KV_SCORE_ADDR "127.0.0.1"
#endif
#ifndef KV_SCORE_PORT
#define KV_SCORE_PORT 4242
#endif

// A few seconds per address: long enough for a distant server, short enough
// that the high-score screen does not look hung.
enum { SCORE_CONNECT_TIMEOUT_MS = 3000, SCORE_SEND_TIMEOUT_MS = 3000 };

ScoreServer scoreServer = {KV_SCORE_HOST, KV_SCORE_ADDR, KV_SCORE_PORT, SCORE_CONNECT_TIMEOUT_MS};
NetConnection netConnection = {NET_INVALID_SOCKET, 0, 0};

void SetScoreServer(const char* host, int port)
{
    // The length check means a host that would be cut is ignored, as is a null or empty one, and
    // the built-in addresses stay.
    if (host && *host && strlen(host) < sizeof scoreServer.hostName) {
        snprintf(scoreServer.hostName, sizeof scoreServer.hostName, "%s", host);
        // The same host goes into both, so the fallback attempt tries the player's server again
        // rather than the built-in address.
        snprintf(scoreServer.numericAddress, sizeof scoreServer.numericAddress, "%s", host);
    }
    // Out-of-range ports, including 0 and negatives, keep the current port.
    if (port > 0 && port <= 65535)
        scoreServer.port = port;
}

uint32_t ComposeMachineId(uint32_t serial, uint32_t driveMask, const char* computerName)
{
    uint32_t nameSum = 0;
    for (const unsigned char* p = (const unsigned char*)computerName; p && *p; ++p)
        nameSum += *p;
    // Example: serial 0x12345678 keeps 0x45678, drive mask 0xC becomes 0xC0 << 16 = 0xC00000, and
    // name "AB" sums to 131, whose bits 8..14 are 0; the result is 0x00C45678.
    return ((driveMask & 0xF) * 16 + (nameSum & 0x7F00)) * 65536 + (serial & 0xFFFFF);
}

uint32_t MachineId()
{
    char name[1024];
    ComputerName(name, sizeof name);
    return ComposeMachineId(VolumeSerialNumber(), LogicalDriveMask(), name);
}

int StartNetwork()
{
    // Recorded so that StopNetwork cleans up only a library that actually started.
    netConnection.started = NetStartup();
    return netConnection.started;
}

void StopNetwork()
{
    if (netConnection.started)
        NetCleanup();
    // Cleared so that a second StopNetwork does nothing.
    netConnection.started = 0;
}

// Numeric text first, then the resolver, as inet_addr and gethostbyname do.
// The look-up gets the same bound as a connection: a resolver that does not
// answer would otherwise hold the high-score screen for many seconds.
static uint32_t ResolveServerAddress(const char* text)
{
    uint32_t address = NetParseAddress(text);
    // NET_ADDRESS_NONE from the parser means the text is not a numeric address, so only then is
    // the resolver asked.
    if (address == (uint32_t)NET_ADDRESS_NONE)
        address = NetLookupHostWithin(text, scoreServer.connectTimeoutMs);
    return address;
}

static NetSocket ConnectOnce(const char* addressText)
{
    uint32_t address = ResolveServerAddress(addressText);
    if (address == (uint32_t)NET_ADDRESS_NONE)
        return NET_INVALID_SOCKET;
    NetSocket s = NetOpenTcp();
    if (s == NET_INVALID_SOCKET)
        return NET_INVALID_SOCKET;
    if (!NetConnect(s, address, scoreServer.port, scoreServer.connectTimeoutMs)) {
        // The socket is closed on a failed connect, so a failed attempt leaves nothing open.
        NetClose(s);
        return NET_INVALID_SOCKET;
    }
    NetSetNoDelay(s);
    // The line fits the socket buffer, but a server that stops reading must
    // not hold the screen either.
    NetSetSendTimeout(s, SCORE_SEND_TIMEOUT_MS);
    return s;
}

int ConnectToServer(const char* hostName, const char* numericAddress)
{
    // Any earlier socket is closed first, so a repeated call never leaves the previous one open.
    CloseConnection();
    NetSocket s = ConnectOnce(hostName);
    if (s == NET_INVALID_SOCKET)
        s = ConnectOnce(numericAddress);
    netConnection.socket = s;
    netConnection.connected = s != NET_INVALID_SOCKET;
    return netConnection.connected;
}

int SendAll(const void* bytes, int length)
{
    const unsigned char* at = (const unsigned char*)bytes;
    int total = 0;
    // NetSend may take fewer bytes than offered, so the loop resends the rest; a zero or negative
    // result stops it, and a total below length tells the caller the line did not all go out.
    while (total < length) {
        int sent = NetSend(netConnection.socket, at + total, length - total);
        if (sent <= 0)
            break;
        total += sent;
    }
    return total;
}

void CloseConnection()
{
    NetClose(netConnection.socket);
    netConnection.socket = NET_INVALID_SOCKET;
    netConnection.connected = 0;
}

bool SendScoreMessage(const char* name, const char* word, uint32_t score)
{
    char message[SCORE_MESSAGE_SIZE];
    // Formatting comes before any network work, so an invalid name or word returns false without
    // touching a socket.
    int n = FormatScoreMessage(message, sizeof message, MachineId(), name, word, score);
    if (n < 0)
        return false;
    if (!StartNetwork())
        return false;
    if (!ConnectToServer(scoreServer.hostName, scoreServer.numericAddress)) {
        StopNetwork();
        return false;
    }
    unsigned char* wire = ScrambleMessage(message, n);
    // n + 4 covers the scrambled bytes and the checksum; the zero byte at n + 4 is not sent. A
    // null wire counts as 0 sent, which gives false.
    int sent = wire ? SendAll(wire, n + 4) : 0;
    free(wire);
    // Closed and stopped whether or not the send succeeded.
    CloseConnection();
    StopNetwork();
    return sent == n + 4;
}
