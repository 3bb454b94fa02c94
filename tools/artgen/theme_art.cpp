// The textures of the chapter themes and their light files.
#include "tools/artgen/art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

// Lights are directions in board space (y up, the viewer on the +z side):
// a key light from the upper left front and a weak fill from the right and
// behind, so walls and bumps show two different shades.
static const ThemePalette kPalettes[kThemeCount] = {
    // Warm grey flagstones, blue-grey walls, in plain daylight.
    {Rgb(0.50f, 0.49f, 0.46f), Rgb(0.63f, 0.61f, 0.57f), Rgb(0.30f, 0.34f, 0.43f),
     Rgb(0.42f, 0.46f, 0.56f), Rgb(0.24f, 0.20f, 0.17f), Rgb(0.40f, 0.34f, 0.28f),
     {{-0.6f, 1.0f, 0.7f}, {0.40f, 0.40f, 0.42f}, {0.86f, 0.84f, 0.78f}},
     {{0.8f, 0.5f, -0.6f}, {0.06f, 0.06f, 0.08f}, {0.30f, 0.32f, 0.42f}}},
    // Cool blue-grey slate, dark slate walls, cold light from higher up.
    {Rgb(0.35f, 0.42f, 0.50f), Rgb(0.47f, 0.55f, 0.64f), Rgb(0.15f, 0.18f, 0.24f),
     Rgb(0.24f, 0.28f, 0.35f), Rgb(0.11f, 0.13f, 0.17f), Rgb(0.22f, 0.26f, 0.32f),
     {{-0.4f, 1.0f, 0.5f}, {0.36f, 0.39f, 0.44f}, {0.70f, 0.80f, 0.96f}},
     {{0.7f, 0.6f, -0.7f}, {0.05f, 0.06f, 0.09f}, {0.24f, 0.30f, 0.44f}}},
    // Sandstone floor, terracotta walls, a low evening sun from the left.
    {Rgb(0.62f, 0.50f, 0.36f), Rgb(0.76f, 0.64f, 0.47f), Rgb(0.50f, 0.24f, 0.15f),
     Rgb(0.66f, 0.34f, 0.21f), Rgb(0.30f, 0.17f, 0.11f), Rgb(0.48f, 0.30f, 0.19f),
     {{-1.0f, 0.6f, 0.6f}, {0.40f, 0.36f, 0.32f}, {0.94f, 0.80f, 0.62f}},
     {{0.8f, 0.5f, -0.6f}, {0.07f, 0.05f, 0.06f}, {0.34f, 0.28f, 0.40f}}},
};

// Images are drawn on several threads, each image on one thread at a time:
// the palette is per thread, set around each call of a themed shader.
static thread_local int currentTheme = 0;

const ThemePalette& CurrentPalette() { return kPalettes[currentTheme]; }

Shader InTheme(int theme, Shader shader)
{
    return [theme, shader](float u, float v) {
        int before = currentTheme;
        currentTheme = theme;
        Color c = shader(u, v);
        currentTheme = before;
        return c;
    };
}

std::string ThemeDir(int theme) { return "data/gfx/theme" + std::to_string(theme + 1) + "/"; }

// Positions with one decimal, colours with two, as the light files have
// always been written.
static bool PrintLight(FILE* f, int n, const ThemeLight& l)
{
    return fprintf(f,
                   "Light%d_Position=%.1f,%.1f,%.1f\n"
                   "Light%d_Ambient=%.2f,%.2f,%.2f\n"
                   "Light%d_Diffuse=%.2f,%.2f,%.2f\n",
                   n, l.position[0], l.position[1], l.position[2], n, l.ambient[0], l.ambient[1],
                   l.ambient[2], n, l.diffuse[0], l.diffuse[1], l.diffuse[2]) > 0;
}

bool WriteThemeIni(const std::string& root, std::string& failed)
{
    for (int t = 0; t < kThemeCount; ++t) {
        std::error_code ec;
        std::filesystem::create_directories(root + "/" + ThemeDir(t), ec);
        std::string path = root + "/" + ThemeDir(t) + "theme.ini";
        FILE* f = fopen(path.c_str(), "wb");
        bool ok = f && PrintLight(f, 0, kPalettes[t].key) && PrintLight(f, 1, kPalettes[t].fill);
        if (f && fclose(f) != 0)
            ok = false;
        if (!ok) {
            failed = ThemeDir(t) + "theme.ini";
            return false;
        }
    }
    return true;
}

static int drawnTheme = 0;  // the theme AddThemeArt is listing

