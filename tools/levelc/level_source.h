// The level source format (data/level/README.md) and its compiler into the
// game's binary level file. The tools share this code: levelc writes the
// archive members, the solver compiles a source directly to search it.
#ifndef KV_TOOLS_LEVEL_SOURCE_H
#define KV_TOOLS_LEVEL_SOURCE_H

#include <stdint.h>

#include <string>
#include <vector>

// Cell types of the level file, by the byte stored in it.
enum SourceCellType {
    SrcVoid = 0, SrcMud = 1, SrcStone = 2, SrcIce = 3, SrcBallStart = 4,
    SrcArrival = 5, SrcWall = 6, SrcHole = 7, SrcHollow = 8, SrcBump = 9,
    SrcButton = 10, SrcDoor = 11, SrcTeleporter = 12, SrcTeleportArrival = 13,
    SrcSlopePlusY = 14, SrcSlopeMinusX = 15, SrcSlopeMinusY = 16, SrcSlopePlusX = 17,
    SrcBonusMud = 21, SrcBonusStone = 22, SrcBonusIce = 23
};

// Side bits of a cell's walls byte.
enum { SideHighX = 1, SideHighY = 2, SideLowX = 4, SideLowY = 8 };

// What the game's data model can hold.
enum {
    SourceMaxSide = 32,
    SourceMaxMarbles = 6,
    SourceMaxColour = 5,
    SourceMaxDoorCells = 64,
    SourceMaxBonuses = 8
};

struct SourceCell {
    uint8_t type, walls, param, state;
};

struct SourceLevel {
    std::string id;                // the name after "level", names its solution
    int line;                      // line of the "level" keyword
    uint32_t timeLimit;            // seconds
    int width, height;
    std::vector<SourceCell> cells; // row-major, width x height
    // Shown to the player, per language (SourceLanguages): a display name, a
    // one-line hint, and on the first level of a chapter the chapter's title.
    std::string name[2], hint[2], chapter[2];
};

// The languages of the level texts, by index into the arrays above.
enum { SourceEnglish = 0, SourceFrench = 1, SourceLanguageCount = 2 };
extern const char* const kSourceLanguages[SourceLanguageCount]; // "en", "fr"

// Limits on the texts, in characters.
enum { SourceMaxNameChars = 40, SourceMaxHintChars = 60, SourceMaxChapterChars = 40 };

// Parses a whole source text. On the first fault returns false and sets error
// to "FILE:LINE:COLUMN: what is wrong"; lines and columns count from 1, and
// columns count characters, not bytes.
bool ParseLevelSource(const std::string& fileName, const std::string& text,
                      std::vector<SourceLevel>& levels, std::string& error);

// Computes the side masks of walls, doors and slopes and the mud and ice edge
// tiles of the stone around those floors. Idempotent on a parsed level.
void DeriveLevelCells(SourceLevel& level);

// The level file: a signed count, then per level width, height, time limit
// and the cells, all little-endian.
std::string EncodeLevelFile(const std::vector<SourceLevel>& levels);

// The level texts of one language as "Key=text" lines (UTF-8, LF), the keys
// the game looks up: Chapters, Chapter<k>, ChapterStart<k>, ChapterTheme<k>,
// Name<i>, Hint<i>; k and i count from 1.
std::string EncodeLevelTexts(const std::vector<SourceLevel>& levels, int language);

// Reads a source file, parses and derives it. Sets error as above (a file
// that cannot be read gives "FILE: cannot read").
bool CompileLevelSourceFile(const std::string& path, std::vector<SourceLevel>& levels,
                            std::string& error);

// The mud or ice tile a stone cell takes from which of its eight neighbours
// belong to the area, or -1 when none does. Bits: 1 -y, 2 +x, 4 +y, 8 -x
// (sides); 16 -x-y, 32 +x-y, 64 +x+y, 128 -x+y (diagonals). `reach` gives, per
// side in the order -y, +x, +y, -x, how many of the three cells along that
// side are in the area; it breaks ties when three or four sides touch.
int EdgeTileFor(int around, const int reach[4]);

#endif
