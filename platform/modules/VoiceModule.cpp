// The voice module: the built-in voice and its readings, the speech service, the audio
// output and the mixer.
#include "BackEndTables.h"

extern "C" __attribute__((visibility("default"))) const tonkura::VoiceBackEnds* tonkura_voice_backends() {
    return &tonkura::LinkedVoiceBackEnds();
}
