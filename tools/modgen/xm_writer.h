// An in-memory FastTracker 2 module (XM) and its writer: the smallest subset
// the music needs (one sample per instrument, volume envelope, packed
// patterns, linear frequencies).
#ifndef KV_TOOLS_MODGEN_XM_WRITER_H
#define KV_TOOLS_MODGEN_XM_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

enum { XM_KEY_OFF = 97 };

struct XmCell {
    uint8_t note = 0;        // 1..96 (1 = C-0), XM_KEY_OFF, 0 none
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume column byte (0x10 + 0..64 sets the volume), 0 none
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    int channels = 0;
    std::vector<XmCell> cells;  // rows * channels, row-major
    XmPattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(static_cast<size_t>(rowCount * channelCount)) {}
    XmCell& At(int row, int channel) { return cells[static_cast<size_t>(row * channels + channel)]; }
};

struct XmEnvelopePoint {
    uint16_t tick;
    uint16_t value;  // 0..64
};

struct XmInstrument {
    std::string name;
    std::vector<int16_t> data;  // the one sample
    uint32_t loopStart = 0, loopLength = 0;  // in samples; length 0 = no loop
    uint8_t volume = 64;
    int8_t finetune = 0;
    int8_t relativeNote = 0;
    uint8_t panning = 128;
    std::vector<XmEnvelopePoint> envelope;  // empty = no volume envelope
    int sustainPoint = -1;
    uint16_t fadeout = 0;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct XmModule {
    std::string name;
    int channels = 8;
    int speed = 6;  // ticks per row
    int bpm = 125;
    int restart = 0;
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The file's bytes.
std::vector<uint8_t> EncodeXm(const XmModule& module);

#endif
