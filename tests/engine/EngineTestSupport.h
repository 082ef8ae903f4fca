#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/Report.h"
#include "engine/Arrangement.h"
#include "engine/KnowledgeBase.h"
#include "song/CSongData.h"

namespace tonkura::test {

// A song of `measures` measures: chords I-vi-IV-V7 (one a measure, or as given, one name
// a beat cycled), and an eighth-note melody on chord tones; with lyrics every other note
// goes to the melody line, the rest to the solo line.
struct SongShape {
    int measures = 4;
    int beats = 4;
    int key = 0;
    bool lyrics = true;
    std::vector<std::string> chordPerMeasure = {"C ", "Am", "F ", "G7"};
};
[[nodiscard]] CSongData MakeSong(const SongShape& shape = {});

// Sets a note (or CELL_REST) on an eighth, straight, with an optional lyric.
void SetEighth(CSongData& song, int eighth, int32_t value, const std::string& lyric = {});

// A job for the song in a style, with the song's instruments taken from the style.
[[nodiscard]] ArrangementJob JobFor(CSongData song, int category, int style);

// The knowledge files and pattern files of the source tree.
[[nodiscard]] const CKnowledgeBase& SourceKnowledge();

// Keeps the reports of one arrangement.
class CListSink : public IReportSink {
public:
    void Deliver(const Report& report) override { reports.push_back(report); }
    [[nodiscard]] bool Has(uint32_t code) const;
    std::vector<Report> reports;
};

// An arranged file read back through the MIDI library.
struct PlayedNote {
    int64_t tick;
    int note;
    int velocity;
    int duration;
};
struct ReadTrack {
    std::set<int> channels;          // channels of its channel events
    std::vector<PlayedNote> notes;   // notes that sound, in order
    std::vector<int> programs;
    int64_t endTick = 0;             // time of the end-of-track
};
struct ReadBack {
    int format = -1;
    int division = 0;
    std::vector<ReadTrack> tracks;
    std::string seedText;
    int64_t tempo = -1;
    int timeNumerator = 0;
    int keySharps = 99;
    int keyMinor = -1;
    [[nodiscard]] const ReadTrack* Channel(int channel) const;
};
[[nodiscard]] ReadBack ReadArrangement(const std::vector<uint8_t>& bytes);

// Arranges with the source knowledge files; fails the test on no file.
[[nodiscard]] std::vector<uint8_t> ArrangeBytes(const ArrangementJob& job, uint32_t seed, CListSink& sink);

}  // namespace tonkura::test