static ArtImage Theme(const char* name, const Shader& shader)
{
    return {ThemeDir(drawnTheme) + name, 128, 128, 3, InTheme(drawnTheme, shader)};
}

// Bevelled block: the edge band is lit on the top and left, shaded on the
// bottom and right, with a dark joint at the very edge.
static Color Bevel(Color c, float u, float v, float width)
{
    float left = u, right = 1 - u, top = v, bottom = 1 - v;
    float edge = std::min(std::min(left, right), std::min(top, bottom));
    float band = 1.0f - SmoothStep(width * 0.7f, width, edge);
    float lit = (edge == left || edge == top) ? 0.22f : -0.28f;
    c = Scale(c, 1.0f + lit * band);
    return Scale(c, 0.55f + 0.45f * SmoothStep(0.003f, 0.015f, edge));
}

static Color WallStone(float u, float v)
{
    float broad = PeriodicFbm(u * 4, v * 4, 4, 4, 41);
    float grain = PeriodicFbm(u * 20, v * 20, 20, 2, 42);
    Color c = Mix(CurrentPalette().wallDark, CurrentPalette().wallLight, broad);
    return Scale(c, 0.90f + 0.16f * grain);
}

static Color WallTop(float u, float v) { return Bevel(WallStone(u, v), u, v, 0.09f); }

// A wall side spans one cell across but only half a cell high, so its
// image is squashed two to one: blocks are drawn twice as tall as they end
// up. Top lip, then two courses of offset blocks.
static Color WallSide(float u, float v)
{
    Color c = Scale(WallStone(u, v * 0.5f), 0.92f);
    if (v < 0.10f)
        return Scale(c, 1.25f - 0.25f * SmoothStep(0.07f, 0.10f, v));
    float course = (v - 0.10f) / 0.45f;
    int row = (int)course;
    float cv = course - row;
    float cu = Fract(u * 2 + (row % 2) * 0.5f);
    float mortar = std::min(SmoothStep(0.0f, 0.05f, cv), SmoothStep(0.0f, 0.025f, std::min(cu, 1 - cu)));
    c = Scale(c, 1.0f + 0.12f * (1 - SmoothStep(0.05f, 0.2f, cv)) - 0.10f * SmoothStep(0.8f, 1.0f, cv));
    return Scale(c, 0.45f + 0.55f * mortar);
}

// Board edge skirt and hole walls: layered dark rock, darker towards the
// bottom so that holes look deep.
static Color BoardEdge(float u, float v)
{
    float strata = PeriodicFbm(u * 2, v * 10, 2, 4, 51);
    Color c = Mix(CurrentPalette().edgeDark, CurrentPalette().edgeLight, strata);
    c = Scale(c, 1.0f - 0.80f * v);
    if (v < 0.06f)
        c = Scale(c, 1.35f);
    return c;
}

// Doors: orange metal, hazard stripes round the top so a door reads as
// something that moves.
static Color DoorSide(float u, float v)
{
    Color c = Color{0.92f, 0.52f, 0.16f, 1};
    Color m = MetalPlate(u, v, 61);
    c = Color{c.r * m.r, c.g * m.g, c.b * m.b, 1};
    float panel = std::min(Fract(u * 2), 1 - Fract(u * 2));
    c = Scale(c, 0.7f + 0.3f * SmoothStep(0.0f, 0.04f, panel));
    float rivet = SmoothStep(0.035f, 0.02f, std::hypot(Fract(u * 2) - 0.5f, (v - 0.3f) * 0.5f));
    c = Mix(c, Rgb(1.0f, 0.85f, 0.6f), rivet);
    if (v < 0.12f)
        c = Scale(c, 1.2f);
    return c;
}

static Color DoorTop(float u, float v)
{
    Color m = MetalPlate(u, v, 62);
    Color c = Color{0.95f * m.r, 0.55f * m.g, 0.18f * m.b, 1};
    float left = u, right = 1 - u, top = v, bottom = 1 - v;
    float edge = std::min(std::min(left, right), std::min(top, bottom));
    if (edge < 0.26f) {
        bool dark = Fract((u + v) * 4) < 0.5f;
        c = dark ? Rgb(0.12f, 0.11f, 0.10f) : Rgb(0.98f, 0.80f, 0.10f);
    }
    return Bevel(c, u, v, 0.05f);
}

