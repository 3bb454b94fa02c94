/*
 * Serialises an XmModule into XM bytes, little-endian. It writes the header and order table first,
 * then every pattern, then every instrument with its one sample, matching the counts the header
 * announces. Cells are packed behind a flag byte, envelopes are padded to 12 points, and sample
 * data is delta-encoded.
 */
#include "tools/modgen/xm_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// Multi-byte values go low byte first, so U32(276) writes 14 01 00 00.
struct Bytes {
    std::vector<uint8_t> out;
    void U8(unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
    void U16(unsigned v) { U8(v & 0xff); U8((v >> 8) & 0xff); }
    void U32(uint32_t v) { U16(v & 0xffff); U16(v >> 16); }
    // Pads with zero bytes up to the width and cuts longer text, so every field keeps a fixed
    // size.
    void Text(const std::string& s, size_t width)
    {
        for (size_t i = 0; i < width; i++)
            U8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void Zeros(size_t n) { out.insert(out.end(), n, 0); }
};

void EncodeHeader(Bytes& b, const XmModule& m)
{
    b.Text("Extended Module: ", 17);
    b.Text(m.name, 20);
    b.U8(0x1a);
    b.Text("kravelon modgen", 20);
    b.U16(0x0104);
    // 276 is this 4-byte field, eight 2-byte fields and the 256-entry order table: 4 + 16 + 256.
    b.U32(276);  // header size, counted from this field
    b.U16(static_cast<unsigned>(m.order.size()));
    b.U16(static_cast<unsigned>(m.restart));
    b.U16(static_cast<unsigned>(m.channels));
    b.U16(static_cast<unsigned>(m.patterns.size()));
    b.U16(static_cast<unsigned>(m.instruments.size()));
    b.U16(1);  // linear frequency table
    b.U16(static_cast<unsigned>(m.speed));
    b.U16(static_cast<unsigned>(m.bpm));
    for (size_t i = 0; i < 256; i++)
        b.U8(i < m.order.size() ? m.order[i] : 0);
}

// Packed cells: a flag byte (0x80 | which fields follow) then the fields.
void EncodeCell(Bytes& data, const XmCell& c)
{
    // Bit 7 marks a packed cell. Any field that is zero is left out, so an empty cell costs only
    // the byte 0x80.
    unsigned flags = 0x80;
    if (c.note) flags |= 1;
    if (c.instrument) flags |= 2;
    if (c.volume) flags |= 4;
    if (c.effect) flags |= 8;
    if (c.param) flags |= 16;
    data.U8(flags);
    if (c.note) data.U8(c.note);
    if (c.instrument) data.U8(c.instrument);
    if (c.volume) data.U8(c.volume);
    if (c.effect) data.U8(c.effect);
    if (c.param) data.U8(c.param);
}

void EncodePattern(Bytes& b, const XmPattern& p)
{
    Bytes data;
    for (const XmCell& c : p.cells)
        EncodeCell(data, c);
    // The pattern header length covers this field, the packing type, the row count and the data
    // size: 4 + 1 + 2 + 2 = 9.
    b.U32(9);
    b.U8(0);
    b.U16(static_cast<unsigned>(p.rows));
    b.U16(static_cast<unsigned>(data.out.size()));
    b.out.insert(b.out.end(), data.out.begin(), data.out.end());
}

void EncodeEnvelope(Bytes& b, const XmInstrument& in)
{
    for (size_t i = 0; i < 12; i++) {
        b.U16(i < in.envelope.size() ? in.envelope[i].tick : 0);
        b.U16(i < in.envelope.size() ? in.envelope[i].value : 0);
    }
    b.Zeros(48);  // panning envelope
    b.U8(static_cast<unsigned>(std::min<size_t>(in.envelope.size(), 12)));
    b.U8(0);
    b.U8(in.sustainPoint < 0 ? 0 : static_cast<unsigned>(in.sustainPoint));
    b.U8(0);  // volume loop start
    b.U8(0);  // volume loop end
    b.Zeros(3);  // panning sustain and loop
    // Bit 0 turns the envelope on and bit 1 its sustain; an instrument with no points gets
    // neither, whatever its sustainPoint.
    unsigned type = in.envelope.empty() ? 0 : 1;
    if (!in.envelope.empty() && in.sustainPoint >= 0)
        type |= 2;
    b.U8(type);
    b.U8(0);
}

void EncodeInstrument(Bytes& b, const XmInstrument& in)
{
    // The instrument header size; the fields written below add up to it, including the 22 reserved
    // bytes.
    b.U32(263);
    b.Text(in.name, 22);
    b.U8(0);
    b.U16(1);  // one sample
    b.U32(40);
    b.Zeros(96);  // every key plays sample 0
    EncodeEnvelope(b, in);
    b.U8(in.vibratoType);
    b.U8(in.vibratoSweep);
    b.U8(in.vibratoDepth);
    b.U8(in.vibratoRate);
    b.U16(in.fadeout);
    b.Zeros(22);  // reserved, up to the 263 bytes announced

    bool loops = in.loopLength > 0;
    // Lengths and loop bounds are in bytes, twice the 16-bit sample count; a zero loopLength
    // writes both loop fields as 0.
    b.U32(static_cast<uint32_t>(in.data.size() * 2));
    b.U32(loops ? in.loopStart * 2 : 0);
    b.U32(loops ? in.loopLength * 2 : 0);
    b.U8(in.volume);
    b.U8(static_cast<uint8_t>(in.finetune));
    b.U8((loops ? 1 : 0) | 0x10);  // forward loop, 16-bit
    b.U8(in.panning);
    b.U8(static_cast<uint8_t>(in.relativeNote));
    b.U8(0);
    b.Text(in.name, 22);

    // Sample data is stored as differences between successive samples.
    int16_t previous = 0;
    // Each value is written as its difference from the previous one: 100, 120, 90 become 100, 20,
    // -30, with the int16_t cast keeping each difference to 16 bits.
    for (int16_t s : in.data) {
        b.U16(static_cast<uint16_t>(static_cast<int16_t>(s - previous)));
        previous = s;
    }
}

}  // namespace

std::vector<uint8_t> EncodeXm(const XmModule& module)
{
    Bytes b;
    EncodeHeader(b, module);
    for (const XmPattern& p : module.patterns)
        EncodePattern(b, p);
    for (const XmInstrument& in : module.instruments)
        EncodeInstrument(b, in);
    return b.out;
}
