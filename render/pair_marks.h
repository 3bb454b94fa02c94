// Pips on teleporters and their arrivals: a teleporter and the arrival it
// sends marbles to carry the same number of pips in the same pattern, so the
// pairs can be matched at a glance whatever the colours look like.
#ifndef KV_RENDER_PAIR_MARKS_H
#define KV_RENDER_PAIR_MARKS_H

#include "core/level.h"

enum { PairMarkMaxPips = MaxGroups };

struct PipSpot {
    float u, v;  // centre in the cell, 0..1 across (+x) and down (+z)
};

// The pips of arrival number `number` (0..9 gives 1..10 pips, dice faces up
// to six, a ring beyond); any other number gives none. Returns the count.
int PairMarkPips(int number, PipSpot* out);

// The outer radius (dark rim included) of each of `count` pips, in cells:
// more pips are drawn smaller so that they never run together.
float PairMarkPipRadius(int count);

// Untextured, unlit pips on every teleporter and teleporter arrival of the
// level, a little above the floor; called while the board list compiles.
void EmitPairMarks(const Level* level);

#endif
