// Any bytes as the settings file a user may have edited by hand: every value read lies in
// its range, and what the program writes back is read as the same settings.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "MidiFuzzSupport.h"
#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    fuzz::CQuietReportSink sink;
    // A short file is read as its bytes followed by zeros, as the start-up does.
    SettingsBytes bytes{};
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    GuideSettings defaults;
    defaults.dataFolder = "/home/user/曲";
    defaults.shortcutFile = "/home/user/.tonkura/shortcut.dat";
    const GuideSettings read = DecodeSettings(bytes, defaults);
    fuzz::Require(read.speechRate >= kMinSpeechRate && read.speechRate <= kMaxSpeechRate);
    fuzz::Require(read.speechVolume >= 0 && read.speechVolume <= kMaxSpeechVolume);
    fuzz::Require(read.readingMode <= 1);
    fuzz::Require(read.chordDelayInMs >= 0 && read.chordDelayInMs <= kMaxChordDelayInMs);
    for (const int32_t note : {read.restSound, read.beatSound}) {
        fuzz::Require(note >= kMinDrumNote && note <= kMaxDrumNote);
    }
    // Saved once, the file no longer changes from one session to the next.
    const SettingsBytes saved = EncodeSettings(read);
    const GuideSettings reread = DecodeSettings(saved, defaults);
    fuzz::Require(EncodeSettings(reread) == saved);
    return 0;
}
