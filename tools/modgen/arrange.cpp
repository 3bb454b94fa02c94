/*
 * Turns a Song into an XM module with one pattern per section and the song's order list pointing
 * at those patterns. For each section, ArrangeSection expands the chord symbols into one chord per
 * row and sizes the pattern to match. It then checks the melody and counter lines against the bar
 * count and writes lead, echo, counter, pads, bass, arpeggio and drums. WritePads must run before
 * WriteArp, because it fills the per-row voicings that the arpeggio reads. Every note goes through
 * Trigger and KeyOff, which write both a channel and its twin CH_COUNT further on.
 */
#include "tools/modgen/arrange.h"

#include "tools/modgen/instruments.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

// With four rows a beat, each row is a sixteenth, the unit of every note length.
const int kRowsPerBar = 16;

enum Channel {
    CH_LEAD,
    CH_ECHO,     // the lead again, later, quieter and on the other side
    CH_BASS,
    CH_PAD1,
    CH_PAD2,
    CH_PAD3,
    CH_ARP,
    CH_DRUMS,    // kick and snare
    CH_HATS,
    CH_COUNTER,
    CH_AIR,      // the pad's top note an octave up: shimmer over the chords
    CH_COUNT
};

// Panning per channel (0 left .. 255 right) and the echo's delay in rows.
// Every part sounds on two channels, its own and a twin CH_COUNT further on:
// the game plays music at a quarter of the player's volume and one voice tops
// out well below full scale there, so the mix needs the second voice to be
// heard at a normal level. Pads double with a differently detuned pad on the
// other side, which widens them; every other twin doubles its part in place.
const int kPan[CH_COUNT] = {112, 208, 128, 32, 128, 224, 192, 128, 224, 64, 160};
const int kEchoDelay = 3;

// Levels (0..64) chosen by ear and by the measured mix.
const int kLeadVolume = 62, kEchoVolume = 32, kBassVolume = 64, kPadVolume = 50;
const int kArpVolume = 52, kCounterVolume = 56, kAirVolume = 34;

struct Chord {
    int root = 0;                // pitch class
    std::vector<int> intervals;  // above the root, root included
};

struct Note {
    int midi;  // -1 rest
    int length;
};

// Reads a letter A..G and an optional # or b, advancing pos past them. The result wraps into
// 0..11, so Cb gives 11 and B# gives 0; with no letter at pos it fails without moving pos.
bool ParsePitchClass(const std::string& s, size_t& pos, int& pc)
{
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G')
        return false;
    pc = kLetters[s[pos] - 'A'];
    pos++;
    if (pos < s.size() && s[pos] == '#') {
        pc++;
        pos++;
    } else if (pos < s.size() && s[pos] == 'b') {
        pc--;
        pos++;
    }
    pc = (pc + 12) % 12;
    return true;
}

// The text after the root must match one quality exactly: F#m7 gives root 6 with intervals 0, 3,
// 7, 10, while Fm9 fails.
bool ParseChord(const std::string& s, Chord& chord)
{
    size_t pos = 0;
    if (!ParsePitchClass(s, pos, chord.root))
        return false;
    std::string quality = s.substr(pos);
    if (quality == "")
        chord.intervals = {0, 4, 7};
    else if (quality == "m")
        chord.intervals = {0, 3, 7};
    else if (quality == "7")
        chord.intervals = {0, 4, 7, 10};
    else if (quality == "maj7")
        chord.intervals = {0, 4, 7, 11};
    else if (quality == "m7")
        chord.intervals = {0, 3, 7, 10};
    else if (quality == "sus4")
        chord.intervals = {0, 5, 7};
    else
        return false;
    return true;
}

// Tokens read name.length, and with no dot the length is 4 rows. Example: C#5.2 gives pitch class
// 1 and octave 5, so midi 12 * 6 + 1 = 73 for 2 rows.
bool ParseNote(const std::string& token, Note& note)
{
    size_t dot = token.find('.');
    std::string name = token.substr(0, dot);
    note.length = dot == std::string::npos ? 4 : std::atoi(token.c_str() + dot + 1);
    if (note.length <= 0)
        return false;
    if (name == "-") {
        note.midi = -1;
        return true;
    }
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return false;
    int pc = kLetters[name[0] - 'A'];
    size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b')
        pc += name[pos++] == '#' ? 1 : -1;
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8')
        return false;
    note.midi = 12 * (name[pos] - '0' + 1) + pc;  // the letter sets the octave: "Cb5" is B4
    return true;
}

