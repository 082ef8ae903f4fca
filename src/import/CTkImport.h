#pragma once

#include <cstdint>
#include <functional>

#include "common/Status.h"
#include "import/HarmonyAnalysis.h"
#include "midi/CChannelAnalysis.h"
#include "midi/CKaraokeMidi.h"
#include "song/CSongData.h"

namespace tonkura {

// Turns a MIDI file into a new song: its time signature, key, length, lyrics, a chord per
// beat (the file's karaoke chords, or the harmony analysis) and one channel as the melody.
class CTkImport {
public:
    // Given the proposed melody channel (0..15), answers the channel to take.
    using ChooseChannel = std::function<int(int proposedChannel)>;

    // Fills the song from a file read at 96 ticks a quarter (Notes form) and its channel
    // roles. A file where no time passes, or a channel outside 0..15, fails with its report
    // and leaves the song as it was. A file longer than the song's room is taken up to the
    // room, with the room report.
    [[nodiscard]] static Status Import(const CKaraokeMidi& midi, const CChannelAnalysis& roles, CSongData& song,
                                       const ChooseChannel& chooseChannel, IReportSink& reports);

    // The first channel whose role is melody, else channel 0.
    [[nodiscard]] static int ProposedMelodyChannel(const CChannelAnalysis& roles);

    // The channel's notes from the merged track, quantised to sixteenths and sixteenth
    // triplets, only the highest of the notes that start together (Notes form).
    [[nodiscard]] static CMidiTrack MelodyTrack(const CMidiFormat0& midi, int channel);
    // The notes of a track quantised as MelodyTrack does them (starts and ends on the cell
    // grid at 96 ticks a quarter, the highest of notes starting together). A written score
    // keeps its short rests; a performance (closeShortGaps) has them closed.
    static void QuantiseMelody(CMidiTrack& track, int32_t division, bool closeShortGaps);

    // Chords from the karaoke chord events of the merged track (96 ticks a quarter); false
    // when it has none (the song is then untouched).
    static bool ImportKaraokeChords(const CMidiTrack& merged, CSongData& song);
    // Chords from the analysis, one window for two beats; a window without a chord gives
    // the key chord.
    static void ImportAnalysisChords(const HarmonyAnalysis& analysis, CSongData& song);
    // The lyric events (type 5) of the track as syllables on the notes they fall on.
    static void PlaceLyricSyllables(const CMidiTrack& lyrics, CSongData& song);
    // Moves a melody lying low up an octave, or one lying high down an octave.
    static void MoveByOctave(CSongData& song);
};

}  // namespace tonkura
