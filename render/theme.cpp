/*
 * Loads a numbered theme. LoadTheme reads the theme's light triples, copies them into themeLights
 * and sends the light colours to OpenGL, then frees the previous textures, generates fresh names
 * for the whole texture list and loads each image into its name. The texture names of Theme form
 * one contiguous run of GLuint, which FreeTheme deletes and zeroes in one call. ResetGameLighting
 * reapplies lights and material for a new window and switches the shared clamp tables to edge
 * clamping when edgeClampSupported is set; PlaceCamera builds the modelview of a 3D frame.
 */
#include "render/theme.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "core/state.h"
#include "res/ini_file.h"

Theme theme;

// The lights and material before any theme is loaded.
ThemeLights themeLights = {
    {0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.9f, 0.9f, 1.0f}, {-1.0f, 0.8f, -1.0f, 0.0f},
    {0.2f, 0.0f, 0.0f, 1.0f}, {0.8f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.5f, 1.0f, 0.0f},
    {0.25f, 0.25f, 0.25f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
};

ThemeLightTriples themeLightTriples;

// A pak path names the archive, then the member; a theme number and slash are appended to
// THEME_ROOT, while file names go straight after MARBLE_DIR's trailing slash.
static const char THEME_ROOT[] = "zip:data.pak,data/gfx/theme";
static const char MARBLE_DIR[] = "zip:data.pak,data/gfx/billes/";

// ---------------------------------------------------------------------------
// theme.ini
// ---------------------------------------------------------------------------

void ParseLightTriple(const char* text, float out[3])
{
    float values[3];
    // sscanf stops at the first number it cannot read and returns how many it stored, so "1,2"
    // sets x and y and keeps z; empty text returns -1 and stores nothing.
    int found = sscanf(text, "%f,%f,%f", &values[0], &values[1], &values[2]);
    for (int i = 0; i < found && i < 3; i++)
        out[i] = values[i];
}

void ReadThemeIni(const char* path)
{
    IniFile ini;
    ini.Load(path);
    struct {
        const char* key;
        float* triple;
    } keys[] = {
        {"Light0_Position", themeLightTriples.light0Position},
        {"Light0_Ambient", themeLightTriples.light0Ambient},
        {"Light0_Diffuse", themeLightTriples.light0Diffuse},
        {"Light1_Position", themeLightTriples.light1Position},
        {"Light1_Ambient", themeLightTriples.light1Ambient},
        {"Light1_Diffuse", themeLightTriples.light1Diffuse},
    };
    for (auto& k : keys) {
        AString value;
        // A missing key becomes "0,0,0", so its triple is reset to zero rather than kept from the
        // previous theme.
        if (!ini.GetValue(k.key, value))
            value.Assign("0,0,0");
        ParseLightTriple(value.c_str(), k.triple);
    }
}

static void CopyTriple(float* to, const float* from)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

static void UseLightTriples()
{
    // Only x, y, z and r, g, b change; each fourth component keeps its initial value, so positions
    // stay directional (w = 0) and colours keep alpha 1.
    const ThemeLightTriples& t = themeLightTriples;
    CopyTriple(themeLights.light0Position, t.light0Position);
    CopyTriple(themeLights.light0Ambient, t.light0Ambient);
    CopyTriple(themeLights.light0Diffuse, t.light0Diffuse);
    CopyTriple(themeLights.light1Position, t.light1Position);
    CopyTriple(themeLights.light1Ambient, t.light1Ambient);
    CopyTriple(themeLights.light1Diffuse, t.light1Diffuse);
}

// ---------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------

enum Loader { RGB, ALPHA, STRIP };

struct ThemeTexture {
    GLuint* name;         // first name; a strip has FLOOR_TILE_COUNT
    const char* file;
    int inThemeDir;       // 0: from the marble directory shared by all themes
    Loader loader;
    const TexParams* params;
};

static int LoadThemeTexture(const ThemeTexture& t, const char* themeDir)
{
    char path[512];
    // themeDir already ends with a slash, so the file name is appended directly; snprintf cuts a
    // path longer than 511 characters.
    snprintf(path, sizeof path, "%s%s", t.inThemeDir ? themeDir : MARBLE_DIR, t.file);
    switch (t.loader) {
    case RGB: return LoadTextureRGB(path, *t.name, t.params);
    case ALPHA: return InitTextureAlphaGL(path, *t.name, t.params);
    // A strip passes its whole name array and the whole FloorTileParams table, one entry per tile.
    case STRIP: return InitTextureListGL(path, t.name, FLOOR_TILE_COUNT, t.params);
    }
    return 0;
}

static void GenerateNames(const ThemeTexture* list, int count)
{
    for (int i = 0; i < count; i++)
        glGenTextures(list[i].loader == STRIP ? FLOOR_TILE_COUNT : 1, list[i].name);
    theme.namesAllocated = 1;
}

int LoadTheme(int themeNumber)
{
    char themeDir[256], iniPath[256];
    // themeNumber counts from 0: theme 0 reads theme1/.
    snprintf(themeDir, sizeof themeDir, "%s%d/", THEME_ROOT, themeNumber + 1);
    snprintf(iniPath, sizeof iniPath, "%s%d/theme.ini", THEME_ROOT, themeNumber + 1);
    ReadThemeIni(iniPath);
    UseLightTriples();
    glLightfv(GL_LIGHT0, GL_AMBIENT, themeLights.light0Ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, themeLights.light0Diffuse);
    glLightfv(GL_LIGHT1, GL_AMBIENT, themeLights.light1Ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, themeLights.light1Diffuse);

    Theme& t = theme;
    const TexParams* R = &TexParamsRepeat;
    const ThemeTexture list[] = {
        {&t.boardEdge, "plateau_bord.png", 1, RGB, &TexParamsSide},
        {&t.wallSide, "mur_cote.png", 1, RGB, &TexParamsSide},
        {&t.doorSide, "porte_cote.png", 1, RGB, &TexParamsSide},
        {&t.wallTop, "mur_dessus.png", 1, RGB, R},
        {&t.doorTop, "porte_dessus.png", 1, RGB, R},
        {&t.stoneFloor, "solpierre.png", 1, RGB, R},
        {&t.startPad, "balle_depart.png", 1, RGB, R},
        {&t.arrival[0], "balle_arrivee1.png", 1, RGB, R},
        {&t.arrival[1], "balle_arrivee2.png", 1, RGB, R},
        {&t.arrival[2], "balle_arrivee3.png", 1, RGB, R},
        {&t.arrival[3], "balle_arrivee4.png", 1, RGB, R},
        {&t.arrival[4], "balle_arrivee5.png", 1, RGB, R},
        {&t.arrival[5], "balle_arrivee6.png", 1, RGB, R},
        {&t.buttonUp, "bouton_off.png", 1, RGB, R},
        {&t.buttonDown, "bouton_on.png", 1, RGB, R},
        {&t.teleporterEntry, "teleporteur_depart.png", 1, RGB, R},
        {&t.teleporterExit, "teleporteur_arrivee.png", 1, RGB, R},
        {&t.slope, "pente.png", 1, RGB, R},
        {&t.bump, "objet_bosse.png", 1, RGB, R},
        {&t.hollow, "objet_creux.png", 1, RGB, R},
        {&t.marble[0], "bille1.png", 0, RGB, R},
        {&t.marble[1], "bille2.png", 0, RGB, R},
        {&t.marble[2], "bille3.png", 0, RGB, R},
        {&t.marble[3], "bille4.png", 0, RGB, R},
        {&t.marble[4], "bille5.png", 0, RGB, R},
        {&t.marble[5], "bille6.png", 0, RGB, R},
        {&t.bonus, "bonus.png", 0, RGB, R},
        {&t.bonusShadow, "shadowbonus.png", 0, ALPHA, R},
        {t.mudTiles, "solsbouepierre.png", 1, STRIP, FloorTileParams},
        {t.iceTiles, "solsglacepierre.png", 1, STRIP, FloorTileParams},
        {&t.marbleShadow, "shadow.png", 0, ALPHA, R},
    };
    const int count = (int)(sizeof list / sizeof list[0]);
    // The previous textures are deleted before new names are generated, so reloading a theme does
    // not leak names.
    FreeTheme();
    GenerateNames(list, count);
    for (int i = 0; i < count; i++)
        if (!LoadThemeTexture(list[i], themeDir))
            return 0;
    return 1;
}

// FreeTheme deletes the names as one run: they must stay laid out together.
static_assert(offsetof(Theme, marbleShadow) - offsetof(Theme, boardEdge) ==
                  (28 + 2 * FLOOR_TILE_COUNT) * sizeof(GLuint),
              "the texture names of Theme must be contiguous");

void FreeTheme()
{
    if (!theme.namesAllocated)
        return;
    // The names from boardEdge to marbleShadow are laid out as one run of GLuint.
    GLuint* first = &theme.boardEdge;
    // The pointer difference in GLuint units plus one counts both ends: 58 + 1 = 59 names,
    // matching the static_assert.
    GLsizei count = (GLsizei)(&theme.marbleShadow - first) + 1;
    glDeleteTextures(count, first);
    // Zeroing leaves Theme holding no deleted name.
    memset(first, 0, (size_t)count * sizeof(GLuint));
    theme.namesAllocated = 0;
}

// ---------------------------------------------------------------------------
// Lighting and camera
// ---------------------------------------------------------------------------

void ResetGameLighting(int width, int height)
{
    gameState.screenWidth = width;
    gameState.screenHeight = height;
    // Only light colours and material are set here; light positions are sent per frame.
    glLightfv(GL_LIGHT0, GL_AMBIENT, themeLights.light0Ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, themeLights.light0Diffuse);
    glLightfv(GL_LIGHT1, GL_AMBIENT, themeLights.light1Ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, themeLights.light1Diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, themeLights.materialAmbient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, themeLights.materialDiffuse);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Textures already uploaded keep the wrap they were given; only later loads use the edge
    // clamp.
    if (edgeClampSupported)
        UseEdgeClampInTexParams();
}

void SetLight0Colour(float r, float g, float b, float a)
{
    float diffuse[4] = {r, g, b, a};
    float ambient[4] = {0.8f * r, 0.8f * g, 0.8f * b, a};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
}

void PlaceCamera(float yaw, float pitch, float distance)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL applies the last call first to each vertex: yaw about the vertical axis, then pitch,
    // then the move back by distance, so the view turns about the origin.
    glTranslatef(0, 0, -distance);
    glRotatef(pitch, -1, 0, 0);
    glRotatef(yaw, 0, -1, 0);
}
