// Per-address rate limiting: a token bucket per IPv4 address, refilled at a
// steady rate up to a burst. The table of addresses is bounded, so a flood
// from many addresses costs a fixed amount of memory.
#ifndef KV_SERVER_LIMITS_H
#define KV_SERVER_LIMITS_H

#include <stdint.h>

#include <mutex>
#include <unordered_map>

class RateLimiter {
public:
    RateLimiter(double perSecond, int burst, size_t maxAddresses = 65536);

    // True when address may go ahead now (and takes one token); nowMs is a
    // monotonic clock in milliseconds.
    bool Allow(uint32_t address, long long nowMs);

    size_t Tracked();

private:
    struct Bucket {
        double tokens;
        long long lastMs;
    };
    void Forget(long long nowMs);

    std::mutex mutex;
    std::unordered_map<uint32_t, Bucket> buckets;
    double perMs;
    double burst;
    size_t maxAddresses;
    long long lastSweepMs = -1000000;
};

long long MonotonicMs();

// Bytes the kernel has received on a TCP socket since it was opened, or -1.
long long BytesReceived(int fd);

#endif
