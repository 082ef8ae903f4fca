#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Status.h"
#include "song/SongRecords.h"

namespace tonkura {

// The note lengths a note or rest can be given, in eighths, with their names.
struct NoteDuration {
    double lengthInEighths;
    std::string_view name;
};
inline constexpr std::array<NoteDuration, 11> kDurations = {{
    {0.5, "16分音符"},
    {1.0, "8分音符"},
    {1.5, "付点8分音符"},
    {2.0, "4分音符"},
    {3.0, "付点4分音符"},
    {3.5, "複付点4分音符"},
    {4.0, "2分音符"},
    {5.0, "2分音符と8分音符"},
    {6.0, "付点2分音符"},
    {7.0, "複付点2分音符"},
    {8.0, "全音符"},
}};

// The song: a melody on a grid of eighths of three cells each, a chord per beat, the
// attributes, the key and the lyrics, in a fixed room of 1,024 beats. Measure operations
// keep measureCount * beatsPerMeasure within the room and refuse what would break it.
class CSongData {
public:
    // An empty record: no measures, 4/4, C major. Follow it with Reset to make a song.
    CSongData();
    // Measures firstMeasure .. endMeasure - 1 of the source, renumbered from 0, with its
    // attributes, beats and key (the range is clamped to the source's measures).
    CSongData(const CSongData& source, int firstMeasure, int endMeasure);
    CSongData(const CSongData&) = default;
    CSongData(CSongData&&) noexcept = default;
    CSongData& operator=(const CSongData&) = default;
    CSongData& operator=(CSongData&&) noexcept = default;
    virtual ~CSongData() = default;

    // --- whole song
    // An empty song: key chord on every beat, whole-measure rests. Refuses (with a report,
    // the song unchanged) beats other than 3 or 4 and lengths outside 1 .. the room.
    Status Reset(int measureCount, int beatsPerMeasure, int key, int formatValue = 1);
    void SetKeyChord(int key);
    // Writes the song file, tidied (the song in memory is left as it is); no path means
    // filePath.
    Status Save(const std::string& path = {}) const;
    void Normalize();
    void MergeRests(int firstBeat, int endMeasure);
    void AbsorbShortRests();
    // Lowest and highest note of the measures (negative first = 0, negative end = all);
    // 128 and -1 when there is none.
    void PitchRange(int& low, int& high, int firstMeasure, int endMeasure) const;
    void TransposeAll(int semitones, bool onlyWithLyric);
    [[nodiscard]] static int KeyIndexByName(std::string_view name);

    // --- cells and beats
    Status SetNoteLength(int measure, int eighthInMeasure, int32_t value, int durationIndex, int secondCell);
    [[nodiscard]] static int DurationIndex(double lengthInEighths);
    [[nodiscard]] double NoteLength(int measure, int eighthInMeasure, int secondCell) const;
    [[nodiscard]] int32_t PreviousSounding(int eighth, int cell, bool includeRests) const;
    [[nodiscard]] int32_t ValueAndLength(int measure, int eighthInMeasure, double& lengthInEighths,
                                         int secondCell) const;
    [[nodiscard]] bool GetEighth(int measure, int eighthInMeasure, SongEighth& record) const;
    bool PutEighth(int measure, int eighthInMeasure, const SongEighth& record);
    Status SetChord(int measure, int beatInMeasure, int root, int quality, int count, uint8_t bass);
    Status SetLyric(int measure, int eighthInMeasure, std::string_view text, int second);

    // --- measures (indexes from 0)
    Status InsertMeasures(int first, int last);
    Status DeleteMeasures(int first, int last);
    Status CopyMeasures(int first, int last, int destination);
    // Moves measures first..last in front of measure destination (measureCount: to the
    // end) without changing the song's length.
    Status MoveMeasures(int first, int last, int destination);
    void SetMeasureCount(int count);
    void CopyMeasure(int from, int to);
    void ClearMeasure(int measure);
    void ClearLyrics(int first, int last);

    // --- cell and lyric texts
    // The spoken text of a cell; a damaged cell (repaired when a file is read) reads as the
    // neutral value. Nothing for other negative values, which have no text.
    [[nodiscard]] std::optional<std::string> CellText(int eighth, int cell, bool longForm = true) const;
    [[nodiscard]] std::string LyricText(int eighth, int cell) const;

