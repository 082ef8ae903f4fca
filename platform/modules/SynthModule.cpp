// The synth module: the embedded synth and the sequencer's ports.
#include "BackEndTables.h"

extern "C" __attribute__((visibility("default"))) const tonkura::SynthBackEnds* tonkura_synth_backends() {
    return &tonkura::LinkedSynthBackEnds();
}
