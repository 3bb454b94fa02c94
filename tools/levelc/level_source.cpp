// Level source parser, cell derivation and level file writer. The format is
// told in data/level/README.md; every refusal names file, line and column so
// that a level designer can go straight to the fault.
#include "tools/levelc/level_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>

namespace {

// A source position, with the line counted from 1 and the column counted from 1 in characters
// rather than bytes.
struct Place {
    int line, column;
};

// One decoded character of a source line with the column it starts at.
struct SourceChar {
    unsigned code;
    int column;
};

// Map rows stay apart in `rows` until SquareMap lays them into level.cells. After that, `places`
// runs parallel to the cells, so every check can point at a cell's own source position.
struct LevelDraft {
    SourceLevel level;
    bool hasTime = false, hasMap = false;
    Place mapPlace{0, 0};
    std::vector<Place> places;     // where each cell was written, row-major
    std::vector<std::vector<SourceCell>> rows;
    std::vector<std::vector<Place>> rowPlaces;
};

// Holds the file name for messages, the first error met, and a chapter title waiting for its
// level.
struct Parser {
    std::string file;
    std::string error;
    // A "chapter" line waits here for the level that opens the chapter.
    bool chapterPending = false;
    std::string chapter[SourceLanguageCount];
    Place chapterAt{0, 0};

