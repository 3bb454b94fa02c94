// The generated art in data.pak: every image the renderer loads is there in
// the pixel format its loader takes and at a size OpenGL 1.1 can upload; the
// mud and ice strips follow the floor tile convention; every model is a
// well-formed .3d file whose surfaces face the way the game draws them.
#include <minizip/unzip.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string PakPath()
{
    const char* dir = getenv("KV_RUN_DIR");
    return std::string(dir ? dir : KV_RUN_DIR) + "/data.pak";
}

bool ReadMember(const std::string& member, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    unzFile zip = unzOpen(PakPath().c_str());
    if (!zip)
        return false;
    bool ok = unzLocateFile(zip, member.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK;
    if (ok) {
        unsigned char buffer[65536];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        ok = n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

uint32_t BE32(const unsigned char* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t LE32(const unsigned char* p) { return (uint32_t)p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
bool PowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// ------------------------------------------------------------------ PNG

struct Png {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = -1, interlace = -1;
    std::vector<unsigned char> pixels;  // decoded rows, channels bytes per pixel
    int Channels() const { return colourType == 6 ? 4 : colourType == 2 ? 3 : 1; }
};

// Header and, for 8-bit RGB or RGBA without interlace, the pixels.
bool DecodePng(const std::vector<unsigned char>& file, Png& png, bool withPixels)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 33 || memcmp(file.data(), signature, 8) != 0 || memcmp(&file[12], "IHDR", 4) != 0)
        return false;
    png.width = BE32(&file[16]);
    png.height = BE32(&file[20]);
    png.bitDepth = file[24];
    png.colourType = file[25];
    png.interlace = file[28];
    if (!withPixels)
        return true;
    std::vector<unsigned char> packed;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = BE32(&file[at]);
        if (at + 12 + (size_t)length > file.size())
            return false;
        if (memcmp(&file[at + 4], "IDAT", 4) == 0)
            packed.insert(packed.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        at += 12 + length;
    }
    int ch = png.Channels();
    size_t stride = (size_t)png.width * ch;
    uLongf rawSize = (uLongf)((stride + 1) * png.height);
    std::vector<unsigned char> raw(rawSize);
    if (png.bitDepth != 8 || png.interlace != 0 || uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
        rawSize != raw.size())
        return false;
    png.pixels.assign(stride * png.height, 0);
    for (uint32_t y = 0; y < png.height; y++) {
        int filter = raw[y * (stride + 1)];
        const unsigned char* in = &raw[y * (stride + 1) + 1];
        unsigned char* out = &png.pixels[y * stride];
        const unsigned char* up = y ? out - stride : nullptr;
        for (size_t i = 0; i < stride; i++) {
            int a = i >= (size_t)ch ? out[i - ch] : 0, b = up ? up[i] : 0, c = (up && i >= (size_t)ch) ? up[i - ch] : 0;
            int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
            int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2
                          : filter == 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
            out[i] = (unsigned char)(in[i] + predictor);
        }
    }
    return true;
}

Png LoadPng(const std::string& member)
{
    std::vector<unsigned char> bytes;
    Png png;
    EXPECT_TRUE(ReadMember(member, bytes)) << member << " is not in data.pak";
    EXPECT_TRUE(DecodePng(bytes, png, true)) << member << " is not a readable 8-bit PNG";
    return png;
}

enum Loader { RGB, STRIP, ALPHA, RGBA };

struct ImageCase {
    const char* member;
    Loader loader;
};

// Every image the renderer loads, with the loader that reads it.
const ImageCase kImages[] = {
    {"data/gfx/theme1/plateau_bord.png", RGB},   {"data/gfx/theme1/mur_cote.png", RGB},
    {"data/gfx/theme1/porte_cote.png", RGB},     {"data/gfx/theme1/mur_dessus.png", RGB},
    {"data/gfx/theme1/porte_dessus.png", RGB},   {"data/gfx/theme1/solpierre.png", RGB},
    {"data/gfx/theme1/balle_depart.png", RGB},   {"data/gfx/theme1/balle_arrivee1.png", RGB},
    {"data/gfx/theme1/balle_arrivee2.png", RGB}, {"data/gfx/theme1/balle_arrivee3.png", RGB},
    {"data/gfx/theme1/balle_arrivee4.png", RGB}, {"data/gfx/theme1/balle_arrivee5.png", RGB},
    {"data/gfx/theme1/balle_arrivee6.png", RGB}, {"data/gfx/theme1/bouton_off.png", RGB},
    {"data/gfx/theme1/bouton_on.png", RGB},      {"data/gfx/theme1/teleporteur_depart.png", RGB},
    {"data/gfx/theme1/teleporteur_arrivee.png", RGB}, {"data/gfx/theme1/pente.png", RGB},
    {"data/gfx/theme1/objet_bosse.png", RGB},    {"data/gfx/theme1/objet_creux.png", RGB},
    {"data/gfx/theme1/solsbouepierre.png", STRIP}, {"data/gfx/theme1/solsglacepierre.png", STRIP},
    {"data/gfx/billes/bille1.png", RGB},         {"data/gfx/billes/bille2.png", RGB},
    {"data/gfx/billes/bille3.png", RGB},         {"data/gfx/billes/bille4.png", RGB},
    {"data/gfx/billes/bille5.png", RGB},         {"data/gfx/billes/bille6.png", RGB},
    {"data/gfx/billes/bonus.png", RGB},          {"data/gfx/billes/shadow.png", ALPHA},
    {"data/gfx/billes/shadowbonus.png", ALPHA},  {"data/gfx/2d/kravelon.png", RGB},
    {"data/gfx/2d/fondmenu.png", RGB},           {"data/gfx/2d/selection.png", RGBA},
    {"data/gfx/2d/pointeur.png", RGBA},
};

// The loaders take 24-bit images except the pointer and the selection bar
// (32-bit); the ones without mipmaps upload with glTexImage2D, which needs
// power-of-two sides (per tile, for the strips of 15 tiles), and the
// brightness-to-alpha loader walks rows of exactly width x 3 bytes.
TEST(ArtImages, EveryImageHasItsLoadersFormatAndSize)
{
    for (const ImageCase& c : kImages) {
        SCOPED_TRACE(c.member);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(ReadMember(c.member, bytes)) << "missing from data.pak";
        Png png;
        ASSERT_TRUE(DecodePng(bytes, png, false)) << "not a PNG";
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colourType, c.loader == RGBA ? 6 : 2);
        uint32_t width = png.width;
        if (c.loader == STRIP) {
            EXPECT_EQ(width % 15, 0u);
            width /= 15;
            EXPECT_EQ(width, png.height) << "floor tiles are square";
        }
        EXPECT_TRUE(PowerOfTwo(width)) << png.width;
        EXPECT_TRUE(PowerOfTwo(png.height)) << png.height;
        if (c.loader == ALPHA) {
            EXPECT_EQ(png.width * 3 % 4, 0u);
        }
    }
}

// The chapter themes are drawn in the first one's layout; their own stone
// and light must leave the cell art as it is, or a pad's marble colour would
// no longer match the marble.
TEST(ArtImages, EveryThemeHasTheFirstOnesImagesAndItsPadColours)
{
    for (int theme = 2; theme <= 3; ++theme) {
        std::string dir = "data/gfx/theme" + std::to_string(theme) + "/";
        std::vector<unsigned char> ini;
        EXPECT_TRUE(ReadMember((dir + "theme.ini").c_str(), ini)) << dir;
        for (const ImageCase& c : kImages) {
            std::string first = c.member;
            if (first.compare(0, 16, "data/gfx/theme1/") != 0)
                continue;
            std::string member = dir + first.substr(16);
            SCOPED_TRACE(member);
            std::vector<unsigned char> a, b;
            ASSERT_TRUE(ReadMember(first.c_str(), a));
            ASSERT_TRUE(ReadMember(member.c_str(), b)) << "missing from data.pak";
            const bool pad = first.find("balle_arrivee") != std::string::npos;
            Png pa, pb;
            ASSERT_TRUE(DecodePng(a, pa, pad));
            ASSERT_TRUE(DecodePng(b, pb, pad));
            EXPECT_EQ(pb.width, pa.width);
            EXPECT_EQ(pb.height, pa.height);
            EXPECT_EQ(pb.colourType, pa.colourType);
            if (pad) {
                // Halfway out from the centre: on the disc, off the target ring.
                size_t at = ((size_t)(pa.height / 2) * pa.width + pa.width / 2 + pa.width * 3 / 10) * 3;
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(pb.pixels[at + k], pa.pixels[at + k]) << "channel " << k;
            }
        }
    }
}

// Shadows become alpha from darkness: the border must be white, or the quad
// they are drawn on shows its edges.
TEST(ArtImages, ShadowsFadeToNothingAtTheirBorder)
{
    for (const char* member : {"data/gfx/billes/shadow.png", "data/gfx/billes/shadowbonus.png"}) {
        SCOPED_TRACE(member);
        Png png = LoadPng(member);
        ASSERT_FALSE(png.pixels.empty());
        int ch = png.Channels();
        for (uint32_t i = 0; i < png.width; i++) {
            for (uint32_t y : {0u, png.height - 1}) {
                for (int k = 0; k < 3; k++) {
                    ASSERT_EQ(png.pixels[(y * png.width + i) * ch + k], 255) << "at " << i << "," << y;
                }
            }
        }
        size_t centre = ((png.height / 2) * png.width + png.width / 2) * ch;
        EXPECT_LT(png.pixels[centre], 200) << "the shadow is not dark enough to see";
    }
}

// ------------------------------------------------------------ floor strips

struct Mean {
    double r = 0, g = 0, b = 0;
};

// Mean colour of a square patch of one tile, the patch given in tile
// fractions (its centre) and pixels (its half size).
Mean PatchMean(const Png& strip, int tile, double cu, double cv, int half)
{
    int size = (int)strip.height;
    int x0 = tile * size + (int)(cu * size), y0 = (int)(cv * size);
    Mean m;
    int n = 0;
    for (int y = y0 - half; y <= y0 + half; y++) {
        for (int x = x0 - half; x <= x0 + half; x++) {
            int cx = std::min(std::max(x, tile * size), tile * size + size - 1);
            int cy = std::min(std::max(y, 0), size - 1);
            const unsigned char* p = &strip.pixels[((size_t)cy * strip.width + cx) * 3];
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            n++;
        }
    }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

double Distance(const Mean& a, const Mean& b) { return std::hypot(a.r - b.r, std::hypot(a.g - b.g, a.b - b.b)); }

// Where the area shows on each tile: probes near the middle of each side
// (-y, +x, +y, -x) and near each corner (-x-y, +x-y, +x+y, -x+y).
struct TileCase {
    int tile;
    const char* sides;    // "TRBL" letters of the sides covered
    const char* corners;  // "1234" corners covered: 1 = -x-y, 2 = +x-y, 3 = +x+y, 4 = -x+y
};

const TileCase kTiles[] = {
    {1, "T", "12"},   {2, "R", "23"},   {3, "B", "34"},   {4, "L", "14"},
    {5, "", "1"},     {6, "", "2"},     {7, "", "3"},     {8, "", "4"},
    {9, "TR", "123"}, {10, "RB", "234"}, {11, "BL", "134"}, {12, "LT", "124"},
    {13, "TB", "1234"}, {14, "LR", "1234"},
};

class FloorStrip : public ::testing::TestWithParam<const char*> {};

TEST_P(FloorStrip, TilesShowTheAreaOnTheirOwnSides)
{
    Png strip = LoadPng(GetParam());
    ASSERT_EQ(strip.Channels(), 3);
    ASSERT_EQ(strip.width, strip.height * 15);
    Png stone = LoadPng("data/gfx/theme1/solpierre.png");
    ASSERT_EQ(stone.width, strip.height) << "stone and floor tiles share one scale";
    // References: the whole-area tile and plain stone, away from the stone's joints.
    Mean area = PatchMean(strip, 0, 0.5, 0.5, (int)strip.height / 3);
    Png stoneAsStrip = stone;
    Mean plain = PatchMean(stoneAsStrip, 0, 0.5, 0.5, (int)stone.height / 3);
    ASSERT_GT(Distance(area, plain), 40) << "the area must be told from stone";

    const double in = 0.08, mid = 0.5;
    const double sideProbe[4][2] = {{mid, in}, {1 - in, mid}, {mid, 1 - in}, {in, mid}};
    const double cornerProbe[4][2] = {{in, in}, {1 - in, in}, {1 - in, 1 - in}, {in, 1 - in}};
    const int half = (int)strip.height / 32;
    for (const TileCase& c : kTiles) {
        for (int s = 0; s < 4; s++) {
            Mean m = PatchMean(strip, c.tile, sideProbe[s][0], sideProbe[s][1], half);
            bool covered = strchr(c.sides, "TRBL"[s]) != nullptr;
            EXPECT_EQ(covered, Distance(m, area) < Distance(m, plain)) << "tile " << c.tile << " side " << "TRBL"[s];
        }
        for (int k = 0; k < 4; k++) {
            Mean m = PatchMean(strip, c.tile, cornerProbe[k][0], cornerProbe[k][1], half);
            bool covered = strchr(c.corners, "1234"[k]) != nullptr;
            EXPECT_EQ(covered, Distance(m, area) < Distance(m, plain)) << "tile " << c.tile << " corner " << k + 1;
        }
        // The centre of every border tile stays stone: it plays as stone.
        Mean centre = PatchMean(strip, c.tile, 0.5, 0.5, half);
        EXPECT_LT(Distance(centre, plain), Distance(centre, area)) << "tile " << c.tile << " centre";
    }
}

// Mean step between two columns (or rows) of one tile, over the pixels
// from `from` to `to` (fractions of the tile) along them.
double EdgeStep(const Png& strip, int tile, bool columns, int a, int b, double from, double to)
{
    int size = (int)strip.height;
    double sum = 0;
    int n = 0;
    for (int i = (int)(from * size); i < (int)(to * size); i++, n++) {
        int xa = tile * size + (columns ? a : i), ya = columns ? i : a;
        int xb = tile * size + (columns ? b : i), yb = columns ? i : b;
        for (int k = 0; k < 3; k++)
            sum += std::abs(strip.pixels[((size_t)ya * strip.width + xa) * 3 + k] -
                            strip.pixels[((size_t)yb * strip.width + xb) * 3 + k]);
    }
    return sum / (n * 3);
}

// Whole cells repeat both ways and bands repeat along their side: across the
// wrap, the area must change no more than it does from one pixel to the
// next. (The stone beside a band has its own joint, as stone cells do.)
TEST_P(FloorStrip, RepeatingTilesJoinWithoutASeam)
{
    Png strip = LoadPng(GetParam());
    ASSERT_EQ(strip.width, strip.height * 15);
    int last = (int)strip.height - 1;
    const struct {
        int tile;
        bool columns;        // wraps left-right
        double from, to;     // the part of the wrap that lies in the area
    } wraps[] = {{0, true, 0, 1},    {0, false, 0, 1},    {1, true, 0, 0.15}, {3, true, 0.85, 1},
                 {2, false, 0.85, 1}, {4, false, 0, 0.15}};
    for (const auto& w : wraps) {
        double inside = 0;
        int steps = 0;
        for (int i = 1; i < last; i += 8, steps++)
            inside += EdgeStep(strip, w.tile, w.columns, i, i + 1, w.from, w.to);
        inside /= steps;
        double seam = EdgeStep(strip, w.tile, w.columns, last, 0, w.from, w.to);
        EXPECT_LT(seam, 2.5 * inside + 2) << "tile " << w.tile << (w.columns ? " left-right" : " top-bottom");
    }
}

INSTANTIATE_TEST_SUITE_P(MudAndIce, FloorStrip,
                         ::testing::Values("data/gfx/theme1/solsbouepierre.png", "data/gfx/theme1/solsglacepierre.png"));

// ------------------------------------------------------------- theme.ini

TEST(ArtTheme, EveryLightValueParses)
{
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadMember("data/gfx/theme1/theme.ini", bytes));
    std::string text(bytes.begin(), bytes.end());
    for (const char* key : {"Light0_Position", "Light0_Ambient", "Light0_Diffuse", "Light1_Position",
                            "Light1_Ambient", "Light1_Diffuse"}) {
        SCOPED_TRACE(key);
        size_t at = text.find(std::string(key) + "=");
        ASSERT_NE(at, std::string::npos);
        float v[3];
        ASSERT_EQ(sscanf(text.c_str() + at + strlen(key) + 1, "%f,%f,%f", &v[0], &v[1], &v[2]), 3);
        EXPECT_GT(std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]), 0.05f) << "a black light or a null direction";
    }
    // The key light comes from above, or the board is lit from below.
    size_t at = text.find("Light0_Position=");
    float x, y, z;
    ASSERT_EQ(sscanf(text.c_str() + at + 16, "%f,%f,%f", &x, &y, &z), 3);
    EXPECT_GT(y, 0);
}

