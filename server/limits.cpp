#include "server/limits.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>

long long MonotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

RateLimiter::RateLimiter(double perSecond, int burst, size_t maxAddresses)
    : perMs(perSecond / 1000.0), burst(burst), maxAddresses(maxAddresses)
{
}

// Drops the buckets that have filled up again: they behave exactly like an
// address never seen.
void RateLimiter::Forget(long long nowMs)
{
    for (auto it = buckets.begin(); it != buckets.end();) {
        const Bucket& b = it->second;
        if (b.tokens + (double)(nowMs - b.lastMs) * perMs >= burst)
            it = buckets.erase(it);
        else
            ++it;
    }
}

bool RateLimiter::Allow(uint32_t address, long long nowMs)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = buckets.find(address);
    if (it == buckets.end()) {
        // A sweep costs the whole table: at most one a second.
        if (buckets.size() >= maxAddresses && nowMs - lastSweepMs >= 1000) {
            Forget(nowMs);
            lastSweepMs = nowMs;
        }
        // Still full: every tracked address is busy. Refusing the newcomer
        // keeps memory bounded and lets the busy ones drain.
        if (buckets.size() >= maxAddresses)
            return false;
        it = buckets.emplace(address, Bucket{burst, nowMs}).first;
    }
    Bucket& b = it->second;
    b.tokens += (double)(nowMs - b.lastMs) * perMs;
    if (b.tokens > burst)
        b.tokens = burst;
    b.lastMs = nowMs;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

size_t RateLimiter::Tracked()
{
    std::lock_guard<std::mutex> lock(mutex);
    return buckets.size();
}

long long BytesReceived(int fd)
{
    struct tcp_info info;
    socklen_t len = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
        len < offsetof(struct tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return -1;
    return (long long)info.tcpi_bytes_received;
}