// Arrival pad: a flat ring in the marble's colour round a floor-coloured
// middle, carrying the marble's own dots. A filled disc read as a marble
// seen from above; a ring with stone inside never does.
static Color Pad(float u, float v, Color disc, Color ring, int dots)
{
    float r = CentreDistance(u, v);
    Color c = StoneFloor(u, v);
    float band = SmoothStep(0.47f, 0.45f, r) * SmoothStep(0.23f, 0.25f, r);
    float outline = SmoothStep(0.018f, 0.008f, std::fabs(r - 0.46f)) + SmoothStep(0.018f, 0.008f, std::fabs(r - 0.24f));
    c = Mix(c, disc, band);
    c = Mix(c, Rgb(0.05f, 0.05f, 0.06f), std::min(1.0f, outline) * 0.85f);
    for (int i = 0; i < dots; i++) {
        float a = 2 * kPi * i / dots - kPi / 2;
        float d = std::hypot(u - 0.5f - 0.35f * std::cos(a), v - 0.5f - 0.35f * std::sin(a));
        c = Mix(c, Rgb(0.05f, 0.05f, 0.06f), SmoothStep(0.105f, 0.095f, d));
        c = Mix(c, ring, SmoothStep(0.090f, 0.080f, d));
    }
    return c;
}

// Marble start: a flat pale plate with a dark cross, nothing like the dark
// dish of a hollow.
static Color StartPad(float u, float v)
{
    float r = CentreDistance(u, v);
    float dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
    Color c = StoneFloor(u, v);
    Color plate = Scale(Rgb(0.93f, 0.90f, 0.78f), 0.95f + 0.05f * PeriodicFbm(u * 8, v * 8, 8, 2, 131));
    c = Mix(c, plate, SmoothStep(0.42f, 0.40f, r));
    c = Mix(c, Rgb(0.10f, 0.10f, 0.12f), SmoothStep(0.018f, 0.008f, std::fabs(r - 0.41f)));
    float cross = SmoothStep(0.095f, 0.08f, std::min(dx, dy)) * SmoothStep(0.40f, 0.38f, std::max(dx, dy));
    return Mix(c, Rgb(0.12f, 0.14f, 0.20f), cross);
}

// Button: a square plate, never round like a marble. Up, it stands bright
// with its lit edge at the top left; pressed, it sits dark and sunken with
// the shadow on that side.
static Color Button(float u, float v, bool down)
{
    float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    Color c = Scale(StoneFloor(u, v), 0.8f);
    float inner = edge - 0.14f;
    if (inner < 0)
        return Mix(c, Rgb(0.06f, 0.06f, 0.06f), SmoothStep(0.09f, 0.14f, edge));
    // Pressed, the plate drops into its frame, which shows as a bright band.
    if (down && inner < 0.10f)
        return Scale(Rgb(1.0f, 0.82f, 0.25f), 0.9f + 0.1f * MetalPlate(u, v, 72).r);
    Color face = down ? Rgb(0.16f, 0.14f, 0.12f) : Rgb(1.0f, 0.78f, 0.20f);
    face = Scale(face, 0.9f + 0.1f * MetalPlate(u, v, 71).r);
    bool litSide = (u - 0.5f) + (v - 0.5f) < 0;
    float rim = 1.0f - SmoothStep(0.0f, 0.06f, inner);
    float light = litSide != down ? 0.35f : -0.45f;
    face = Scale(face, 1.0f + light * rim);
    float groove = SmoothStep(0.012f, 0.004f, std::fabs(inner - 0.10f));
    return Mix(face, Scale(face, down ? 1.6f : 0.55f), groove);
}

static Color TeleporterPlate(float u, float v)
{
    return Bevel(Scale(MetalPlate(u, v, 81), 0.30f), u, v, 0.06f);
}

static Color TeleportEntry(float u, float v)
{
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::hypot(dx, dy);
    float a = std::atan2(dy, dx);
    float spiral = 0.5f + 0.5f * std::sin(3 * a + r * 40);
    float inside = SmoothStep(0.42f, 0.38f, r);
    Color glow = Mix(Rgb(0.35f, 0.05f, 0.45f), Rgb(1.0f, 0.45f, 1.0f), spiral * (1 - r * 1.5f));
    glow = Mix(glow, Rgb(1, 0.9f, 1), SmoothStep(0.10f, 0.0f, r));
    return Mix(TeleporterPlate(u, v), glow, inside);
}

static Color TeleportExit(float u, float v)
{
    float r = CentreDistance(u, v);
    float rings = 0.5f + 0.5f * std::cos(r * 2 * kPi * 6);
    float inside = SmoothStep(0.42f, 0.38f, r);
    Color glow = Mix(Rgb(0.02f, 0.25f, 0.35f), Rgb(0.45f, 1.0f, 1.0f), rings * (1 - r * 1.6f));
    glow = Mix(glow, Rgb(0.9f, 1, 1), SmoothStep(0.09f, 0.0f, r));
    return Mix(TeleporterPlate(u, v), glow, inside);
}