// ------------------------------------------------------------------ models

struct Model {
    std::vector<float> p;  // xyz per vertex
    std::vector<float> uv;
    std::vector<uint32_t> tri;
    size_t Vertices() const { return p.size() / 3; }
};

// Reads a .3d member, checking that its counts fit the file exactly and its
// indices name vertices.
void LoadModel(const std::string& member, Model& m)
{
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadMember(member, bytes)) << "missing from data.pak";
    ASSERT_GE(bytes.size(), 8u);
    uint64_t vertices = LE32(&bytes[0]), triangles = LE32(&bytes[4]);
    ASSERT_EQ(bytes.size(), 8 + 20 * vertices + 12 * triangles) << "counts do not fit the file";
    ASSERT_GT(triangles, 0u);
    const unsigned char* at = &bytes[8];
    for (uint64_t i = 0; i < vertices * 5; i++, at += 4) {
        uint32_t bits = LE32(at);
        float f;
        memcpy(&f, &bits, 4);
        ASSERT_TRUE(std::isfinite(f));
        (i < vertices * 3 ? m.p : m.uv).push_back(f);
    }
    for (uint64_t i = 0; i < triangles * 3; i++, at += 4) {
        uint32_t index = LE32(at);
        ASSERT_LT(index, vertices) << "triangle " << i / 3;
        m.tri.push_back(index);
    }
}

