// The synthesised instruments of the music. Every sample is made at
// kSampleRate with its pitch at MIDI note kBaseNote, so one mapping from MIDI
// notes to XM notes serves all of them (NoteForMidi).
#ifndef KV_TOOLS_MODGEN_INSTRUMENTS_H
#define KV_TOOLS_MODGEN_INSTRUMENTS_H

#include "tools/modgen/xm_writer.h"

// 1-based XM instrument numbers, in the order MakeInstruments returns them.
enum InstrumentId {
    INS_BASS = 1,    // round, soft bass
    INS_PLUCK,       // plucked string
    INS_EPIANO,      // electric piano / soft bell
    INS_PAD,         // slow, detuned string pad
    INS_KICK,
    INS_SNARE,
    INS_HAT_CLOSED,
    INS_HAT_OPEN,
    INS_SQUARE,      // mellow square lead with vibrato
    INS_GLOCK,       // glockenspiel for arpeggios
    INS_PAD_WIDE,    // the pad detuned the other way, to pair with INS_PAD
    INS_SHIMMER,     // the pad with fewer harmonics, for notes an octave higher
    INS_COUNT_PLUS_ONE
};

// XM note that plays the given MIDI note on any tonal instrument; drums
// sound as made when played at DRUM_NOTE.
int NoteForMidi(int midi);
enum { DRUM_NOTE = 49 };

std::vector<XmInstrument> MakeInstruments();

#endif
