// Any bytes as a karaoke file, then the channel analysis of what was read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "MidiFuzzSupport.h"
#include "midi/CChannelAnalysis.h"
#include "midi/CKaraokeMidi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    fuzz::CQuietReportSink sink;
    const std::span<const uint8_t> bytes(data, size);
    // Each input is loaded twice into a fresh song, once with a place for the karaoke answer and
    // once with null.
    for (const bool askKaraoke : {true, false}) {
        CKaraokeMidi song;
        bool isKaraoke = false;
        song.LoadBytes(bytes, askKaraoke ? &isKaraoke : nullptr);
        // Leaves only this pass; the other way of asking still gets its turn.
        if (song.state() != SongState::Notes) continue;
        (void)song.HasXfChords();
        (void)song.LyricsText();
        // Kept before ChangeDivision replaces it, because the melody check depends on the division
        // the file came with.
        const int32_t division = song.division();
        song.ChangeDivision(96);
        CChannelAnalysis analysis;
        analysis.Analyse(song, 96);
        int melodies = 0;
        for (ChannelRole role : analysis.role) melodies += role == ChannelRole::Melody ? 1 : 0;
        // With a positive division at most one channel may be the melody; none is fine too.
        fuzz::Require(melodies <= 1 || division <= 0);
        // Index 9 is MIDI channel 10, the General MIDI drum channel.
        fuzz::Require(analysis.role[9] == ChannelRole::Drums);
    }
    return 0;
}