void Cross(const Model& m, size_t t, double n[3])
{
    const float* a = &m.p[m.tri[t * 3] * 3];
    const float* b = &m.p[m.tri[t * 3 + 1] * 3];
    const float* c = &m.p[m.tri[t * 3 + 2] * 3];
    double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    n[0] = ab[1] * ac[2] - ab[2] * ac[1];
    n[1] = ab[2] * ac[0] - ab[0] * ac[2];
    n[2] = ab[0] * ac[1] - ab[1] * ac[0];
}

using Key = std::tuple<float, float, float>;

// Edges between positions (seams store one position twice with different
// texture coordinates; the game welds them for its normals, and so do we),
// over the given triangles.
std::map<std::pair<Key, Key>, int> DirectedEdges(const Model& m, const std::vector<size_t>& triangles)
{
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t : triangles) {
        for (int k = 0; k < 3; k++) {
            const float* a = &m.p[m.tri[t * 3 + k] * 3];
            const float* b = &m.p[m.tri[t * 3 + (k + 1) % 3] * 3];
            edges[{Key(a[0], a[1], a[2]), Key(b[0], b[1], b[2])}]++;
        }
    }
    return edges;
}

std::vector<size_t> AllTriangles(const Model& m)
{
    std::vector<size_t> all(m.tri.size() / 3);
    for (size_t t = 0; t < all.size(); t++)
        all[t] = t;
    return all;
}

