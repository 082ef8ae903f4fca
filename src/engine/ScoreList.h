#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tonkura {

class CEngineReporter;

// The engine's four-character chord code ("CMPS"; "NoCd" for no chord).
using ChordCode = std::array<char, 4>;
[[nodiscard]] constexpr ChordCode MakeChordCode(const char (&text)[5]) { return {text[0], text[1], text[2], text[3]}; }
inline constexpr ChordCode kNoChord = {'N', 'o', 'C', 'd'};

enum class ScoreKind : int32_t {
    Chord = 0,
    Section = 1,  // section marker
    Pedal = 2,    // sustain pedal, controller 64
    Note = 144,   // a note, or a rest when the value is 0
};

// One line of the engine's score: a note or rest, a chord, a pedal or a section marker.
struct ScoreEvent {
    int32_t duration = 0;  // ticks, 96 a quarter note
    int32_t value = 0;     // note 0..127 (0 a rest), or the pedal value
    ScoreKind kind = ScoreKind::Note;
    ChordCode chordCode{};
    std::array<char, 2> bassDigits{};  // semitones root to bass of a slash chord; "00" or empty none
    std::array<char, 4> tag{};         // section marker: section letter, 'E' or 'X', "XX"

    [[nodiscard]] bool IsRest() const { return kind == ScoreKind::Note && value == 0; }
};

// An ordered list of score events with a fixed room of 16,384. Reaching the last free
// place is reported (the event is still added); a full list ignores further events.
class ScoreList {
public:
    static constexpr size_t kCapacity = 16384;

    explicit ScoreList(CEngineReporter* reporter = nullptr) : reporter_(reporter) {}
    void SetReporter(CEngineReporter* reporter) { reporter_ = reporter; }

    // False when the event was not added.
    bool Append(const ScoreEvent& event);
    bool AppendNote(int32_t duration, int32_t value) { return Append({duration, value, ScoreKind::Note, {}, {}, {}}); }
    void Clear() { events_.clear(); }
    void Reserve(size_t count) { events_.reserve(count < kCapacity ? count : kCapacity); }

    [[nodiscard]] size_t size() const { return events_.size(); }
    [[nodiscard]] bool empty() const { return events_.empty(); }
    [[nodiscard]] ScoreEvent& operator[](size_t i) { return events_[i]; }
    [[nodiscard]] const ScoreEvent& operator[](size_t i) const { return events_[i]; }
    [[nodiscard]] std::span<ScoreEvent> Events() { return events_; }
    [[nodiscard]] std::span<const ScoreEvent> Events() const { return events_; }
    [[nodiscard]] auto begin() const { return events_.begin(); }
    [[nodiscard]] auto end() const { return events_.end(); }
    [[nodiscard]] ScoreEvent& back() { return events_.back(); }
    // Inserts before position i (for the splitting of long notes); same room rules.
    bool InsertAt(size_t i, const ScoreEvent& event);

    // The sum of the durations of the notes and rests.
    [[nodiscard]] int64_t NoteTicks() const;

private:
    bool Room();

    std::vector<ScoreEvent> events_;
    CEngineReporter* reporter_;
};

}  // namespace tonkura
