/*
 * Supplies the engine tests with songs, jobs and a shared knowledge base, and reads arrangements
 * back for checking. A test usually builds a song, wraps it in a job, arranges it to MIDI file
 * bytes and parses those into plain tracks with absolute ticks. Fixed random seeds and settings
 * keep the input the same from run to run.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include "midi/CMidiFormat1.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura::test {

// The tune moves one tone along per measure: in 4/4 measure 0 starts on 60 and measure 1 on 64.
// Chord names repeat in a cycle, so chordPerMeasure must hold at least one. Lyrics fall on the
// beats only.
CSongData MakeSong(const SongShape& shape) {
    CSongData song;
    EXPECT_TRUE(static_cast<bool>(song.Reset(shape.measures, shape.beats, shape.key)));
    constexpr int kTones[] = {0, 4, 7, 12, 7, 4, 2, 4};
    const int eighthsPerMeasure = shape.beats * 2;
    for (int m = 0; m < shape.measures; ++m) {
        const std::string& chord = shape.chordPerMeasure[static_cast<size_t>(m) % shape.chordPerMeasure.size()];
        for (int b = 0; b < shape.beats; ++b) song.MutableChord(m * shape.beats + b).name = chord;
        for (int e = 0; e < eighthsPerMeasure; ++e) {
            const int eighth = m * eighthsPerMeasure + e;
            const bool lyric = shape.lyrics && e % 2 == 0;
            SetEighth(song, eighth, 60 + kTones[(m + e) % 8], lyric ? "ら" : "");
        }
    }
    return song;
}

void SetEighth(CSongData& song, int eighth, int32_t value, const std::string& lyric) {
    SongEighth& cells = song.MutableEighth(eighth);
    cells.cell = {value, CELL_HOLD, CELL_NOT_TRIPLET};
    cells.lyric = {lyric, "", ""};
}

// The style record is built with a fixed seed, so a category and style give the same instruments
// each time. Melody and solo share one instrument.
ArrangementJob JobFor(CSongData song, int category, int style) {
    CRandom random(1);
    const StyleParams record = CStyleCatalogue::BuildSlot(category, style, random);
    ArrangementJob job;
    job.category = category;
    job.style = style;
    job.melodyInstrument = record.instrument[1];
    job.soloInstrument = record.instrument[1];
    job.accompanimentInstrument = record.instrument[3];
    job.subAccompanimentInstrument = record.instrument[7];
    job.tempo = 120;
    // The patterns' own figures are what these tests check; the expression stage has tests of its own.
    job.expression.expression = false;
    job.song = std::move(song);
    return job;
}

// Built on the first call and kept until the program ends, so pointers into it, such as the one
// the chart renderer stores, stay valid.
const CKnowledgeBase& SourceKnowledge() {
    static const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{TONKURA_PATTERN_DIR}, {}});
    return knowledge;
}

bool CListSink::Has(uint32_t code) const {
    for (const Report& report : reports) {
        if (report.code == code) return true;
    }
    return false;
}

// Returns the first track that uses the channel, or null. The pointer leads into this object's
// tracks, so keep the ReadBack alive while using it.
const ReadTrack* ReadBack::Channel(int channel) const {
    for (const ReadTrack& track : tracks) {
        if (track.channels.count(channel) != 0) return &track;
    }
    return nullptr;
}

ReadBack ReadArrangement(const std::vector<uint8_t>& bytes) {
    ReadBack read;
    // Format and division sit in bytes 8 to 13 of the header, high byte first. If parsing fails
    // later, these two stay filled in while the track list is empty.
    if (bytes.size() < 14) return read;
    read.format = bytes[8] * 256 + bytes[9];
    read.division = bytes[12] * 256 + bytes[13];
    CMidiFormat1 song(2 * 0x300000);
    if (!song.ReadFromBytes(bytes, false)) return read;
    for (const CMidiTrack& track : song.tracks()) {
        ReadTrack out;
        int64_t time = 0;
        for (const CMidiEvent& event : track.Events()) {
            time += event.delta;
            // Noted for any channel event, so a track without sounding notes can still be found by
            // its channel.
            if (event.HasChannel()) out.channels.insert(event.channel);
            if (event.Is(EventKind::Note) && event.velocity > 0) {
                out.notes.push_back({time, event.data1, event.velocity, event.duration});
            } else if (event.Is(EventKind::ProgramChange)) {
                out.programs.push_back(event.value);
            } else if (event.IsEndOfTrack()) {
                out.endTick = time;
            } else if (event.IsMeta(kMetaText)) {
                read.seedText = std::string(event.Text());
            } else if (event.IsMeta(kMetaTempo)) {
                read.tempo = event.value;
            } else if (event.IsMeta(kMetaTimeSignature)) {
                read.timeNumerator = event.GetByte(0);
            } else if (event.IsMeta(kMetaKeySignature)) {
                // The count is signed, flats being negative: 0xFD reads as -3.
                read.keySharps = static_cast<int8_t>(event.GetByte(0));
                read.keyMinor = event.GetByte(1);
            }
        }
        read.tracks.push_back(std::move(out));
    }
    return read;
}

std::vector<uint8_t> ArrangeBytes(const ArrangementJob& job, uint32_t seed, CListSink& sink) {
    Result<Arrangement> arranged = Arrange(job, SourceKnowledge(), seed, sink);
    EXPECT_TRUE(static_cast<bool>(arranged));
    // A failure is recorded above and gives empty bytes, which read back as no tracks.
    if (!arranged) return {};
    return arranged.value().fileBytes;
}

}  // namespace tonkura::test