// Triangles grouped into the pieces that share vertices: a model may be
// several solids (the title is one per stroke) that touch or overlap.
std::vector<std::vector<size_t>> Pieces(const Model& m)
{
    std::vector<size_t> parent(m.Vertices());
    for (size_t i = 0; i < parent.size(); i++)
        parent[i] = i;
    auto find = [&parent](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t t = 0; t < m.tri.size() / 3; t++)
        for (int k = 1; k < 3; k++)
            parent[find(m.tri[t * 3 + k])] = find(m.tri[t * 3]);
    std::map<size_t, std::vector<size_t>> byRoot;
    for (size_t t = 0; t < m.tri.size() / 3; t++)
        byRoot[find(m.tri[t * 3])].push_back(t);
    std::vector<std::vector<size_t>> pieces;
    for (auto& entry : byRoot)
        pieces.push_back(entry.second);
    return pieces;
}

enum Shape { CLOSED, SURFACE_UP };

struct ModelCase {
    const char* member;
    Shape shape;
};

const ModelCase kModels[] = {
    {"data/gfx/objets3d/creux.3d", SURFACE_UP},  {"data/gfx/objets3d/bosse.3d", SURFACE_UP},
    {"data/gfx/objets3d/trou1.3d", SURFACE_UP},  {"data/gfx/objets3d/trou2.3d", SURFACE_UP},
    {"data/gfx/objets3d/boule80.3d", CLOSED},    {"data/gfx/objets3d/bonus.3d", CLOSED},
    {"data/gfx/objets3d/logo.3d", CLOSED},
};

