// Float images and the procedural helpers the texture generator draws with.
// Everything is a pure function of its arguments (noise is hashed from the
// lattice, never from a random generator), so every build draws the same
// pixels.
#ifndef KV_TOOLS_IMAGE_H
#define KV_TOOLS_IMAGE_H

#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct Color {
    float r, g, b, a;
};

// The small helpers are inline: shaders call them for every sub-sample.
inline Color Rgb(float r, float g, float b) { return Color{r, g, b, 1.0f}; }
inline Color Rgba(float r, float g, float b, float a) { return Color{r, g, b, a}; }
inline Color Mix(const Color& a, const Color& b, float t)
{
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}
// rgb only, alpha kept
inline Color Scale(const Color& c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }
// rgb only, alpha of a
inline Color Add(const Color& a, const Color& b) { return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }

inline float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
inline float SmoothStep(float edge0, float edge1, float x)
{
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
inline float Fract(float x) { return x - std::floor(x); }

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
    Color& At(int x, int y) { return pixels[(size_t)y * width + x]; }
    const Color& At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

Image MakeImage(int width, int height);

// Sets every pixel to the mean of the shader over ss x ss sub-samples.
// u runs 0..1 left to right and v 0..1 top to bottom across the image, so a
// shader that is periodic in u and v with period 1 gives a seamless tile.
using Shader = std::function<Color(float u, float v)>;
void Shade(Image& image, int ss, const Shader& shader);
// The same for rows first..last-1 only; the other rows are left alone, so
// threads can shade separate bands of one image.
void ShadeRows(Image& image, int ss, const Shader& shader, int first, int last);

// Pixels as 8-bit bytes, 3 (RGB) or 4 (RGBA) per pixel, top row first.
std::vector<unsigned char> ToBytes(const Image& image, int channels);

// Writes the image as PNG, creating the missing directories of `path`.
bool SaveImage(const std::string& path, const Image& image, int channels);

// Gradient noise in about [-1, 1], periodic: the lattice repeats every
// `period` units on both axes, so noise sampled at (u x period, v x period)
// tiles with u and v.
float PeriodicNoise(float x, float y, int period, int seed);
// Sum of `octaves` noise layers, each at twice the frequency and half the
// weight of the one before; mapped to about [0, 1].
float PeriodicFbm(float x, float y, int period, int octaves, int seed);
// Distance to the nearest of the hashed cell points, periodic like the noise.
float PeriodicCells(float x, float y, int period, int seed);

// A hashed value in [0, 1) for integer lattice coordinates.
float Hash01(int x, int y, int seed);

#endif
