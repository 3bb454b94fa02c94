// Turns a written Song into an XM module: one pattern per section, the
// accompaniment derived from the chords.
#ifndef KV_TOOLS_MODGEN_ARRANGE_H
#define KV_TOOLS_MODGEN_ARRANGE_H

#include "tools/modgen/songs.h"
#include "tools/modgen/xm_writer.h"

#include <string>

// Fills `out`; false with a message in `error` when the song is malformed
// (unknown chord or note, a bar that does not add up to 16 sixteenths).
bool ArrangeSong(const Song& song, XmModule& out, std::string& error);

#endif