// The game negates (b - a) x (c - a) to light a triangle and culls with
// clockwise front faces, so every seen face must have that cross product
// pointing into the object (down, for the board objects seen from above).
TEST(ArtModels, EveryModelIsWellFormedAndFacesTheViewer)
{
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.member);
        Model m;
        LoadModel(c.member, m);
        if (HasFatalFailure())
            return;
        double sumY = 0;
        for (const std::vector<size_t>& piece : Pieces(m)) {
            double volume = 0;
            for (size_t t : piece) {
                double n[3];
                Cross(m, t, n);
                ASSERT_GT(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1e-9) << "degenerate triangle " << t;
                const float* a = &m.p[m.tri[t * 3] * 3];
                volume += (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / 6;
                sumY += n[1];
            }
            auto edges = DirectedEdges(m, piece);
            for (const auto& e : edges) {
                ASSERT_EQ(e.second, 1) << "an edge runs twice the same way: the winding flips somewhere";
                if (c.shape == CLOSED) {
                    ASSERT_EQ(edges.count({e.first.second, e.first.first}), 1u) << "an edge has no twin: a hole";
                }
            }
            if (c.shape == CLOSED)
                EXPECT_LT(volume, 0) << "a piece is wound inside out";
        }
        if (c.shape == SURFACE_UP)
            EXPECT_LT(sumY, 0) << "the upper side is not the front";
    }
}