// getline yields no trailing empty part, so "C," gives one part, while "C,,G" keeps an empty
// middle part.
std::vector<std::string> Split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The chord sounding at each row of the section.
bool ChordsByRow(const Section& section, std::vector<Chord>& rows, std::string& error)
{
    // Each word is a bar, and each comma part gets an equal integer share of 16 rows: "C G,Am"
    // gives 16 rows of C, then 8 of G and 8 of Am. Rows are appended to the caller's vector.
    for (const std::string& bar : Words(section.chords)) {
        std::vector<std::string> halves = Split(bar, ',');
        int span = kRowsPerBar / static_cast<int>(halves.size());
        for (const std::string& name : halves) {
            Chord chord;
            if (!ParseChord(name, chord)) {
                error = "unknown chord " + name;
                return false;
            }
            rows.insert(rows.end(), static_cast<size_t>(span), chord);
        }
    }
    return !rows.empty();
}

// A line of notes, checked bar by bar.
bool ParseLine(const char* text, int bars, std::vector<Note>& notes, std::string& error)
{
    // A null or empty line is accepted and leaves notes empty, so that part stays silent.
    // Otherwise each bar must sum to 16 rows, so that note rows line up with the chord rows.
    if (!text || !*text)
        return true;
    std::vector<std::string> barTexts = Split(text, '|');
    if (static_cast<int>(barTexts.size()) != bars) {
        error = "line has the wrong number of bars: " + std::string(text);
        return false;
    }
    for (const std::string& bar : barTexts) {
        int total = 0;
        for (const std::string& token : Words(bar)) {
            Note note;
            if (!ParseNote(token, note)) {
                error = "bad note " + token;
                return false;
            }
            total += note.length;
            notes.push_back(note);
        }
        if (total != kRowsPerBar) {
            error = "bar does not hold 16 sixteenths: " + bar;
            return false;
        }
    }
    return true;
}

void Trigger(XmPattern& p, int row, int channel, int midi, int instrument, int volume)
{
    // Rows outside the pattern are dropped, which cuts echo notes that the delay pushes past the
    // end.
    if (row < 0 || row >= p.rows)
        return;
    for (int twin = 0; twin < 2; twin++) {
        XmCell& c = p.At(row, channel + twin * CH_COUNT);
        // The pad's twin takes INS_PAD_WIDE and the mirrored pan, so CH_PAD1 at 32 pairs with 223.
        // Instruments from INS_KICK to INS_HAT_OPEN always play DRUM_NOTE whatever midi is.
        bool pad = instrument == INS_PAD && twin == 1;
        c.note = static_cast<uint8_t>(instrument >= INS_KICK && instrument <= INS_HAT_OPEN ? DRUM_NOTE : NoteForMidi(midi));
        c.instrument = static_cast<uint8_t>(pad ? INS_PAD_WIDE : instrument);
        c.volume = static_cast<uint8_t>(0x10 + std::max(0, std::min(64, volume)));
        c.effect = 0x08;  // panning, so each channel keeps its place in the stereo field
        c.param = static_cast<uint8_t>(pad ? 255 - kPan[channel] : kPan[channel]);
    }
}

void KeyOff(XmPattern& p, int row, int channel)
{
    for (int twin = 0; twin < 2; twin++) {
        // Only empty cells take the key-off, so it never replaces a note. A later Trigger on that
        // row still overwrites it, as when one bass hit ends exactly where the next begins.
        if (row >= 0 && row < p.rows && p.At(row, channel + twin * CH_COUNT).note == 0)
            p.At(row, channel + twin * CH_COUNT).note = XM_KEY_OFF;
    }
}

void WriteLine(XmPattern& p, const std::vector<Note>& notes, int channel, int instrument, int volume,
               int delay)
{
    // row is the sum of the earlier lengths. A rest writes a key-off, while a note lasts until the
    // next event on that channel; notes off the beat are 5 quieter.
    int row = 0;
    for (const Note& n : notes) {
        if (n.midi < 0) {
            KeyOff(p, row + delay, channel);
        } else {
            int accent = row % 4 == 0 ? 0 : -5;
            Trigger(p, row + delay, channel, n.midi, instrument, volume + accent);
        }
        row += n.length;
    }
}

int BassNote(const Chord& c)
{
    // E is the lowest root, so C (pitch class 0) gives 28 + 8 = 36.
    return 28 + (c.root - 4 + 12) % 12;  // E1 .. D#2
}

