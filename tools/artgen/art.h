// The texture generator's pieces. Each Add* lists its images; DrawImages
// draws a list under `root` (the data.pak staging tree) with their member
// names. Every shader is a pure function of (u, v), so images can be drawn
// side by side on several threads and still come out the same.
#ifndef KV_TOOLS_ARTGEN_ART_H
#define KV_TOOLS_ARTGEN_ART_H

#include "tools/artkit/image.h"

#include <string>
#include <vector>

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

// Materials shared by several images, periodic in u and v with period 1 so
// that cells and tiles join without a seam.
Color StoneFloor(float u, float v);
Color Mud(float u, float v);
Color Ice(float u, float v);
Color MetalPlate(float u, float v, int seed);

// The six marble colours, index 0 to 5 (marble 1 to 6 in file names).
Color MarbleColour(int index);
// Darker and lighter shades of a marble colour for patterns drawn on it.
Color MarbleAccent(int index);

// Helpers for round shapes drawn on a cell: distance from the centre.
float CentreDistance(float u, float v);

// One image to draw with 4 x 4 supersampling into root/member.
struct ArtImage {
    std::string member;
    int width, height, channels;
    Shader shader;
};
using ArtList = std::vector<ArtImage>;

void AddThemeArt(ArtList& list);
void AddFloorStrips(ArtList& list);
void AddBallArt(ArtList& list);
void AddScreenArt(ArtList& list);

// The chapter themes: each has its own floor, wall and board-edge stone and
// its own lights. The cell art (pads, buttons, doors, marbles) keeps its
// colours in every theme, drawn over the theme's floor.
enum { kThemeCount = 3 };
// A light of theme.ini: position is a direction in board space.
struct ThemeLight {
    float position[3], ambient[3], diffuse[3];
};
struct ThemePalette {
    Color floorDark, floorLight;  // flagstone, between the two by broad noise
    Color wallDark, wallLight;
    Color edgeDark, edgeLight;    // board skirt and hole walls
    ThemeLight key, fill;         // theme.ini's Light0 and Light1
};
// The palette of the theme whose image the calling thread is drawing.
const ThemePalette& CurrentPalette();
// shader drawn with theme (0-based) as the current palette.
Shader InTheme(int theme, Shader shader);
// "data/gfx/theme<theme+1>/"
std::string ThemeDir(int theme);

// false with the member name that could not be written in failed.
bool WriteThemeIni(const std::string& root, std::string& failed);

// Draws and writes every image of `list` on up to `threads` threads. Returns
// false when a file cannot be written, with its member name in `failed`.
bool DrawImages(const std::string& root, const ArtList& list, int threads, std::string& failed);

#endif