// The dish of hollows and pads and the dome of bumps are fitted to the cell
// and sit beside flat floor and each other. A crack inside one (an edge with
// no twin off the border) or a border met at other points than the
// neighbour's lets the backdrop show through as sparkling pixels.
TEST(ArtModels, CellPatchesAreWholeAndMeetTheBorderAlike)
{
    std::set<std::pair<float, float>> firstBorder;
    for (const char* member : {"data/gfx/objets3d/creux.3d", "data/gfx/objets3d/bosse.3d"}) {
        SCOPED_TRACE(member);
        Model m;
        LoadModel(member, m);
        if (HasFatalFailure())
            return;
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < m.Vertices(); i++)
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], m.p[i * 3 + a]);
                hi[a] = std::max(hi[a], m.p[i * 3 + a]);
            }
        auto onBorder = [&](const Key& k, std::pair<float, float>* at) {
            const float x = (std::get<0>(k) - lo[0]) / (hi[0] - lo[0]);
            const float z = (std::get<2>(k) - lo[2]) / (hi[2] - lo[2]);
            *at = {std::round(x * 1e4f) / 1e4f, std::round(z * 1e4f) / 1e4f};
            return x < 1e-4f || x > 1 - 1e-4f || z < 1e-4f || z > 1 - 1e-4f;
        };
        std::set<std::pair<float, float>> border;
        auto edges = DirectedEdges(m, AllTriangles(m));
        for (const auto& e : edges) {
            if (edges.count({e.first.second, e.first.first}))
                continue;
            for (const Key& end : {e.first.first, e.first.second}) {
                std::pair<float, float> at;
                EXPECT_TRUE(onBorder(end, &at)) << "a crack at " << at.first << "," << at.second;
                border.insert(at);
            }
        }
        EXPECT_GE(border.size(), 8u);
        if (firstBorder.empty())
            firstBorder = border;
        else
            EXPECT_EQ(firstBorder, border) << "the two meet the cell's border at other points";
    }
}

