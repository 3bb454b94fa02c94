/*
 * Turns the five songs into data. Each Song names its output file, title and tempo, and the
 * instrument numbers for lead, counter and arpeggio, then lists its sections and the order they
 * play in. Each section gives one chord per bar, optional melody and counter lines in
 * NOTE.sixteenths notation, and small numbers that pick the drum, bass and arpeggio styles and a
 * snare fill; ArrangeSong turns each section into a pattern. Every written bar must add up to 16
 * sixteenths, or arranging fails.
 */
#include "tools/modgen/songs.h"

#include "tools/modgen/instruments.h"

// Every song ends on a short turnaround whose last chord leads into the
// first bar, so the song wraps round without a seam; in play the game fades
// the music out over that turnaround and starts it again.

namespace {

// The menus: unhurried, warm, C major.
Song MenuSong()
{
    // The fields are, in order: file, title, bpm, then the lead, counter and arpeggio instruments;
    // sections and order start empty and are filled below.
    Song s{"musicmenu.zik", "Marble Garden", 100, INS_EPIANO, INS_GLOCK, INS_GLOCK, {}, {}};
    // Eight chords for eight bars, with "F,G" splitting the seventh bar; sections 1 and 3 both use
    // these chords with the theme below.
    const char* themeChords = "C G Am F C G F,G C";
    // Each bar adds up to 16: the first is 6 + 2 + 4 + 4, and the last is a twelve-sixteenth C5
    // followed by a four-sixteenth rest.
    const char* theme =
        "E5.6 D5.2 C5.4 G4.4 | B4.6 C5.2 D5.8 | C5.6 B4.2 A4.4 E4.4 | F4.4 A4.4 C5.8 |"
        "E5.6 D5.2 C5.4 G5.4 | G5.6 F5.2 D5.8 | C5.4 A4.4 B4.4 D5.4 | C5.12 -.4";
    // Each entry reads chords, melody, counter, drums, bass, arp, fill; the intro, for instance,
    // has light drums, long bass notes and eighth-note arpeggios with no fill.
    s.sections = {
        // 0 intro
        {"Fmaj7 G Em7 Am", "", "", 1, 1, 2, 0},
        // 1 theme
        {themeChords, theme, "", 1, 1, 0, 0},
        // 2 bridge
        {"Am Em F C Dm Am F G",
         "A5.6 G5.2 E5.8 | G5.4 E5.4 B4.8 | A5.6 G5.2 F5.4 A5.4 | G5.12 -.4 |"
         "F5.6 E5.2 D5.4 F5.4 | E5.6 D5.2 C5.4 A4.4 | C5.4 D5.4 E5.4 F5.4 | D5.8 B4.4 G4.4",
         "", 2, 3, 2, 1},
        // 3 theme with a glockenspiel answer
        {themeChords, theme,
         "-.8 G5.4 C6.4 | -.8 D6.4 B5.4 | -.8 E6.4 C6.4 | -.8 C6.4 A5.4 |"
         "-.8 G5.4 C6.4 | -.8 B5.4 D6.4 | -.8 A5.4 B5.4 | -.4 E6.4 G6.8",
         2, 2, 0, 0},
        // 4 turnaround into the intro
        {"C Am Dm7 G", "E5.8 G5.8 | A5.8 E5.8 | F5.8 A5.4 C6.4 | B5.8 -.8", "", 1, 1, 2, 0},
    };
    // The bridge and the glockenspiel theme play twice each; section 4 comes last because its
    // closing G leads back into the intro's Fmaj7.
    s.order = {0, 1, 2, 3, 2, 3, 4};
    return s;
}

// First game tune: bright and bouncy, D major, plucked lead.
Song GameSong1()
{
    Song s{"musicjeu1.zik", "Rolling Start", 124, INS_PLUCK, INS_GLOCK, INS_GLOCK, {}, {}};
    s.sections = {
        {"D A Bm G", "", "", 2, 2, 1, 0},
        {"D A Bm G D A G A",
         "F#5.2 A5.2 -.2 A5.2 F#5.2 E5.2 D5.4 | E5.2 C#5.2 -.2 E5.2 A5.4 -.4 |"
         "F#5.2 D5.2 -.2 F#5.2 B5.4 A5.4 | G5.6 F#5.2 E5.4 D5.4 |"
         "F#5.2 A5.2 -.2 A5.2 F#5.2 E5.2 D5.4 | E5.2 C#5.2 -.2 E5.2 A5.4 C#6.4 |"
         "D6.4 B5.4 G5.4 B5.4 | A5.8 -.4 E5.2 F#5.2",
         "", 2, 2, 0, 0},
        {"G A F#m Bm G A Bm A",
         "G5.4 B5.4 D6.6 B5.2 | C#6.4 A5.4 E5.8 | F#5.4 A5.4 C#6.6 A5.2 | B5.12 -.4 |"
         "G5.4 B5.4 D6.4 E6.4 | C#6.4 E6.4 A5.8 | B5.4 A5.4 F#5.4 D5.4 | E5.8 C#5.4 A4.4",
         "", 3, 3, 2, 1},
        {"Bm G D A", "",
         "B5.4 D6.4 F#6.8 | G5.4 B5.4 D6.8 | A5.4 D6.4 F#6.8 | E6.8 C#6.8", 1, 1, 0, 0},
        {"G A G A",
         "D6.6 B5.2 G5.8 | C#6.6 A5.2 E5.8 | D6.4 E6.4 D6.4 B5.4 | A5.8 -.8", "", 2, 2, 1, 1},
    };
    s.order = {0, 1, 2, 1, 3, 2, 4};
    return s;
}

// Second game tune: mysterious, A minor, half-time drums, square lead.
Song GameSong2()
{
    Song s{"musicjeu2.zik", "Hollow Halls", 108, INS_SQUARE, INS_GLOCK, INS_GLOCK, {}, {}};
    // Drum style 4 gives the intro, theme and turnaround their half-time feel; section 3's counter
    // line holds one note per bar, a full 16 sixteenths.
    s.sections = {
        {"Am F Dm E", "", "", 4, 1, 1, 0},
        {"Am F C G Am F Dm E",
         "E5.6 A5.2 C6.4 B5.4 | A5.6 G5.2 F5.8 | E5.6 G5.2 C6.4 B5.2 A5.2 | G5.8 D5.8 |"
         "E5.6 A5.2 C6.4 D6.4 | E6.6 D6.2 C6.8 | D6.4 C6.4 A5.4 F5.4 | G#5.8 B5.4 E5.4",
         "", 4, 3, 1, 0},
        {"F G Em Am Dm G C E",
         "A5.4 C6.4 F6.6 E6.2 | D6.4 B5.4 G5.8 | E6.4 D6.4 B5.4 G5.4 | A5.12 -.4 |"
         "F5.4 A5.4 D6.6 C6.2 | B5.4 D6.4 G6.8 | E6.4 D6.4 C6.4 G5.4 | G#5.8 E5.8",
         "", 2, 2, 2, 1},
        {"Am F Dm E", "", "E6.16 | F6.16 | A6.8 F6.8 | G#6.16", 1, 1, 1, 0},
        {"Dm E Am E", "F5.8 A5.8 | G#5.8 B5.8 | A5.8 C6.4 E6.4 | B5.8 G#5.8", "", 4, 4, 1, 0},
    };
    s.order = {0, 1, 2, 3, 1, 2, 4};
    return s;
}

// Third game tune: quick and cheerful, F major, electric piano and glockenspiel.
Song GameSong3()
{
    // Unlike the other songs, the arpeggios here go to the pluck instead of the glockenspiel.
    Song s{"musicjeu3.zik", "Bright Tiles", 132, INS_EPIANO, INS_GLOCK, INS_PLUCK, {}, {}};
    const char* themeChords = "F Dm Bb C F Dm Gm C";
    const char* theme =
        "C5.2 F5.2 A5.2 F5.2 C6.4 A5.4 | D5.2 F5.2 A5.2 F5.2 D6.4 A5.4 | Bb5.4 A5.2 G5.2 F5.4 D5.4 |"
        "E5.4 G5.4 C6.8 | C5.2 F5.2 A5.2 F5.2 C6.4 A5.4 | D6.2 C6.2 A5.2 F5.2 D5.4 F5.4 |"
        "G5.4 Bb5.4 D6.4 Bb5.4 | C6.8 -.4 G5.4";
    s.sections = {
        {"F Dm Bb C", "", "", 3, 2, 2, 0},
        {themeChords, theme, "", 3, 2, 0, 0},
        {"Bb C Am Dm Gm C F C7",
         "D6.6 C6.2 Bb5.8 | C6.6 Bb5.2 A5.4 G5.4 | A5.6 G5.2 E5.8 | F5.4 A5.4 D6.8 |"
         "Bb5.6 A5.2 G5.4 D5.4 | E5.4 G5.4 C6.4 E6.4 | F6.8 C6.8 | Bb5.4 G5.4 E5.4 C5.4",
         "", 2, 3, 2, 1},
        {themeChords, theme,
         "A6.8 F6.8 | F6.8 D6.8 | D6.8 Bb5.8 | E6.8 C6.8 | A6.8 F6.8 | F6.8 A6.8 | G6.8 Bb6.8 | G6.16",
         3, 2, 0, 0},
        {"Bb C Bb C", "D6.4 F6.4 D6.4 Bb5.4 | C6.4 E6.4 G6.8 | F6.4 D6.4 Bb5.4 D6.4 | E6.8 C6.8", "", 3, 2, 2, 1},
    };
    s.order = {0, 1, 2, 3, 2, 1, 4};
    return s;
}

// Fourth game tune: calm and thoughtful, E minor, plucked lead.
Song GameSong4()
{
    // Here the counter line is on the electric piano and the arpeggios are on the glockenspiel.
    Song s{"musicjeu4.zik", "Quiet Tilt", 92, INS_PLUCK, INS_EPIANO, INS_GLOCK, {}, {}};
    const char* themeChords = "Em C G D Em C Am B7";
    const char* theme =
        "B4.4 E5.4 G5.4 F#5.4 | E5.8 G5.4 E5.4 | D5.4 G5.4 B5.4 A5.4 | F#5.12 -.4 |"
        "B4.4 E5.4 G5.4 B5.4 | C6.6 B5.2 G5.8 | A5.4 C6.4 E5.4 A5.4 | F#5.8 D#5.8";
    s.sections = {
        {"Em C G D", "", "", 1, 1, 2, 0},
        {themeChords, theme, "", 4, 1, 2, 0},
        {"C D Bm Em Am D G B7",
         "E5.6 G5.2 C6.8 | D6.6 C6.2 A5.8 | B5.6 A5.2 F#5.8 | G5.4 F#5.4 E5.8 |"
         "C6.6 B5.2 A5.8 | A5.4 B5.4 C6.4 D6.4 | B5.8 G5.8 | A5.8 F#5.4 D#5.4",
         "", 2, 4, 1, 1},
        {themeChords, theme,
         "G4.16 | E4.16 | G4.16 | A4.16 | G4.16 | E4.16 | C5.16 | B4.16", 2, 4, 0, 0},
        {"C Am B7 B7", "E5.8 G5.8 | C6.8 A5.8 | B5.16 | -.16", "", 1, 1, 2, 0},
    };
    // Six entries over five sections: the bridge repeats, and section 4's closing B7 leads back to
    // the intro's Em.
    s.order = {0, 1, 2, 3, 2, 4};
    return s;
}

}  // namespace

std::vector<Song> AllSongs()
{
    // Built anew on each call; main masters and writes the songs in this order and stops at the
    // first one that fails.
    return {MenuSong(), GameSong1(), GameSong2(), GameSong3(), GameSong4()};
}
