/*
 * Gives BSD TCP client calls the Net* names: address parsing and look-up, a look-up bounded in
 * time by a detached thread, a connect with its own timeout, and sends that raise no SIGPIPE.
 * NetLookupHostWithin runs whichever resolver SetNetResolver last set, and NetLookupHost by
 * default. NetConnect makes the socket non-blocking only for the connect and puts it back to
 * blocking when it connects. NetSend then blocks for at most any SO_SNDTIMEO that
 * NetSetSendTimeout set.
 */
#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0  // systems without it have SO_NOSIGPIPE, set at socket creation
#endif

int NetStartup()
{
    return 1;
}

void NetCleanup()
{
}

uint32_t NetParseAddress(const char* text)
{
    struct in_addr addr;
    if (!text || !inet_aton(text, &addr))
        return (uint32_t)NET_ADDRESS_NONE;
    return addr.s_addr;
}

uint32_t NetLookupHost(const char* name)
{
    if (!name || !name[0])
        return (uint32_t)NET_ADDRESS_NONE;
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result)
        return (uint32_t)NET_ADDRESS_NONE;
    uint32_t address = (uint32_t)NET_ADDRESS_NONE;
    // Only the first result is used, and only when its address is as long as a sockaddr_in;
    // otherwise the answer stays 0xFFFFFFFF.
    if (result->ai_addrlen >= sizeof(struct sockaddr_in))
        address = ((const struct sockaddr_in*)result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return address;
}

// The resolver for later NetLookupHostWithin calls; each call passes its thread the value current
// when the thread is started.
static NetResolver resolver = NetLookupHost;

void SetNetResolver(NetResolver r)
{
    resolver = r ? r : NetLookupHost;
}

namespace {

// Shared between the caller and the look-up thread; whichever finishes
// last frees it, so a caller that gave up never waits for the resolver.
struct Lookup {
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    uint32_t address = (uint32_t)NET_ADDRESS_NONE;
    std::string name;
};

// Takes its own shared_ptr, so the Lookup outlives a caller that timed out. The answer is stored
// under the lock before the waiters are woken.
void RunLookup(std::shared_ptr<Lookup> lookup, NetResolver resolve)
{
    uint32_t address = resolve(lookup->name.c_str());
    std::lock_guard<std::mutex> hold(lookup->lock);
    lookup->address = address;
    lookup->done = true;
    lookup->answered.notify_all();
}

}  // namespace

uint32_t NetLookupHostWithin(const char* name, int timeoutMs)
{
    if (!name || !name[0])
        return (uint32_t)NET_ADDRESS_NONE;
    auto lookup = std::make_shared<Lookup>();
    lookup->name = name;
    try {
        // If no thread can be started, the name counts as not resolved rather than being looked up
        // on this thread.
        std::thread(RunLookup, lookup, resolver).detach();
    } catch (const std::system_error&) {
        return (uint32_t)NET_ADDRESS_NONE;
    }
    std::unique_lock<std::mutex> hold(lookup->lock);
    // The predicate covers an answer that came before the wait began, and spurious wake-ups. done
    // is read again while the lock is still held.
    lookup->answered.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return lookup->done; });
    return lookup->done ? lookup->address : (uint32_t)NET_ADDRESS_NONE;
}

NetSocket NetOpenTcp()
{
    // SOCK_CLOEXEC keeps the descriptor out of any program this process executes.
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return NET_INVALID_SOCKET;
#ifdef SO_NOSIGPIPE
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return s;
}

static int SetBlocking(NetSocket s, int blocking)
{
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0)
        return 0;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(s, F_SETFL, flags) == 0;
}

static long long NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock keeps deadlines unaffected by changes to the wall clock.
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Waits for a non-blocking connect to finish; 1 when it connected.
static int WaitConnected(NetSocket s, int timeoutMs)
{
    // The deadline is fixed once, so a poll cut short by a signal resumes with only the time left:
    // 3000 ms asked with 1200 used leaves 1800.
    long long deadline = NowMs() + timeoutMs;
    for (;;) {
        long long left = deadline - NowMs();
        if (left <= 0)
            return 0;
        struct pollfd pfd = {s, POLLOUT, 0};
        int ready = poll(&pfd, 1, (int)left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return 0;
        int error = 0;
        socklen_t len = sizeof error;
        // Writability only says the connect finished; SO_ERROR tells success (0) apart from
        // refusal or an unreachable host.
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            return 0;
        return error == 0;
    }
}

int NetConnect(NetSocket s, uint32_t address, int port, int timeoutMs)
{
    if (s == NET_INVALID_SOCKET || port <= 0 || port > 65535)
        return 0;
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    to.sin_addr.s_addr = address;
    if (!SetBlocking(s, 0))
        return 0;
    // A connect may finish at once. EINPROGRESS means it is pending and is waited for, and any
    // other error fails straight away. Blocking is restored only on a connected socket.
    int connected = connect(s, (const struct sockaddr*)&to, sizeof to) == 0;
    if (!connected && errno == EINPROGRESS)
        connected = WaitConnected(s, timeoutMs);
    return connected && SetBlocking(s, 1);
}

int NetSetNoDelay(NetSocket s)
{
    int on = 1;
    return setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

int NetSetSendTimeout(NetSocket s, int timeoutMs)
{
    struct timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    // For example, 2500 ms gives 2 s and 500000 µs.
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
}

int NetSend(NetSocket s, const void* bytes, int length)
{
    if (s == NET_INVALID_SOCKET || length < 0)
        return -1;
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error. Interrupted sends are retried, but
        // a send may accept fewer than length bytes, and that count is returned as it is.
        ssize_t sent = send(s, bytes, (size_t)length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        return sent < 0 ? -1 : (int)sent;
    }
}

void NetClose(NetSocket s)
{
    if (s != NET_INVALID_SOCKET)
        close(s);
}