// The hole is drawn from two models fitted to the cell on their own: the
// flat stone round the opening and the funnel below it must share the
// opening's outline, or the board shows a gap there.
TEST(ArtModels, HoleTopAndWallMeetAtTheOpening)
{
    Model wall, top;
    LoadModel("data/gfx/objets3d/trou1.3d", wall);
    LoadModel("data/gfx/objets3d/trou2.3d", top);
    if (HasFatalFailure())
        return;
    // x and z of both are fitted onto [0, 1] from their own ranges.
    auto fit = [](const Model& m, int axis) {
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = 0; i < m.Vertices(); i++) {
            lo = std::min(lo, m.p[i * 3 + axis]);
            hi = std::max(hi, m.p[i * 3 + axis]);
        }
        return std::make_pair(lo, hi - lo);
    };
    auto wx = fit(wall, 0), wz = fit(wall, 2), tx = fit(top, 0), tz = fit(top, 2);
    float wallTop = -1e9f;
    for (size_t i = 0; i < wall.Vertices(); i++)
        wallTop = std::max(wallTop, wall.p[i * 3 + 1]);
    std::vector<std::pair<float, float>> rim;
    for (size_t i = 0; i < wall.Vertices(); i++)
        if (wall.p[i * 3 + 1] == wallTop)
            rim.push_back({(wall.p[i * 3] - wx.first) / wx.second, (wall.p[i * 3 + 2] - wz.first) / wz.second});
    ASSERT_GE(rim.size(), 8u);
    // Every edge of the top that has no twin and is not on the cell's
    // border is on the opening: both its ends must be on the wall's rim.
    auto edges = DirectedEdges(top, AllTriangles(top));
    int opening = 0;
    for (const auto& e : edges) {
        if (edges.count({e.first.second, e.first.first}))
            continue;
        for (const Key& end : {e.first.first, e.first.second}) {
            float x = (std::get<0>(end) - tx.first) / tx.second, z = (std::get<2>(end) - tz.first) / tz.second;
            bool border = x < 1e-4f || x > 1 - 1e-4f || z < 1e-4f || z > 1 - 1e-4f;
            if (border)
                continue;
            opening++;
            double best = 1e9;
            for (const auto& r : rim)
                best = std::min(best, (double)std::hypot(r.first - x, r.second - z));
            EXPECT_LT(best, 1e-4) << "opening point " << x << "," << z << " is off the wall's rim";
        }
    }
    EXPECT_GT(opening, 0);
}

}  // namespace