    // Always returns false, so a caller can return p.Fail(...) directly.
    bool Fail(Place at, const std::string& what)
    {
        error = file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + what;
        return false;
    }
};

// Splits UTF-8 into characters with their columns; a malformed byte becomes
// U+FFFD, which no cell accepts, so it is reported where it stands.
std::vector<SourceChar> DecodeLine(const std::string& line)
{
    std::vector<SourceChar> out;
    size_t i = 0;
    int column = 1;
    while (i < line.size()) {
        unsigned char c = (unsigned char)line[i];
        // The lead byte gives the count of continuation bytes: 0 below 0x80, 1 for 110xxxxx, 2 for
        // 1110xxxx and 3 for 11110xxx. Any other lead byte, a stray continuation byte among them,
        // gives -1 and becomes U+FFFD.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // For bytes C3 A9, extra is 1 and the lead keeps 0xC3 & 0x1F = 0x03; the loop then gives
        // (0x03 << 6) | 0x29 = 0xE9.
        unsigned code = extra < 0 ? 0xFFFD : extra == 0 ? c : (c & (0x3F >> extra));
        size_t next = i + 1;
        for (int k = 0; k < extra; k++, next++) {
            // When a continuation byte is missing, `next` stops at that byte, so it starts the
            // next character instead of being swallowed.
            if (next >= line.size() || ((unsigned char)line[next] & 0xC0) != 0x80) {
                code = 0xFFFD;
                break;
            }
            code = (code << 6) | ((unsigned char)line[next] & 0x3F);
        }
        // The column advances by one per character, whatever its byte length.
        out.push_back({code, column++});
        i = next;
    }
    return out;
}

std::string Trim(const std::string& s)
{
    // Only spaces and tabs count as blank, and a line holding nothing else gives "".
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string Printable(unsigned code)
{
    // For example, x prints as 'x' with quotes, a tab as U+0009 and a malformed byte as U+FFFD.
    if (code >= 0x20 && code < 0x7F)
        return std::string("'") + (char)code + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", code);
    return buf;
}

// Cells whose second character must be a digit, with the highest digit allowed.
struct ParamCell {
    char key;
    uint8_t type;
    int maxDigit;
    const char* what;
};

// These keys are searched before kPlainCells; 'o' here and 'O' there are distinct cells.
const ParamCell kParamCells[] = {
    {'o', SrcBallStart, SourceMaxColour, "marble colour"},
    {'@', SrcArrival, SourceMaxColour, "pad colour"},
    {'b', SrcButton, 9, "button group"},
    {'d', SrcDoor, 9, "door group"},
    {'T', SrcTeleporter, 9, "teleporter target"},
    {'t', SrcTeleportArrival, 9, "teleporter arrival number"},
};

// Cells without a parameter; `bonus` is the type the floor takes with '$'.
struct PlainCell {
    char key;
    uint8_t type;
    uint8_t bonus;
};

// A bonus of 0 marks the cells that have no '$' form.
const PlainCell kPlainCells[] = {
    {' ', SrcVoid, 0}, {'_', SrcVoid, 0}, {'.', SrcStone, SrcBonusStone},
    {'%', SrcMud, SrcBonusMud}, {'~', SrcIce, SrcBonusIce}, {'#', SrcWall, 0},
    {'O', SrcHole, 0}, {'u', SrcHollow, 0}, {'n', SrcBump, 0},
    {'v', SrcSlopePlusY, 0}, {'<', SrcSlopeMinusX, 0}, {'^', SrcSlopeMinusY, 0},
    {'>', SrcSlopePlusX, 0},
};

// Decodes the cell written as `first` and `second` (second is ' ' when the
// line ends after the first character).
bool DecodeCell(Parser& p, int line, SourceChar first, SourceChar second, SourceCell& cell)
{
    // The cell is reset first, so a failed decode leaves void behind.
    cell = {SrcVoid, 0, 0, 0};
    for (const ParamCell& pc : kParamCells) {
        if (first.code != (unsigned)pc.key)
            continue;
        // "d3" gives door group 3. A space after the key gives ' ' - '0' = -16 and fails, so these
        // cells always need their digit.
        int digit = (int)second.code - '0';
        if (digit < 0 || digit > pc.maxDigit)
            return p.Fail({line, second.column}, std::string(pc.what) + " must be a digit 0 to " +
                                                     std::to_string(pc.maxDigit) + ", not " + Printable(second.code));
        cell.type = pc.type;
        cell.param = (uint8_t)digit;
        return true;
    }
    for (const PlainCell& pc : kPlainCells) {
        if (first.code != (unsigned)pc.key)
            continue;
        cell.type = pc.type;
        // The second character may repeat the first, so "##" and "# " both mean a wall.
        if (second.code == ' ' || second.code == first.code)
            return true;
        if (second.code == '$' && pc.bonus) {
            cell.type = pc.bonus;
            return true;
        }
        return p.Fail({line, second.column}, Printable(first.code) + " takes no " +
                                                 (second.code == '$' ? "bonus" : "parameter " + Printable(second.code)));
    }
    return p.Fail({line, first.column}, "unknown cell " + Printable(first.code));
}

bool ParseMapRow(Parser& p, LevelDraft& d, int line, const std::string& text)
{
    std::vector<SourceChar> chars = DecodeLine(text);
    // An overlong row is refused at the first character beyond the limit, before any cell is
    // decoded.
    if (chars.size() > 2 * SourceMaxSide)
        return p.Fail({line, chars[2 * SourceMaxSide].column}, "more than " + std::to_string(SourceMaxSide) + " columns");
    std::vector<SourceCell> row;
    std::vector<Place> places;
    // Characters go in pairs. An odd last character gets a space as its partner, placed one column
    // to its right for messages.
    for (size_t i = 0; i < chars.size(); i += 2) {
        SourceChar second = i + 1 < chars.size() ? chars[i + 1] : SourceChar{' ', chars[i].column + 1};
        SourceCell cell;
        if (!DecodeCell(p, line, chars[i], second, cell))
            return false;
        row.push_back(cell);
        places.push_back({line, chars[i].column});
    }
    // The row count is checked only after this row has decoded. An empty line becomes an empty
    // row, which SquareMap pads with void.
    if (d.rows.size() >= SourceMaxSide)
        return p.Fail({line, 1}, "more than " + std::to_string(SourceMaxSide) + " rows");
    d.rows.push_back(row);
    d.rowPlaces.push_back(places);
    return true;
}

// Lays the rows into the rectangle; short rows end in void.
void SquareMap(LevelDraft& d)
{
    // The width is that of the longest row.
    int width = 0;
    for (const auto& row : d.rows)
        width = std::max(width, (int)row.size());
    SourceLevel& lv = d.level;
    lv.width = width;
    lv.height = (int)d.rows.size();
    lv.cells.assign((size_t)width * lv.height, SourceCell{SrcVoid, 0, 0, 0});
    // Padding cells have no source of their own, so they carry the map line's position.
    d.places.assign(lv.cells.size(), d.mapPlace);
    for (int y = 0; y < lv.height; y++) {
        for (size_t x = 0; x < d.rows[y].size(); x++) {
            lv.cells[(size_t)y * width + x] = d.rows[y][x];
            d.places[(size_t)y * width + x] = d.rowPlaces[y][x];
        }
    }
}

bool CheckMarbles(Parser& p, const LevelDraft& d)
{
    const SourceLevel& lv = d.level;
    int marbles = 0, pads[SourceMaxColour + 1] = {}, used[SourceMaxColour + 1] = {};
    // Pads are counted over the whole map first, so a marble may come before its pad. Each marble
    // then takes one pad of its colour: with two colour-2 marbles and one colour-2 pad, the second
    // marble fails.
    for (const SourceCell& c : lv.cells)
        if (c.type == SrcArrival)
            pads[c.param]++;
    for (size_t i = 0; i < lv.cells.size(); i++) {
        const SourceCell& c = lv.cells[i];
        if (c.type != SrcBallStart)
            continue;
        if (++marbles > SourceMaxMarbles)
            return p.Fail(d.places[i], "more than " + std::to_string(SourceMaxMarbles) + " marbles");
        if (++used[c.param] > pads[c.param])
            return p.Fail(d.places[i], "marble of colour " + std::to_string(c.param) + " has no pad of its colour");
    }
    if (marbles == 0)
        return p.Fail(d.mapPlace, "level '" + lv.id + "' has no marble");
    return true;
}

bool CheckDoorsAndButtons(Parser& p, const LevelDraft& d)
{
    const SourceLevel& lv = d.level;
    // There are ten slots, one for each group digit 0 to 9, the range DecodeCell allows for
    // buttons and doors.
    int doors[10] = {};
    int buttonAt[10];
    for (int& b : buttonAt)
        b = -1;
    for (size_t i = 0; i < lv.cells.size(); i++) {
        const SourceCell& c = lv.cells[i];
        if (c.type == SrcButton) {
            if (buttonAt[c.param] >= 0)
                return p.Fail(d.places[i], "second button of group " + std::to_string(c.param));
            buttonAt[c.param] = (int)i;
        }
        if (c.type == SrcDoor && ++doors[c.param] > SourceMaxDoorCells)
            return p.Fail(d.places[i], "more than " + std::to_string(SourceMaxDoorCells) + " door cells in group " +
                                           std::to_string(c.param));
    }
    // This second pass runs only after every button and door has been counted, so a door may come
    // before its button in the map or after it.
    for (size_t i = 0; i < lv.cells.size(); i++) {
        const SourceCell& c = lv.cells[i];
        if (c.type == SrcDoor && buttonAt[c.param] < 0)
            return p.Fail(d.places[i], "door of group " + std::to_string(c.param) + " has no button");
        if (c.type == SrcButton && doors[c.param] == 0)
            return p.Fail(d.places[i], "button of group " + std::to_string(c.param) + " opens no door");
    }
    return true;
}

bool CheckTeleportersAndBonuses(Parser& p, const LevelDraft& d)
{
    const SourceLevel& lv = d.level;
    // A teleporter names its target by number, so each arrival number may appear only once.
    // Bonuses on all three floors share one limit.
    bool arrival[10] = {};
    int bonuses = 0;
    for (size_t i = 0; i < lv.cells.size(); i++) {
        const SourceCell& c = lv.cells[i];
        if (c.type == SrcTeleportArrival) {
            if (arrival[c.param])
                return p.Fail(d.places[i], "second teleporter arrival number " + std::to_string(c.param));
            arrival[c.param] = true;
        }
        if ((c.type == SrcBonusMud || c.type == SrcBonusStone || c.type == SrcBonusIce) &&
            ++bonuses > SourceMaxBonuses)
            return p.Fail(d.places[i], "more than " + std::to_string(SourceMaxBonuses) + " bonuses");
    }
    for (size_t i = 0; i < lv.cells.size(); i++) {
        const SourceCell& c = lv.cells[i];
        if (c.type == SrcTeleporter && !arrival[c.param])
            return p.Fail(d.places[i], "teleporter to " + std::to_string(c.param) + " has no arrival " +
                                           std::to_string(c.param));
    }
    return true;
}

bool FinishMap(Parser& p, LevelDraft& d, Place endPlace)
{
    // A map with no rows and a map of only empty rows both report "empty map", the first before
    // SquareMap and the second after it.
    if (d.rows.empty())
        return p.Fail(endPlace, "empty map");
    SquareMap(d);
    if (d.level.width == 0)
        return p.Fail(endPlace, "empty map");
    // The checks run in this order and stop at the first failure.
    return CheckMarbles(p, d) && CheckDoorsAndButtons(p, d) && CheckTeleportersAndBonuses(p, d);
}

bool FinishLevel(Parser& p, LevelDraft& d, std::vector<SourceLevel>& levels)
{
    // Errors point at the level's own "level" line, since the block has already ended.
    Place at{d.level.line, 1};
    if (!d.hasTime)
        return p.Fail(at, "level '" + d.level.id + "' has no time");
    if (!d.hasMap)
        return p.Fail(at, "level '" + d.level.id + "' has no map");
    for (int lang = 0; lang < SourceLanguageCount; lang++) {
        if (d.level.name[lang].empty())
            return p.Fail(at, "level '" + d.level.id + "' has no 'name " + kSourceLanguages[lang] + "'");
        if (d.level.hint[lang].empty())
            return p.Fail(at, "level '" + d.level.id + "' has no 'hint " + kSourceLanguages[lang] + "'");
    }
    // Solid sides and edge tiles are derived only after every check has passed, just before the
    // level is copied out.
    DeriveLevelCells(d.level);
    levels.push_back(d.level);
    return true;
}

bool ValidId(const std::string& id)
{
    // The id is 1 to 40 bytes, each a letter, a digit, '-' or '_'.
    if (id.empty() || id.size() > 40)
        return false;
    for (char c : id)
        if (!(std::isalnum((unsigned char)c) || c == '-' || c == '_'))
            return false;
    return true;
}

// Column (in characters, from 1) of byte `offset` of a line.
int ColumnOf(const std::string& raw, size_t offset)
{
    // Decodes the bytes before `offset` and counts the characters. For "éa x" and offset 4, three
    // characters come before, so the column is 4.
    return (int)DecodeLine(raw.substr(0, offset)).size() + 1;
}

// A player-facing text: 1 to maxChars characters of valid UTF-8 without
// control characters, since it ends up as one line of a key file.
bool CheckText(Parser& p, int line, const std::string& raw, size_t offset, const std::string& text,
               int maxChars, const std::string& what)
{
    std::vector<SourceChar> chars = DecodeLine(text);
    Place at{line, ColumnOf(raw, offset)};
    // `at` is the text's first character. A length error points at the first character past
    // maxChars: with maxChars 3, "abcd" points at the 'd'.
    if (chars.empty())
        return p.Fail(at, what + " is empty");
    if ((int)chars.size() > maxChars)
        return p.Fail({line, at.column + maxChars}, what + " is longer than " + std::to_string(maxChars) +
                                                        " characters");
    for (const SourceChar& c : chars)
        if (c.code < 0x20 || c.code == 0x7F || c.code == 0xFFFD)
            return p.Fail({line, at.column + c.column - 1}, what + " holds " + Printable(c.code));
    return true;
}

// "name en Text", "hint fr Texte": the language, then the text.
bool ParseLevelText(Parser& p, int line, const std::string& raw, size_t argOffset, const std::string& word,
                    std::string (&texts)[SourceLanguageCount], int maxChars)
{
    std::string arg = Trim(raw.substr(argOffset));
    size_t space = arg.find_first_of(" \t");
    // The language is the first word of the argument and must match an entry of kSourceLanguages.
    std::string lang = arg.substr(0, space);
    int which = -1;
    for (int i = 0; i < SourceLanguageCount; i++)
        if (lang == kSourceLanguages[i])
            which = i;
    if (which < 0)
        return p.Fail({line, ColumnOf(raw, argOffset)}, "'" + word + "' needs a language, en or fr");
    if (!texts[which].empty())
        return p.Fail({line, ColumnOf(raw, argOffset)}, "second '" + word + " " + lang + "'");
    std::string text = space == std::string::npos ? "" : Trim(arg.substr(space));
    // The search for the text starts after the language word, so the columns in messages match the
    // line. An empty text points past the end of the line.
    size_t textOffset = text.empty() ? raw.size() : raw.find(text, argOffset + lang.size());
    if (!CheckText(p, line, raw, textOffset, text, maxChars, "'" + word + " " + lang + "'"))
        return false;
    texts[which] = text;
    return true;
}

// "chapter English title | Titre français" opens a chapter at the next level.
bool ParseChapter(Parser& p, int line, const std::string& raw, size_t argOffset, Place at)
{
    if (p.chapterPending)
        return p.Fail(at, "second 'chapter' before a level");
    // Exactly one '|' must follow the keyword; none, or a second one, is refused.
    size_t bar = raw.find('|', argOffset);
    if (bar == std::string::npos || raw.find('|', bar + 1) != std::string::npos)
        return p.Fail({line, ColumnOf(raw, argOffset)}, "'chapter' needs an English and a French title "
                                                         "parted by one '|'");
    std::string en = Trim(raw.substr(argOffset, bar - argOffset));
    std::string fr = Trim(raw.substr(bar + 1));
    // An empty English title is located at the bar and an empty French one at the line end, so
    // CheckText reports it as empty there.
    size_t enAt = en.empty() ? bar : raw.find(en, argOffset);
    size_t frAt = fr.empty() ? raw.size() : raw.find(fr, bar + 1);
    if (!CheckText(p, line, raw, enAt, en, SourceMaxChapterChars, "English chapter title") ||
        !CheckText(p, line, raw, frAt, fr, SourceMaxChapterChars, "French chapter title"))
        return false;
    p.chapter[SourceEnglish] = en;
    p.chapter[SourceFrench] = fr;
    // The titles wait in the parser until the next "level" line takes them.
    p.chapterPending = true;
    p.chapterAt = at;
    return true;
}

// One keyword line outside a map. `draft` is the level being read, if any.
bool ParseKeyword(Parser& p, int line, const std::string& raw, LevelDraft*& draft,
                  std::deque<LevelDraft>& drafts, bool& inMap)
{
    // `lead` counts bytes, but spaces and tabs are one byte each, so lead + 1 is also the
    // keyword's character column.
    size_t lead = raw.find_first_not_of(" \t");
    std::string text = Trim(raw);
    size_t space = text.find_first_of(" \t");
    std::string word = text.substr(0, space);
    std::string arg = space == std::string::npos ? "" : Trim(text.substr(space));
    Place at{line, (int)lead + 1};
    // Searching from the end of the word keeps an argument equal to the keyword, as in "level
    // level", from being found at the keyword itself.
    size_t argOffset = arg.empty() ? raw.size() : lead + raw.substr(lead).find(arg, word.size());
    Place argAt{line, ColumnOf(raw, argOffset)};
    if (word == "chapter")
        return ParseChapter(p, line, raw, argOffset, at);
    if (word == "level") {
        if (!ValidId(arg))
            return p.Fail(argAt, "level name must be 1 to 40 letters, digits, '-' or '_'");
        for (const LevelDraft& other : drafts)
            if (other.level.id == arg)
                return p.Fail(argAt, "second level named '" + arg + "'");
        // Only the first level must open a chapter. A later level with no pending chapter
        // continues the current one.
        if (drafts.empty() && !p.chapterPending)
            return p.Fail(at, "the first level needs a 'chapter' line before it");
        // Finished drafts stay in the deque, which keeps the duplicate-name check above covering
        // every level read so far.
        drafts.emplace_back();
        draft = &drafts.back();
        draft->level.id = arg;
        draft->level.line = line;
        if (p.chapterPending) {
            for (int lang = 0; lang < SourceLanguageCount; lang++)
                draft->level.chapter[lang] = p.chapter[lang];
            p.chapterPending = false;
        }
        return true;
    }
    if (!draft)
        return p.Fail(at, "'" + word + "' before the first 'level'");
    if (word == "name")
        return ParseLevelText(p, line, raw, argOffset, word, draft->level.name, SourceMaxNameChars);
    if (word == "hint")
        return ParseLevelText(p, line, raw, argOffset, word, draft->level.hint, SourceMaxHintChars);
    if (word == "time") {
        char* end = nullptr;
        // A nonzero *end refuses trailing text such as "90s". The range check comes before the
        // duplicate check, so a second "time" with a bad value fails on the value.
        long seconds = std::strtol(arg.c_str(), &end, 10);
        if (arg.empty() || *end || seconds < 1 || seconds > 999)
            return p.Fail(argAt, "time must be a whole number of seconds from 1 to 999");
        if (draft->hasTime)
            return p.Fail(at, "second 'time' in level '" + draft->level.id + "'");
        draft->level.timeLimit = (uint32_t)seconds;
        draft->hasTime = true;
        return true;
    }
    if (word == "map") {
        if (!arg.empty())
            return p.Fail(argAt, "'map' takes nothing after it");
        if (draft->hasMap)
            return p.Fail(at, "second 'map' in level '" + draft->level.id + "'");
        draft->hasMap = true;
        draft->mapPlace = at;
        // From here on, every line is a map row until a line reading "end".
        inMap = true;
        return true;
    }
    return p.Fail(at, "unknown keyword '" + word + "'");
}

void PutU32(std::string& out, uint32_t v)
{
    // The lowest byte comes first, so 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; i++)
        out.push_back((char)((v >> (8 * i)) & 0xFF));
}

} // namespace

const char* const kSourceLanguages[SourceLanguageCount] = {"en", "fr"};

bool ParseLevelSource(const std::string& fileName, const std::string& text,
                      std::vector<SourceLevel>& levels, std::string& error)
{
    Parser p;
    p.file = fileName;
    std::deque<LevelDraft> drafts; // a deque keeps `draft` valid as levels are added
    LevelDraft* draft = nullptr;
    bool inMap = false;
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 0;
    levels.clear();
    // The `<=` lets a final line without '\n' be read, and a text ending in '\n' yields one last
    // empty line. Setting pos past the end stops the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        line++;
        // Dropping a trailing '\r' makes files with CRLF line ends parse the same way.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        bool ok = true;
        if (inMap) {
            // Inside a map only "end", with blanks around it allowed, leaves the map. Blank lines
            // and ';' lines there are read as map rows.
            if (Trim(raw) == "end") {
                inMap = false;
                // An "empty map" error points at the 'e' of "end".
                ok = FinishMap(p, *draft, {line, (int)raw.find('e') + 1});
            } else {
                ok = ParseMapRow(p, *draft, line, raw);
            }
        } else {
            std::string t = Trim(raw);
            if (t.empty() || t[0] == ';')
                continue;
            // The block ends at the next "level" however the keyword is
            // followed, as ParseKeyword reads it.
            if (t.substr(0, t.find_first_of(" \t")) == "level" && draft &&
                !FinishLevel(p, *draft, levels))
                ok = false;
            ok = ok && ParseKeyword(p, line, raw, draft, drafts, inMap);
        }
        if (!ok) {
            error = p.error;
            return false;
        }
    }
    // After the last line, the checks run in order: an open map, then the last level, then a
    // chapter with no level, then no level at all. Each one stops at the first failure.
    if (inMap) {
        p.Fail(draft->mapPlace, "'map' without 'end'");
        error = p.error;
        return false;
    }
    if (draft && !FinishLevel(p, *draft, levels)) {
        error = p.error;
        return false;
    }
    if (p.chapterPending) {
        p.Fail(p.chapterAt, "'chapter' with no level after it");
        error = p.error;
        return false;
    }
    if (levels.empty()) {
        error = fileName + ":1:1: no level";
        return false;
    }
    return true;
}

