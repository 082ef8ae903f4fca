/*
 * Hands out one fixed table of synth factories: live MIDI outputs, an offline rendering function,
 * and a renderer made for a given soundfont and sample rate.
 */
#include "BackEndTables.h"
#include "Backends.h"
#include "fluidsynth/CSynthRenderer.h"

namespace tonkura {

const SynthBackEnds& LinkedSynthBackEnds() {
    // Built at the first call, then shared.
    static const SynthBackEnds table{
        kBackEndTableVersion,
        [](const std::string& soundfont) -> std::unique_ptr<IMidiOutProvider> {
            return std::make_unique<CMidiOutputs>(soundfont);
        },
        RenderOffline,
        [](const std::string& soundfont, uint32_t sampleRate) -> std::unique_ptr<IOfflineRenderer> {
            return std::make_unique<CSynthRenderer>(soundfont, sampleRate);
        },
    };
    return table;
}

}  // namespace tonkura