void WriteBass(XmPattern& p, const std::vector<Chord>& chords, int style)
{
    // Per style, within a bar: row, offset in semitones above the root
    // (12 an octave, 7 the fifth), length in rows.
    struct Hit { int row, offset, length; };
    // Style 0 and styles above 4 write nothing. A length of 0 marks a re-strike, and hits of 7
    // rows or more get no key-off, so they ring until the next hit.
    static const std::vector<Hit> kStyles[5] = {
        {},
        {{0, 0, 14}, {8, 0, 0}},
        {{0, 0, 2}, {2, 0, 2}, {4, 12, 2}, {6, 0, 2}, {8, 0, 2}, {10, 0, 2}, {12, 12, 2}, {14, 7, 2}},
        {{0, 0, 3}, {3, 0, 2}, {6, 12, 2}, {8, 7, 3}, {11, 0, 2}, {14, 12, 2}},
        {{0, 0, 7}, {8, 7, 7}},
    };
    if (style <= 0 || style > 4)
        return;
    for (int bar = 0; bar * kRowsPerBar < p.rows; bar++) {
        for (const Hit& h : kStyles[style]) {
            int row = bar * kRowsPerBar + h.row;
            if (h.length == 0) {
                // A held note re-struck only when the chord changed at mid-bar.
                if (BassNote(chords[static_cast<size_t>(row)]) == BassNote(chords[static_cast<size_t>(row - 1)]))
                    continue;
            }
            int accent = h.row % 4 == 0 ? 0 : -8;
            Trigger(p, row, CH_BASS, BassNote(chords[static_cast<size_t>(row)]) + h.offset, INS_BASS,
                    kBassVolume + accent);
            if (h.length > 0 && h.length < 7)
                KeyOff(p, row + h.length, CH_BASS);
        }
    }
}

// Three pad notes for a chord, as close as possible to the previous ones.
std::vector<int> Voice(const Chord& c, const std::vector<int>& previous)
{
    std::vector<int> pcs;
    for (int interval : c.intervals)
        pcs.push_back((c.root + interval) % 12);
    if (pcs.size() > 3)
        pcs.erase(pcs.begin() + 2);  // four-note chords drop their fifth
    std::vector<int> best;
    int bestCost = INT_MAX;
    // Tries every rising triple that spans at most an octave, starts on 55..72 and has exactly the
    // chord's pitch classes. It keeps the triple with the least note-by-note movement from the
    // previous voicing, or from 64 when there is none, and ties keep the first one found. Example:
    // C major with nothing before picks 60, 64, 67 at cost 4 + 0 + 3 = 7, which beats 55, 60, 64
    // at 13.
    for (int a = 55; a <= 72; a++) {
        for (int b = a + 1; b <= a + 12; b++) {
            for (int d = b + 1; d <= a + 12; d++) {
                std::vector<int> v = {a, b, d};
                std::vector<int> have;
                for (int n : v)
                    have.push_back(n % 12);
                std::vector<int> want = pcs;
                std::sort(have.begin(), have.end());
                std::sort(want.begin(), want.end());
                if (have != want)
                    continue;
                int cost = 0;
                for (size_t i = 0; i < 3; i++)
                    cost += previous.empty() ? std::abs(v[i] - 64) : std::abs(v[i] - previous[i]);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = v;
                }
            }
        }
    }
    return best;
}

void WritePads(XmPattern& p, const std::vector<Chord>& chords, std::vector<std::vector<int>>& voicings)
{
    std::vector<int> previous;
    // Stores a voicing for every row for WriteArp, but retriggers only on a change, so a held
    // chord sounds once. Repeating a chord costs 0, so the chord keeps its voicing.
    for (int row = 0; row < p.rows; row++) {
        std::vector<int> v = Voice(chords[static_cast<size_t>(row)], previous);
        voicings.push_back(v);
        if (v == previous)
            continue;
        for (int i = 0; i < 3; i++)
            Trigger(p, row, CH_PAD1 + i, v[static_cast<size_t>(i)], INS_PAD, kPadVolume);
        Trigger(p, row, CH_AIR, v[2] + 12, INS_SHIMMER, kAirVolume);
        previous = v;
    }
}

void WriteArp(XmPattern& p, const std::vector<std::vector<int>>& voicings, int style, int instrument)
{
    static const int kUp[4] = {0, 1, 2, 3};
    static const int kUpDown[6] = {0, 1, 2, 3, 2, 1};
    // Style 2 steps every 2 rows through 0, 1, 2, 3, 2, 1, and other styles step every row through
    // 0..3. tones holds the voicing an octave up, plus its lowest note two octaves up. At style 2,
    // row 6 gives (6 / 2) % 6 = 3, which picks that top note.
    int step = style == 2 ? 2 : 1;
    for (int row = 0; row < p.rows; row += step) {
        const std::vector<int>& v = voicings[static_cast<size_t>(row)];
        int tones[4] = {v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24};
        int index = style == 2 ? kUpDown[(row / 2) % 6] : kUp[row % 4];
        int accent = row % 4 == 0 ? 4 : 0;
        Trigger(p, row, CH_ARP, tones[index], instrument, kArpVolume + accent);
    }
}

