#include "tools/artkit/image.h"

#include "tools/artkit/png_write.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <unordered_map>

Image MakeImage(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign((size_t)width * height, Rgb(0, 0, 0));
    return image;
}

void Shade(Image& image, int ss, const Shader& shader) { ShadeRows(image, ss, shader, 0, image.height); }

void ShadeRows(Image& image, int ss, const Shader& shader, int first, int last)
{
    float inv = 1.0f / (float)(ss * ss);
    for (int y = std::max(first, 0); y < std::min(last, image.height); y++) {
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

// Most samples fall in the first period already: no division for them.
static int Wrap(int i, int period)
{
    if ((unsigned)i < (unsigned)period)
        return i;
    int r = i % period;
    return r < 0 ? r + period : r;
}

// Two floats per lattice point of one (period, seed), row after row, made by
// Fill. Working them out (a hash, and for the noise a sine and a cosine) was
// most of the cost of the art, and an image samples the same few lattices
// millions of times, so each thread keeps every lattice it has met, the most
// recent ones in a small direct-mapped cache in front of the map. The
// entries are the very floats the direct computation gives, so the pixels
// are the same as without the tables.
using LatticeFill = void (*)(float* entry, int x, int y, int seed);

template <LatticeFill Fill>
static const float* LatticeTable(int period, int seed)
{
    struct Recent {
        uint64_t key;
        const float* table;
    };
    thread_local Recent recent[64] = {};
    thread_local std::unordered_map<uint64_t, std::vector<float>> tables;

    uint64_t key = (uint64_t)(uint32_t)period << 32 | (uint32_t)seed;
    Recent& slot = recent[((uint32_t)period * 31u + (uint32_t)seed) & 63u];
    if (slot.table && slot.key == key)
        return slot.table;
    std::vector<float>& table = tables[key];
    if (table.empty()) {
        table.resize((size_t)period * period * 2);
        for (int y = 0; y < period; y++)
            for (int x = 0; x < period; x++)
                Fill(&table[((size_t)y * period + x) * 2], x, y, seed);
    }
    slot = Recent{key, table.data()};
    return slot.table;
}

// The noise's unit gradient at a lattice point: cos and sin of a hashed angle.
static void FillGradient(float* entry, int x, int y, int seed)
{
    float angle = Hash01(x, y, seed) * 6.2831853f;
    entry[0] = std::cos(angle);
    entry[1] = std::sin(angle);
}

// The cell point's offset inside its lattice square.
static void FillCellPoint(float* entry, int x, int y, int seed)
{
    entry[0] = Hash01(x, y, seed);
    entry[1] = Hash01(x, y, seed + 7);
}

static float Gradient(const float* g, float dx, float dy) { return g[0] * dx + g[1] * dy; }

static float Quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float PeriodicNoise(float x, float y, int period, int seed)
{
    int ix = (int)std::floor(x);
    int iy = (int)std::floor(y);
    float fx = x - ix;
    float fy = y - iy;
    int x0 = Wrap(ix, period);
    int y0 = Wrap(iy, period);
    int x1 = x0 + 1 == period ? 0 : x0 + 1;
    int y1 = y0 + 1 == period ? 0 : y0 + 1;
    const float* table = LatticeTable<FillGradient>(period, seed);
    const float* row0 = table + (size_t)y0 * period * 2;
    const float* row1 = table + (size_t)y1 * period * 2;
    float n00 = Gradient(row0 + x0 * 2, fx, fy);
    float n10 = Gradient(row0 + x1 * 2, fx - 1, fy);
    float n01 = Gradient(row1 + x0 * 2, fx, fy - 1);
    float n11 = Gradient(row1 + x1 * 2, fx - 1, fy - 1);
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
    const float* table = LatticeTable<FillCellPoint>(period, seed);
    float best = 10.0f;
    for (int dy = -1; dy <= 1; dy++) {
        int cy = iy + dy;
        const float* row = table + (size_t)Wrap(cy, period) * period * 2;
        for (int dx = -1; dx <= 1; dx++) {
            int cx = ix + dx;
            const float* point = row + (size_t)Wrap(cx, period) * 2;
            float px = cx + point[0];
            float py = cy + point[1];
            float d = std::hypot(px - x, py - y);
            best = std::min(best, d);
        }
    }
    return best;
}
