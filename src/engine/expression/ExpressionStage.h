#pragma once

#include <vector>

#include "midi/CMidiTrack.h"

namespace tonkura {

struct EngineState;

// One arranged part: its MIDI channel (1..16 as the engine numbers them, 9 the drums as
// the engine's channel 10; -1 the conductor) and its notes.
struct ChannelTrack {
    int channel;
    CMidiTrack track;
};

// What the expression stage may do to an arrangement. Off, the engine writes exactly the
// figures of the patterns; on (the default), the passes below shape the result as a band
// would play it.
struct ExpressionOptions {
    bool expression = true;  // the "表情" setting; `--plain` turns it off
    bool ending = true;      // a closing chord and drum figure after the last measure
    bool wholeSong = true;   // false when one measure is played: never an ending then
};

// Runs after every part is built and before the file is written. Each rule is a pass of
// its own (one file each in this folder); the order is the list in ExpressionStage.cpp.
void ApplyExpression(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options);

}  // namespace tonkura
