// The game's music written out: chords, melodies and the styles of the
// accompaniment, section by section.
#ifndef KV_TOOLS_MODGEN_SONGS_H
#define KV_TOOLS_MODGEN_SONGS_H

#include <vector>

// One section: a few bars that become one pattern.
//   chords   one chord per bar, space-separated ("C G Am F7"); "F,G" splits a bar
//   melody   bars separated by '|', notes as NAME OCTAVE [.sixteenths] ("F#5.2"),
//            "-" a rest; each bar holds 16 sixteenths. Null or "" for none.
//   counter  a second line in the same notation, on counterInstrument.
struct Section {
    const char* chords;
    const char* melody;
    const char* counter;
    int drums;  // 0 none, 1 light, 2 full, 3 full with sixteenth hats, 4 half time
    int bass;   // 0 none, 1 long notes, 2 driving eighths, 3 syncopated, 4 root and fifth
    int arp;    // 0 none, 1 sixteenths, 2 eighths
    int fill;   // a snare fill in the last bar
};

struct Song {
    const char* file;
    const char* title;
    int bpm;
    int leadInstrument;
    int counterInstrument;
    int arpInstrument;
    std::vector<Section> sections;
    std::vector<int> order;  // section numbers; the last leads back to the first
};

std::vector<Song> AllSongs();

#endif