    // --- direct access for the editing commands and the file
    [[nodiscard]] int measureCount() const { return measureCount_; }
    [[nodiscard]] int beatsPerMeasure() const { return beatsPerMeasure_; }
    [[nodiscard]] int key() const { return key_; }
    [[nodiscard]] int formatValue() const { return formatValue_; }
    [[nodiscard]] int BeatCount() const { return measureCount_ * beatsPerMeasure_; }
    [[nodiscard]] int EighthCount() const { return BeatCount() * 2; }
    // The eighth's index in the room, or -1 when the position lies outside any room.
    [[nodiscard]] int EighthIndex(int measure, int eighthInMeasure) const {
        const int64_t index = int64_t{measure} * beatsPerMeasure_ * 2 + eighthInMeasure;
        return index >= 0 && index < kEighthCapacity ? static_cast<int>(index) : -1;
    }

    [[nodiscard]] int32_t Cell(int eighth, int cell) const;
    void SetCell(int eighth, int cell, int32_t value);
    [[nodiscard]] const BeatChord& Chord(int beat) const { return chords_.at(static_cast<size_t>(beat)); }
    BeatChord& MutableChord(int beat) { return chords_.at(static_cast<size_t>(beat)); }
    [[nodiscard]] const SongEighth& Eighth(int eighth) const { return eighths_.at(static_cast<size_t>(eighth)); }
    SongEighth& MutableEighth(int eighth) { return eighths_.at(static_cast<size_t>(eighth)); }
    [[nodiscard]] uint8_t FirstBass(int beat) const { return firstBass_.at(static_cast<size_t>(beat)); }
    [[nodiscard]] uint8_t SecondBass(int beat) const { return secondBass_.at(static_cast<size_t>(beat)); }
    void SetBass(int beat, uint8_t first, uint8_t second);

    [[nodiscard]] const SongAttributes& attributes() const { return attributes_; }
    SongAttributes& attributes() { return attributes_; }
    [[nodiscard]] const std::string& lyricsText() const { return lyricsText_; }
    void SetLyricsText(std::string text) { lyricsText_ = std::move(text); }
    [[nodiscard]] const std::string& keyChordName() const { return keyChordName_; }
    [[nodiscard]] const std::string& filePath() const { return filePath_; }
    void SetFilePath(std::string path) { filePath_ = std::move(path); }
    [[nodiscard]] const std::array<std::string, kExtraTextCount>& extraTexts() const { return extraTexts_; }
    std::array<std::string, kExtraTextCount>& extraTexts() { return extraTexts_; }

    // Sets the trailer as read from a file; SongFile validates it first.
    void SetShape(int measureCount, int beatsPerMeasure, int key);

    bool operator==(const CSongData&) const = default;

private:
    void ClearToDefaults();
    void LayOutEmptyEighths(int firstBeat, int endBeat);
    [[nodiscard]] bool InRoom(int eighth) const { return eighth >= 0 && eighth < kEighthCapacity; }
    // The note (or a rest) sounding just before an eighth.
    [[nodiscard]] int32_t SoundingBefore(int eighth) const;
    // What a measure that starts on a continuation continues; nothing when it starts afresh.
    [[nodiscard]] std::optional<int32_t> HeldInto(int measure) const;
    // Once the measure no longer follows what it continued, the continuation is said again
    // as the note (or rest) it held, so its pitch never changes.
    void Restate(int measure, std::optional<int32_t> held);
    // A song never starts on a continuation.
    void KeepFirstCellFresh();

    std::vector<BeatChord> chords_;
    std::vector<SongEighth> eighths_;
    SongAttributes attributes_;
    int measureCount_ = 0;
    int beatsPerMeasure_ = 4;
    int formatValue_ = 1;
    int key_ = 0;
    std::string lyricsText_;
    std::vector<uint8_t> firstBass_;
    std::vector<uint8_t> secondBass_;
    std::string keyChordName_;
    std::string filePath_;
    std::array<std::string, kExtraTextCount> extraTexts_;
};

}  // namespace tonkura
