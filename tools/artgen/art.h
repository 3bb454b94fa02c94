// The texture generator's pieces. Each Draw* writes its images under `root`
// (the data.pak staging tree) with their member names and returns false when
// a file cannot be written.
#ifndef KV_TOOLS_ARTGEN_ART_H
#define KV_TOOLS_ARTGEN_ART_H

#include "tools/artkit/image.h"

#include <string>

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

// Draws one image with 4 x 4 supersampling and writes it as root/member.
bool DrawImage(const std::string& root, const std::string& member, int width, int height,
               int channels, const Shader& shader);

bool DrawThemeArt(const std::string& root);
bool DrawFloorStrips(const std::string& root);
bool DrawBallArt(const std::string& root);
bool DrawScreenArt(const std::string& root);

#endif