// The file holds the level count, then each level's width, height and time limit as four
// little-endian bytes each, then four bytes per cell in row-major order: type, walls, param and
// state. Ids and texts are not written.
std::string EncodeLevelFile(const std::vector<SourceLevel>& levels)
{
    std::string out;
    PutU32(out, (uint32_t)levels.size());
    for (const SourceLevel& lv : levels) {
        PutU32(out, (uint32_t)lv.width);
        PutU32(out, (uint32_t)lv.height);
        PutU32(out, lv.timeLimit);
        for (const SourceCell& c : lv.cells) {
            out.push_back((char)c.type);
            out.push_back((char)c.walls);
            out.push_back((char)c.param);
            out.push_back((char)c.state);
        }
    }
    return out;
}

// Writes one language's key file: "Chapters=N", then three keys per chapter, then Name and Hint
// for each level. Levels and chapters are numbered from 1, so chapters on levels 1 and 3 give
// ChapterStart1=1 and ChapterStart2=3.
std::string EncodeLevelTexts(const std::vector<SourceLevel>& levels, int language)
{
    std::string chapters, names;
    int count = 0;
    for (size_t i = 0; i < levels.size(); i++) {
        const SourceLevel& lv = levels[i];
        std::string index = std::to_string(i + 1);
        if (!lv.chapter[language].empty()) {
            std::string k = std::to_string(++count);
            // Each chapter gets its own theme, numbered like the chapters.
            chapters += "Chapter" + k + "=" + lv.chapter[language] + "\n";
            chapters += "ChapterStart" + k + "=" + index + "\n";
            chapters += "ChapterTheme" + k + "=" + k + "\n";
        }
        names += "Name" + index + "=" + lv.name[language] + "\n";
        names += "Hint" + index + "=" + lv.hint[language] + "\n";
    }
    return "Chapters=" + std::to_string(count) + "\n" + chapters + names;
}

bool CompileLevelSourceFile(const std::string& path, std::vector<SourceLevel>& levels, std::string& error)
{
    // Binary mode keeps the bytes unchanged; ParseLevelSource strips '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseLevelSource(path, text, levels, error);
}