void WriteDrums(XmPattern& p, int style, bool fill)
{
    // Styles 2 and 3 kick on rows 0 and 8, plus 10 in odd bars, and snare on 4 and 12. Style 4
    // kicks on 0 and 10 and snares on 8, and any other style kicks only on 0. With fill set, rows
    // 12..15 of the last bar become a snare roll at 30, 37, 44 and 51.
    for (int bar = 0; bar * kRowsPerBar < p.rows; bar++) {
        int base = bar * kRowsPerBar;
        bool lastBar = base + kRowsPerBar >= p.rows;
        for (int r = 0; r < kRowsPerBar; r++) {
            int row = base + r;
            bool kick = r == 0 || (style == 2 || style == 3 ? (r == 8 || (bar % 2 == 1 && r == 10)) : style == 4 && r == 10);
            bool snare = (style == 2 || style == 3) ? (r == 4 || r == 12) : (style == 4 && r == 8);
            if (fill && lastBar && style >= 2 && r >= 12)
                Trigger(p, row, CH_DRUMS, 0, INS_SNARE, 30 + 7 * (r - 12));
            else if (snare)
                Trigger(p, row, CH_DRUMS, 0, INS_SNARE, 60);
            else if (kick)
                Trigger(p, row, CH_DRUMS, 0, INS_KICK, 64);
            // Closed hats play on even rows, louder on 2, 6, 10 and 14. Styles 2 and up add
            // quieter odd-row hats and an open hat on row 14 of odd bars.
            bool openHat = style >= 2 && r == 14 && bar % 2 == 1;
            if (openHat)
                Trigger(p, row, CH_HATS, 0, INS_HAT_OPEN, 54);
            else if (r % 2 == 0)
                Trigger(p, row, CH_HATS, 0, INS_HAT_CLOSED, r % 4 == 2 ? 60 : 48);
            else if (style >= 2)
                Trigger(p, row, CH_HATS, 0, INS_HAT_CLOSED, style == 3 ? 40 : 30);
        }
    }
}

bool ArrangeSection(const Song& song, const Section& section, XmPattern& p, std::string& error)
{
    std::vector<Chord> chords;
    if (!ChordsByRow(section, chords, error))
        return false;
    // The row count comes from the chords, which keeps the writers' per-row lookups into chords
    // and voicings inside their vectors.
    int bars = static_cast<int>(chords.size()) / kRowsPerBar;
    p = XmPattern(static_cast<int>(chords.size()), 2 * CH_COUNT);
    std::vector<Note> melody, counter;
    if (!ParseLine(section.melody, bars, melody, error) || !ParseLine(section.counter, bars, counter, error))
        return false;
    WriteLine(p, melody, CH_LEAD, song.leadInstrument, kLeadVolume, 0);
    WriteLine(p, melody, CH_ECHO, song.leadInstrument, kEchoVolume, kEchoDelay);
    WriteLine(p, counter, CH_COUNTER, song.counterInstrument, kCounterVolume, 0);
    std::vector<std::vector<int>> voicings;
    WritePads(p, chords, voicings);
    WriteBass(p, chords, section.bass);
    if (section.arp)
        WriteArp(p, voicings, section.arp, song.arpInstrument);
    if (section.drums)
        WriteDrums(p, section.drums, section.fill != 0);
    return true;
}

}  // namespace

bool ArrangeSong(const Song& song, XmModule& out, std::string& error)
{
    out = XmModule();
    out.name = song.title;
    out.channels = 2 * CH_COUNT;
    out.speed = 6;
    out.bpm = song.bpm;  // four rows a beat at speed 6: the tempo is the song's BPM
    out.instruments = MakeInstruments();
    // Patterns follow section order, so each order entry is a section index, and any error is
    // prefixed with the song's file name.
    for (const Section& section : song.sections) {
        XmPattern p(1, 2 * CH_COUNT);
        if (!ArrangeSection(song, section, p, error)) {
            error = std::string(song.file) + ": " + error;
            return false;
        }
        out.patterns.push_back(p);
    }
    for (int index : song.order) {
        if (index < 0 || index >= static_cast<int>(song.sections.size())) {
            error = std::string(song.file) + ": order names a missing section";
            return false;
        }
        out.order.push_back(static_cast<uint8_t>(index));
    }
    return true;
}
