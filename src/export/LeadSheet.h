#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song/CSongData.h"

namespace tonkura {

// The song as notation: the measures of a lead sheet, each note or rest cut into values a
// score can print, for the writers of notation files. Times are in divisions of a quarter
// note: a sixteenth is 3 of them, a triplet sixteenth 2.
inline constexpr int kLeadSheetDivisions = 12;

enum class NoteValue : uint8_t { Whole, Half, Quarter, Eighth, Sixteenth };

struct NotatedNote {
    int start = 0;       // in the measure
    int duration = 0;
    int pitch = -1;      // MIDI note number; -1 a rest
    NoteValue value = NoteValue::Quarter;
    int dots = 0;
    bool measureRest = false;  // a rest filling the whole measure (printed without a value)
    bool triplet = false;      // one of three in the time of two sixteenths' pair
    bool tupletStart = false;
    bool tupletStop = false;
    bool tieStart = false;     // tied to the next note
    bool tieStop = false;      // tied from the previous note
    std::string lyric;         // the syllable sung on it (only on a note's first piece)
};

// A chord symbol where the chord starts.
struct NotatedChord {
    int start = 0;       // in the measure
    std::string rootText;  // "C", "F#", "Bb"
    int rootIndex = 0;     // pitch class
    int quality = 0;       // index into kChordQualities
    std::string bassText;  // empty when the root is the bass
    int bassIndex = -1;
    std::string symbol;    // the whole chord as printed: "Am7", "C/E"
};

struct NotatedMeasure {
    std::vector<NotatedChord> chords;
    std::vector<NotatedNote> notes;  // in time order, filling the measure
};

struct LeadSheet {
    std::string title;
    int fifths = 0;          // sharps, or flats when negative
    bool minor = false;
    int beatsPerMeasure = 4;
    int tempo = 120;         // quarter notes a minute
    bool flats = false;      // notes and bass notes are spelled with flats
    std::vector<NotatedMeasure> measures;
};

// Reads the song's cells, chords and lyrics into a lead sheet. A note held over a bar line
// becomes tied notes; an eighth split into three is a triplet; "Skip" beats continue the
// chord before. The title is the song's, or the one given when the song has none.
[[nodiscard]] LeadSheet MakeLeadSheet(const CSongData& song, const std::string& fallbackTitle);

// The pitch spelled for a score: the letter, its alteration (-1, 0, 1) and the octave
// (middle C, 60, is C4).
struct SpelledPitch {
    char step = 'C';
    int alter = 0;
    int octave = 4;
};
[[nodiscard]] SpelledPitch SpellPitch(int midiNote, bool flats);

}  // namespace tonkura
