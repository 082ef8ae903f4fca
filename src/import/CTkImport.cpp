/*
 * Builds a song from a parsed MIDI file. Import finds the beat, key and harmony, settles the
 * melody channel, sizes an empty song and fills it: chords first, from the file's own chord events
 * or else from the analysis, then the melody, then the lyrics, which are matched to cells already
 * placed. Normalising and the octave shift come last, when all notes are in. The work is done on a
 * local song, so a failure leaves the caller's song as it was.
 */
#include "import/CTkImport.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "chords/ChordText.h"
#include "common/TextEncoding.h"
#include "import/ImportErrors.h"
#include "import/LyricCleaning.h"
#include "import/MelodyPlacement.h"
#include "midi/TrackEdits.h"

namespace tonkura {
namespace {

constexpr int32_t kTicksPerEighth = kMelodyDivision / 2;
constexpr int32_t kThreeFour = 0x304;
constexpr int32_t kSixteenth = kMelodyDivision / 4;
constexpr size_t kLyricsTextLimit = 2047;

// At least five bytes are asked for because ImportKaraokeChords reads raw[3] and raw[4] unchecked.
bool IsKaraokeChord(const CMidiEvent& event) {
    const auto raw = event.Raw();
    return event.IsMeta(kMetaSequencerSpecific) && raw.size() >= 5 && raw[0] == 0x43 && raw[1] == 0x7B && raw[2] == 0x01;
}

// The nearest place a cell can start: an eighth's 0, 16, 24 (straight sixteenth) or 32 ticks.
int64_t NearestCellStart(int64_t tick) {
    // The 48 is the start of the next eighth, so a late tick can round up: 140 is 96 + 44 and goes
    // to 144. On a tie the earlier place stays, as the comparison is strict: offset 20 goes to 16,
    // 21 to 24.
    static constexpr std::array<int64_t, 5> kPlaces = {0, 16, 24, 32, 48};
    const int64_t base = tick / kTicksPerEighth * kTicksPerEighth;
    const int64_t offset = tick - base;
    int64_t best = 0;
    for (int64_t place : kPlaces) {
        if (std::abs(place - offset) < std::abs(best - offset)) best = place;
    }
    return base + best;
}

// Quantising moves where notes start; their ends go to the nearest cell start too, and
// (for a performance) a gap shorter than a sixteenth before the next note is closed, so
// that a slightly detached playing does not read as a string of tiny rests.
void SnapNoteEnds(CMidiTrack& track, bool closeShortGaps) {
    const std::vector<int64_t> times = track.AbsoluteTimes();
    std::vector<size_t> notes;
    for (size_t i = 0; i < times.size(); ++i) {
        if (track[static_cast<int32_t>(i)].Is(EventKind::Note)) notes.push_back(i);
    }
    for (size_t k = 0; k < notes.size(); ++k) {
        CMidiEvent& note = track[static_cast<int32_t>(notes[k])];
        const int64_t start = times[notes[k]];
        int64_t end = NearestCellStart(start + std::max(note.duration, 0));
        // A note whose end rounds back to its start would vanish; it gets 16 ticks, the shortest
        // step from an eighth's start. A note at 96 lasting 5 ends at 101, which rounds to 96, and
        // so becomes 112.
        if (end <= start) end = start + 16;
        for (size_t j = k + 1; j < notes.size(); ++j) {
            const int64_t next = times[notes[j]];
            // Notes of the same chord start together and say nothing about a gap; the first later
            // start decides. An end at 80 with the next note at 96 leaves 16 ticks and is
            // stretched; an end at 72 leaves 24, a true sixteenth rest, and stays.
            if (next == start) continue;
            if (closeShortGaps && next > end && next - end < kSixteenth) end = next;
            break;
        }
        note.duration = static_cast<int32_t>(std::min<int64_t>(end - start, INT32_MAX));
    }
}

int BeatsOf(const CKaraokeMidi& midi) {
    int32_t code = midi.timeSignature();
    // The track is searched only when the file object has no signature. Anything but 3/4, or none
    // at all, gives 4 beats.
    if (code == 0) code = midi.track().FindTimeSignature().value_or(0);
    return code == kThreeFour ? 3 : 4;
}

}  // namespace

int CTkImport::ProposedMelodyChannel(const CChannelAnalysis& roles) {
    const int channel = roles.MelodyChannel();
    return channel >= 0 ? channel : 0;
}

CMidiTrack CTkImport::MelodyTrack(const CMidiFormat0& midi, int channel) {
    // The channel's own events, as its track of the file split by channel holds them.
    CMidiTrack track;
    track.Reserve(static_cast<size_t>(midi.track().count() / 4 + 16));
    int64_t pending = 0;
    for (const CMidiEvent& event : midi.track().Events()) {
        // Time of skipped events is carried to the next one kept. Deltas of 10 (other channel), 20
        // (ours), 5 (other) and 15 (ours) leave two events with deltas 30 and 20, at their old
        // absolute times.
        pending += event.delta;
        if (!event.HasChannel() || event.channel != channel) continue;
        CMidiEvent copy(event);
        copy.delta = DeltaOf(pending);
        pending = 0;
        track.Append(std::move(copy));
    }
    // Takes the time left after the channel's last event, so the track keeps the length of the
    // file.
    CMidiEvent end(DeltaOf(pending));
    end.kind = EventKind::Meta;
    end.subKind = kMetaEndOfTrack;
    track.Append(std::move(end));
    QuantiseMelody(track, midi.division(), true);
    return track;
}

void CTkImport::QuantiseMelody(CMidiTrack& track, int32_t division, bool closeShortGaps) {
    // The order matters: notes need their durations before the ends can be snapped, and the ends
    // are measured from starts already quantised.
    track.SetForm(TrackForm::Notes);
    Quantize(track, 4, 6, division, 0, 0);
    SnapNoteEnds(track, closeShortGaps);
    TopNotesOnly(track, kNoChannel);
}

bool CTkImport::ImportKaraokeChords(const CMidiTrack& merged, CSongData& song) {
    struct KaraokeChord {
        int beat;
        int root;
        int quality;
    };
    std::vector<KaraokeChord> chords;
    int64_t time = 0;
    for (const CMidiEvent& event : merged.Events()) {
        time += event.delta;
        if (!IsKaraokeChord(event)) continue;
        const auto raw = event.Raw();
        // Tick 200 is eighth 4 and so beat 2. The cap keeps a very late event within int.
        chords.push_back({static_cast<int>(std::min<int64_t>(time / kTicksPerEighth / 2, kBeatCapacity)),
                          CKaraokeMidi::XfChordRoot(raw[3]), QualityOfKaraokeType(CKaraokeMidi::XfChordName(raw[4]))});
    }
    if (chords.empty()) return false;
    const int B = song.beatsPerMeasure();
    for (size_t i = 0; i < chords.size(); ++i) {
        // The first chord also covers the beats before it. Each lasts until the next one begins;
        // of two on the same beat the earlier has an empty range, so the later wins.
        const int from = i == 0 ? 0 : chords[i].beat;
        const int to = std::min(i + 1 < chords.size() ? chords[i + 1].beat : song.BeatCount(), song.BeatCount());
        for (int beat = from; beat < to; ++beat) {
            (void)song.SetChord(beat / B, beat % B, chords[i].root, chords[i].quality, 1, 0);
        }
    }
    return true;
}

void CTkImport::ImportAnalysisChords(const HarmonyAnalysis& analysis, CSongData& song) {
    const int B = song.beatsPerMeasure();
    for (int b = 0; b < song.BeatCount(); ++b) {
        // One analysis window spans two beats, whatever the measure: in 3/4, window 1 covers the
        // last beat of the first measure and the first of the second.
        const auto window = static_cast<size_t>(b / 2);
        std::string text = window < analysis.windowTexts.size() ? analysis.windowTexts[window] : std::string();
        if (text.empty() || text == "UnKnown") text = song.keyChordName();
        const SplitChord split = SplitChordText(text);
        const ChordIndexes indexes = QualityIndexOf(song.key(), split.root, NormalizeSuffix(split.rest));
        // A chord text that cannot be resolved leaves the beat as Reset made it.
        if (indexes.rootIndex < 0 || indexes.quality < 0) continue;
        (void)song.SetChord(b / B, b % B, indexes.rootIndex, indexes.quality, 1, 0);
    }
}

void CTkImport::PlaceLyricSyllables(const CMidiTrack& lyrics, CSongData& song) {
    const int B = song.beatsPerMeasure();
    int64_t time = 0;
    for (const CMidiEvent& event : lyrics.Events()) {
        time += event.delta;
        if (!event.IsMeta(kMetaLyric) || event.Raw().empty()) continue;
        const int64_t e = time / kTicksPerEighth;
        // In 4/4, tick 480 is eighth 10: measure 10 / 2 / 4 = 1, eighth 10 % 8 = 2 in it. The
        // range is tested before the number is narrowed to int.
        const int64_t measure = e / 2 / B;
        if (measure >= song.measureCount()) continue;
        const int m = static_cast<int>(measure);
        const int eighthInMeasure = static_cast<int>(e % (2 * B));
        double length = 0;
        if (song.ValueAndLength(m, eighthInMeasure, length, 0) < 0) continue;
        const auto raw = event.Raw();
        std::string text = CleanLyricSyllable(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
        // Bytes after a terminator are not part of the syllable.
        if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
        // The limit of 6 counts CP932 bytes, so the cut has to come before the conversion to
        // UTF-8.
        if (raw.size() >= 7) text = CutCp932(text, 6);
        (void)song.SetLyric(m, eighthInMeasure, Cp932ToUtf8(text), 0);
    }
}

void CTkImport::MoveByOctave(CSongData& song) {
    int low = 128;
    int high = -1;
    song.PitchRange(low, high, 0, -1);
    // Moved up only if the top stays at 83 or below, so the second test cannot undo the first:
    // 45..70 becomes 57..82. Downwards, 64..86 becomes 52..74.
    if (low < 48 && high <= 71) {
        song.TransposeAll(12, false);
        song.PitchRange(low, high, 0, -1);
    }
    if (high > 83 && low >= 60) song.TransposeAll(-12, false);
}

Status CTkImport::Import(const CKaraokeMidi& midi, const CChannelAnalysis& roles, CSongData& song,
                         const ChooseChannel& chooseChannel, IReportSink& reports) {
    auto fail = [&](uint32_t code) {
        const Report report = ImportReport(code);
        reports.Deliver(report);
        return Status::Failed(report);
    };
    const CMidiTrack& merged = midi.track();
    const int B = BeatsOf(midi);
    const KeyGuess key = DetectKey(merged);
    const HarmonyAnalysis analysis = AnalyseHarmony(merged, roles.role, key, reports);
    const int windows = analysis.WindowCount();
    if (windows == 0) return fail(kImportNoTime);

    int channel = ProposedMelodyChannel(roles);
    if (chooseChannel) channel = chooseChannel(channel);
    if (channel < 0 || channel >= CChannelAnalysis::kChannels) return fail(kImportBadChannel);

    // The file's length in beats, taken up to the next whole measure and kept within the room.
    const int roomMeasures = kBeatCapacity / B;
    // Windows are two beats long and the division rounds up: 5 windows are 10 beats, which make 3
    // measures of 4 or 4 measures of 3.
    int measureCount = (2 * windows + B - 1) / B;
    bool roomReported = false;
    if (measureCount > roomMeasures || analysis.cut) {
        measureCount = std::min(measureCount, roomMeasures);
        reports.Deliver(ImportReport(kImportRoomExhausted));
        roomReported = true;
    }

    CSongData made;
    if (!made.Reset(measureCount, B, key.keyIndex, 1)) return fail(kImportNoTime);
    const std::string lyricsText = midi.LyricsText().value_or(std::string());
    made.SetLyricsText(CleanLyricsText(FitUtf8ToCp932Bytes(lyricsText, kLyricsTextLimit)));

    if (!ImportKaraokeChords(merged, made)) ImportAnalysisChords(analysis, made);

    const CMidiTrack melody = MelodyTrack(midi, channel);
    const int64_t songTicks = int64_t{made.EighthCount()} * kTicksPerEighth;
    const std::vector<MelodyItem> items = MelodyNoteList(melody, midi.division(), reports, songTicks);
    // Notes that did not fit are put down to lack of room only when the song has its full size,
    // and roomReported keeps the user from being told twice.
    if (!PlaceMelody(items, made) && measureCount == roomMeasures && !roomReported) {
        reports.Deliver(ImportReport(kImportRoomExhausted));
    }
    made.AbsorbShortRests();

    if (const auto& lyricsTrack = midi.lyricsTrack()) {
        PlaceLyricSyllables(*lyricsTrack, made);
    } else {
        PlaceLyricSyllables(merged, made);
    }
    made.Normalize();
    made.attributes().tempo = 120;
    MoveByOctave(made);
    song = std::move(made);
    return Status::Ok();
}

}  // namespace tonkura
