// TCP client sockets for the score submission: the handful of Winsock
// services the score client needs, on BSD sockets. Addresses are IPv4 in
// network byte order, as inet_addr gives them.
#ifndef KV_PLATFORM_NET_SOCKET_H
#define KV_PLATFORM_NET_SOCKET_H

#include <stdint.h>

typedef int NetSocket;

enum {
    NET_INVALID_SOCKET = -1,
    NET_ADDRESS_NONE = -1,  // as a uint32_t: 0xFFFFFFFF, inet_addr's "no address"
};

// Socket library start and stop. BSD sockets need neither, but the score
// client keeps the Winsock pairing so both platforms follow one sequence.
int NetStartup();
void NetCleanup();

// Dotted IPv4 text to an address; 0xFFFFFFFF when the text is not numeric.
uint32_t NetParseAddress(const char* text);

// First IPv4 address of a host name through the system resolver;
// 0xFFFFFFFF when the name does not resolve.
uint32_t NetLookupHost(const char* name);

// NetLookupHost bounded to timeoutMs milliseconds: a resolver that does not
// answer gives 0xFFFFFFFF after that time. The look-up itself goes on in the
// background and its answer is dropped.
uint32_t NetLookupHostWithin(const char* name, int timeoutMs);

// Tests stand a slow resolver in for the system's; null restores it.
typedef uint32_t (*NetResolver)(const char* name);
void SetNetResolver(NetResolver resolver);

NetSocket NetOpenTcp();

// Connects within timeoutMs milliseconds (a closed port fails at once, an
// unreachable host after the timeout instead of the system's minutes-long
// one). The socket is left blocking. 1 on success, 0 on failure.
int NetConnect(NetSocket s, uint32_t address, int port, int timeoutMs);

int NetSetNoDelay(NetSocket s);

// Bounds every later send on the socket to timeoutMs milliseconds.
int NetSetSendTimeout(NetSocket s, int timeoutMs);

// One send call. A peer that has closed the connection gives -1, never a
// SIGPIPE that would end the program. Returns the bytes accepted or -1.
int NetSend(NetSocket s, const void* bytes, int length);

void NetClose(NetSocket s);

#endif
