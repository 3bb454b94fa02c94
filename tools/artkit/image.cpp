#include "tools/artkit/image.h"

#include "tools/artkit/png_write.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

Color Mix(const Color& a, const Color& b, float t)
{
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

Color Scale(const Color& c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

Color Add(const Color& a, const Color& b) { return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

float SmoothStep(float edge0, float edge1, float x)
{
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float Fract(float x) { return x - std::floor(x); }

Image MakeImage(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign((size_t)width * height, Rgb(0, 0, 0));
    return image;
}

void Shade(Image& image, int ss, const Shader& shader)
{
    float inv = 1.0f / (float)(ss * ss);
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < ss; sy++) {
                for (int sx = 0; sx < ss; sx++) {
                    float u = (x + (sx + 0.5f) / ss) / image.width;
                    float v = (y + (sy + 0.5f) / ss) / image.height;
                    Color c = shader(u, v);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                    sum.a += c.a;
                }
            }
            image.At(x, y) = Color{sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
    }
}

static unsigned char ToByte(float x)
{
    return (unsigned char)std::lround(Clamp01(x) * 255.0f);
}

std::vector<unsigned char> ToBytes(const Image& image, int channels)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(image.pixels.size() * channels);
    for (const Color& c : image.pixels) {
        bytes.push_back(ToByte(c.r));
        bytes.push_back(ToByte(c.g));
        bytes.push_back(ToByte(c.b));
        if (channels == 4)
            bytes.push_back(ToByte(c.a));
    }
    return bytes;
}

bool SaveImage(const std::string& path, const Image& image, int channels)
{
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    return WritePng(path, image.width, image.height, channels, ToBytes(image, channels));
}

static uint32_t HashInts(int x, int y, int seed)
{
    uint32_t h = (uint32_t)x * 0x8DA6B343u ^ (uint32_t)y * 0xD8163841u ^ (uint32_t)seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(int x, int y, int seed) { return (HashInts(x, y, seed) & 0xFFFFFF) / 16777216.0f; }

static int Wrap(int i, int period) { return ((i % period) + period) % period; }

static float Gradient(int ix, int iy, int period, int seed, float dx, float dy)
{
    float angle = Hash01(Wrap(ix, period), Wrap(iy, period), seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

static float Quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float PeriodicNoise(float x, float y, int period, int seed)
{
    int ix = (int)std::floor(x);
    int iy = (int)std::floor(y);
    float fx = x - ix;
    float fy = y - iy;
    float n00 = Gradient(ix, iy, period, seed, fx, fy);
    float n10 = Gradient(ix + 1, iy, period, seed, fx - 1, fy);
    float n01 = Gradient(ix, iy + 1, period, seed, fx, fy - 1);
    float n11 = Gradient(ix + 1, iy + 1, period, seed, fx - 1, fy - 1);
    float sx = Quintic(fx);
    float sy = Quintic(fy);
    float top = n00 + (n10 - n00) * sx;
    float bottom = n01 + (n11 - n01) * sx;
    return (top + (bottom - top) * sy) * 1.4142f;
}

float PeriodicFbm(float x, float y, int period, int octaves, int seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int o = 0; o < octaves; o++) {
        sum += PeriodicNoise(x, y, period, seed + o * 101) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        weight *= 0.5f;
    }
    return Clamp01(0.5f + 0.5f * sum / total);
}

float PeriodicCells(float x, float y, int period, int seed)
{
    int ix = (int)std::floor(x);
    int iy = (int)std::floor(y);
    float best = 10.0f;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            int cx = ix + dx;
            int cy = iy + dy;
            float px = cx + Hash01(Wrap(cx, period), Wrap(cy, period), seed);
            float py = cy + Hash01(Wrap(cx, period), Wrap(cy, period), seed + 7);
            float d = std::hypot(px - x, py - y);
            best = std::min(best, d);
        }
    }
    return best;
}