// Slopes: v runs from the high edge (0) to the low edge (1); the chevrons' tips
// point downhill (toward v = 1) and the surface darkens as it descends.
static Color Slope(float u, float v)
{
    Color c = Mix(Rgb(0.70f, 0.62f, 0.46f), Rgb(0.55f, 0.47f, 0.34f), v);
    c = Scale(c, 0.92f + 0.16f * PeriodicFbm(u * 6, v * 6, 6, 3, 91));
    float chevron = Fract(v * 2 + std::fabs(u - 0.5f) * 1.2f + 0.25f);
    float stripe = SmoothStep(0.0f, 0.05f, chevron) * SmoothStep(0.30f, 0.25f, chevron);
    c = Mix(c, Rgb(0.32f, 0.22f, 0.12f), stripe * 0.55f);
    float edge = std::min(u, 1 - u);
    return Scale(c, 0.75f + 0.25f * SmoothStep(0.0f, 0.05f, edge));
}

// Bumps and hollows are low, so the texture carries the shape. A bump is a
// light dome lit at the top left, dark at the bottom right and casting a
// shadow on the floor there; a hollow is a dark bowl lit on its far rim.
static Color BumpTexture(float u, float v)
{
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::hypot(dx, dy);
    Color c = StoneFloor(u, v);
    float shadow = SmoothStep(0.46f, 0.36f, std::hypot(dx - 0.06f, dy - 0.06f));
    c = Scale(c, 1.0f - 0.45f * shadow);
    float dome = SmoothStep(0.43f, 0.40f, r);
    float nx = dx / 0.43f, ny = dy / 0.43f;
    float light = 0.75f + 0.9f * (-nx - ny) * 0.5f;
    Color clay = Scale(Rgb(0.95f, 0.72f, 0.40f), std::max(0.25f, light));
    float spot = SmoothStep(0.16f, 0.0f, std::hypot(dx + 0.13f, dy + 0.13f));
    clay = Mix(clay, Rgb(1.0f, 0.97f, 0.88f), spot * 0.8f);
    return Mix(c, clay, dome);
}

static Color HollowTexture(float u, float v)
{
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::hypot(dx, dy);
    Color c = StoneFloor(u, v);
    float bowl = SmoothStep(0.46f, 0.42f, r);
    float light = 1.0f + 1.2f * (dx + dy);
    Color inner = Scale(Rgb(0.22f, 0.24f, 0.30f), std::max(0.3f, (0.45f + 1.3f * r) * light));
    c = Mix(c, inner, bowl);
    float contour = SmoothStep(0.012f, 0.0f, std::fabs(Fract(r * 8) - 0.5f) - 0.47f);
    return Mix(c, Scale(inner, 0.6f), contour * bowl * 0.6f);
}

static void AddOneTheme(ArtList& list)
{
    list.push_back(Theme("solpierre.png", StoneFloor));
    list.push_back(Theme("plateau_bord.png", BoardEdge));
    list.push_back(Theme("mur_cote.png", WallSide));
    list.push_back(Theme("mur_dessus.png", WallTop));
    list.push_back(Theme("porte_cote.png", DoorSide));
    list.push_back(Theme("porte_dessus.png", DoorTop));
    list.push_back(Theme("balle_depart.png", StartPad));
    for (int i = 0; i < 6; i++) {
        char name[32];
        snprintf(name, sizeof name, "balle_arrivee%d.png", i + 1);
        Color disc = MarbleColour(i);
        list.push_back(Theme(name, [disc, i](float u, float v) {
            return Pad(u, v, disc, MarbleAccent(i), i + 1);
        }));
    }
    list.push_back(Theme("bouton_off.png", [](float u, float v) { return Button(u, v, false); }));
    list.push_back(Theme("bouton_on.png", [](float u, float v) { return Button(u, v, true); }));
    list.push_back(Theme("teleporteur_depart.png", TeleportEntry));
    list.push_back(Theme("teleporteur_arrivee.png", TeleportExit));
    list.push_back(Theme("pente.png", Slope));
    list.push_back(Theme("objet_bosse.png", BumpTexture));
    list.push_back(Theme("objet_creux.png", HollowTexture));
}

void AddThemeArt(ArtList& list)
{
    for (drawnTheme = 0; drawnTheme < kThemeCount; ++drawnTheme)
        AddOneTheme(list);
    drawnTheme = 0;
}
