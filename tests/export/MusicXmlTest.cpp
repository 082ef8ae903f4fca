/*
 * Checks the MusicXML export of lead sheets in three ways. Hand-made songs are exported in memory,
 * parsed again and compared element by element. Every archive song goes through the export
 * command, has its measures added up and is handed to an engraver. The same songs are also turned
 * into MIDI by a notation program, and the notes found there must equal the melody read straight
 * from the song's cells. The checks that need outside programs are skipped where these are not
 * installed, and files go to a temporary folder for each test.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/Files.h"
#include "export/MusicXmlExport.h"
#include "song/SongFile.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"
#include "SmallSong.h"

namespace tonkura::test {
namespace {

// Short names for the marks in an eighth's three cells. With N in the third cell the eighth is
// straight and has two sixteenths: {63, H, N} is pitch 63 struck on the first and held through the
// second.
constexpr int32_t H = CELL_HOLD;
constexpr int32_t R = CELL_REST;
constexpr int32_t N = CELL_NOT_TRIPLET;

CSongData SmallSong() {
    CSongData song = SmallLeadSheetSong();
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(song.measureCount(), 2);
    return song;
}

// A parse error is reported but does not stop the test. Lookups on a missing node give empty
// nodes, empty strings and zeros, so the checks that follow fail in turn instead of crashing.
pugi::xml_document Parse(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    return document;
}

// The nodes are handles into the document and do not own it, so the document must outlive the
// returned list.
std::vector<pugi::xml_node> Children(pugi::xml_node parent, const char* name) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node : parent.children(name)) nodes.push_back(node);
    return nodes;
}

// Gives a note as one string to compare: step E, alter -1 and octave 4 become "Eb4". A note
// without an alter element reads as 0 and gets no sign.
std::string PitchOf(pugi::xml_node note) {
    if (note.child("rest")) return "rest";
    const pugi::xml_node pitch = note.child("pitch");
    std::string text = pitch.child_value("step");
    const int alter = pitch.child("alter").text().as_int();
    if (alter > 0) text += "#";
    if (alter < 0) text += "b";
    return text + pitch.child_value("octave");
}

TEST(MusicXmlTest, TheLeadSheetCarriesTiesTripletsRestsChordsAndLyrics) {
    // The song has a title of its own, so the name passed here must not show up as the work title.
    const pugi::xml_document document = Parse(MusicXmlOf(MakeLeadSheet(SmallSong(), "unused")));
    const pugi::xml_node score = document.child("score-partwise");
    ASSERT_TRUE(score);
    EXPECT_STREQ(score.attribute("version").value(), "4.0");
    EXPECT_STREQ(score.child("work").child_value("work-title"), "小さな歌");
    const pugi::xml_node composer = score.child("identification").find_child_by_attribute("creator", "type", "composer");
    ASSERT_TRUE(composer);
    EXPECT_STREQ(composer.child_value(), "");

    const std::vector<pugi::xml_node> measures = Children(score.child("part"), "measure");
    ASSERT_EQ(measures.size(), 2u);
    const pugi::xml_node attributes = measures[0].child("attributes");
    // With 12 divisions to a quarter, a sixteenth is 3 and a triplet sixteenth 2, so both are
    // whole numbers.
    EXPECT_EQ(attributes.child("divisions").text().as_int(), 12);
    EXPECT_EQ(attributes.child("key").child("fifths").text().as_int(), 0);
    EXPECT_STREQ(attributes.child("key").child_value("mode"), "major");
    EXPECT_EQ(attributes.child("time").child("beats").text().as_int(), 4);
    EXPECT_EQ(attributes.child("time").child("beat-type").text().as_int(), 4);
    const pugi::xml_node direction = measures[0].child("direction");
    // The tempo stands twice, as the printed metronome mark and as the sound element that players
    // read.
    EXPECT_EQ(direction.child("direction-type").child("metronome").child("per-minute").text().as_int(), 96);
    EXPECT_EQ(direction.child("sound").attribute("tempo").as_int(), 96);

    struct Expected {
        std::string pitch;
        int duration;
        std::string type;
    };
    // Each measure adds up to 48, four quarters of 12: 12 + 12 + 2 + 2 + 2 + 6 + 12 in the first
    // and 12 + 12 + 24 in the second.
    const std::vector<std::vector<Expected>> expected = {
        {{"C4", 12, "quarter"}, {"rest", 12, "quarter"}, {"D4", 2, "16th"}, {"E4", 2, "16th"}, {"F4", 2, "16th"},
         {"G4", 6, "eighth"}, {"A4", 12, "quarter"}},
        {{"A4", 12, "quarter"}, {"rest", 12, "quarter"}, {"rest", 24, "half"}},
    };
    for (size_t m = 0; m < measures.size(); ++m) {
        SCOPED_TRACE(m);
        const std::vector<pugi::xml_node> notes = Children(measures[m], "note");
        // Fatal, since the loop below indexes the expected notes by the position of the found
        // ones.
        ASSERT_EQ(notes.size(), expected[m].size());
        for (size_t i = 0; i < notes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(PitchOf(notes[i]), expected[m][i].pitch);
            EXPECT_EQ(notes[i].child("duration").text().as_int(), expected[m][i].duration);
            EXPECT_EQ(std::string(notes[i].child_value("type")), expected[m][i].type);
        }
    }

    const std::vector<pugi::xml_node> first = Children(measures[0], "note");
    // The syllable is on its note.
    EXPECT_STREQ(first[0].child("lyric").child_value("text"), "さ");
    EXPECT_STREQ(first[0].child("lyric").child_value("syllabic"), "single");
    // The three sixteenths are one triplet.
    for (size_t i = 2; i <= 4; ++i) {
        // Three notes in the time of two: a sixteenth of 3 divisions becomes 3 * 2 / 3 = 2, the
        // duration expected above.
        EXPECT_EQ(first[i].child("time-modification").child("actual-notes").text().as_int(), 3);
        EXPECT_EQ(first[i].child("time-modification").child("normal-notes").text().as_int(), 2);
    }
    EXPECT_STREQ(first[2].child("notations").child("tuplet").attribute("type").value(), "start");
    EXPECT_STREQ(first[4].child("notations").child("tuplet").attribute("type").value(), "stop");
    // The eighth right after the group is back in normal time.
    EXPECT_FALSE(first[5].child("time-modification"));
    // The note over the bar line is tied, both as sound and as notation.
    EXPECT_STREQ(first[6].child("tie").attribute("type").value(), "start");
    EXPECT_STREQ(first[6].child("notations").child("tied").attribute("type").value(), "start");
    const pugi::xml_node held = measures[1].child("note");
    EXPECT_STREQ(held.child("tie").attribute("type").value(), "stop");
    EXPECT_STREQ(held.child("notations").child("tied").attribute("type").value(), "stop");
    // The second half of a tied note is not sung again, so it carries no syllable.
    EXPECT_FALSE(held.child("lyric"));

    // Each chord stands before the note it starts on: C, C/E on beat 3, Am7 in measure 2.
    const std::vector<pugi::xml_node> chords = Children(measures[0], "harmony");
    ASSERT_EQ(chords.size(), 2u);
    EXPECT_STREQ(chords[0].child("root").child_value("root-step"), "C");
    EXPECT_STREQ(chords[0].child_value("kind"), "major");
    EXPECT_FALSE(chords[0].child("bass"));
    // The next note sibling of a harmony is the note it stands before, so comparing nodes checks
    // the place of the chord and not only its content.
    EXPECT_EQ(chords[0].next_sibling("note"), first[0]);
    EXPECT_STREQ(chords[1].child("root").child_value("root-step"), "C");
    EXPECT_STREQ(chords[1].child("bass").child_value("bass-step"), "E");
    EXPECT_FALSE(chords[1].child("bass").child("bass-alter"));
    // Beat 3 begins at 24 divisions, after the quarter and the quarter rest, which makes the first
    // triplet note the one at index 2.
    EXPECT_EQ(chords[1].next_sibling("note"), first[2]);
    const pugi::xml_node am7 = measures[1].child("harmony");
    EXPECT_STREQ(am7.child("root").child_value("root-step"), "A");
    EXPECT_STREQ(am7.child_value("kind"), "minor-seventh");
    // The element's value names the quality for programs, while its text attribute keeps the
    // spelling to be shown.
    EXPECT_STREQ(am7.child("kind").attribute("text").value(), "m7");
    EXPECT_STREQ(measures[1].child("barline").child_value("bar-style"), "light-heavy");
}

TEST(MusicXmlTest, ChordQualitiesSpellingsAndUntitledSongs) {
    CSongData song;
    // One measure of three beats in E flat major, so the chords 0 to 2 are its beats and the
    // eighths 0 and 1 fill the first beat.
    ASSERT_TRUE(song.Reset(1, 3, song.KeyIndexByName("Eb")));
    song.MutableChord(0).name = "Bb7sus4";
    song.MutableChord(1).name = "Skip";
    song.MutableChord(2).name = "F#m7b5";
    song.MutableChord(2).secondName = "Ab6";
    song.SetBass(2, 0, 4);
    // Pitch 63 belongs to the key, but 61 does not. Both must be spelled with flats, as Eb4 and
    // Db4, because the key signature has flats.
    song.MutableEighth(0).cell = {63, H, N};
    song.MutableEighth(1).cell = {61, H, N};
    const pugi::xml_document document = Parse(MusicXmlOf(MakeLeadSheet(song, "SONGFILE")));
    const pugi::xml_node score = document.child("score-partwise");
    // The song has no title here, so the name given to MakeLeadSheet takes its place.
    EXPECT_STREQ(score.child("work").child_value("work-title"), "SONGFILE");
    const pugi::xml_node measure = score.child("part").child("measure");
    EXPECT_EQ(measure.child("attributes").child("key").child("fifths").text().as_int(), -3);
    EXPECT_EQ(measure.child("attributes").child("time").child("beats").text().as_int(), 3);
    const std::vector<pugi::xml_node> notes = Children(measure, "note");
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(PitchOf(notes[0]), "Eb4");
    EXPECT_EQ(PitchOf(notes[1]), "Db4");

    const std::vector<pugi::xml_node> chords = Children(measure, "harmony");
    ASSERT_EQ(chords.size(), 3u);  // the skipped beat adds none
    EXPECT_STREQ(chords[0].child("root").child_value("root-step"), "B");
    EXPECT_EQ(chords[0].child("root").child("root-alter").text().as_int(), -1);
    EXPECT_STREQ(chords[0].child_value("kind"), "suspended-fourth");
    // The suspended-fourth kind has no seventh in it, so the 7 of "7sus4" has to be added as a
    // degree.
    EXPECT_EQ(chords[0].child("degree").child("degree-value").text().as_int(), 7);
    EXPECT_STREQ(chords[1].child("root").child_value("root-step"), "F");
    // The root keeps the sharp of its symbol even in a key with flats.
    EXPECT_EQ(chords[1].child("root").child("root-alter").text().as_int(), 1);
    EXPECT_STREQ(chords[1].child_value("kind"), "half-diminished");
    // The second chord of a beat starts on its back eighth, with its own bass.
    EXPECT_STREQ(chords[2].child_value("kind"), "major-sixth");
    EXPECT_STREQ(chords[2].child("bass").child_value("bass-step"), "C");
    // Adds up the notes and rests written before the chord, which is where the chord stands in the
    // measure before its offset is counted.
    const int beforeThird = [&] {
        int time = 0;
        for (pugi::xml_node node = measure.first_child(); node && node != chords[2]; node = node.next_sibling()) {
            if (std::string(node.name()) == "note") time += node.child("duration").text().as_int();
        }
        return time;
    }();
    // The back eighth of the third beat is at 2 * 12 + 6 = 30. Only the sum is checked, so a chord
    // after 24 divisions with an offset of 6 passes just as one after 30 with no offset.
    EXPECT_EQ(beforeThird + chords[2].child("offset").text().as_int(), 30);
}

// Every library song and the small song (the library has no tie or triplet), written by
// the command, are read by an independent converter and engraved without an error, and
// every measure of them is full.
TEST(MusicXmlTest, EveryLibrarySongConvertsAndEngravesWithAnIndependentReader) {
    CTemporaryFolder folder;
    std::vector<std::string> songs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TONKURA_SOURCE_DATA) + "/Archive")) {
        if (entry.path().extension() == ".mwd") songs.push_back(entry.path().string());
    }
    // Keeps the test from passing on an archive folder with too few songs in it.
    ASSERT_GE(songs.size(), 12u);
    // Saved to a file because the command takes its song from a path.
    ASSERT_TRUE(SmallSong().Save(folder.File("small.mwd")));
    songs.push_back(folder.File("small.mwd"));
    // Both programs are needed for the engraving. Without them the loop still exports every song
    // and checks its measures.
    const bool reader = HaveProgram("musicxml2ly") && HaveProgram("lilypond");
    std::string engraved;
    for (const std::string& song : songs) {
        const std::string name = std::filesystem::path(song).stem().string();
        SCOPED_TRACE(name);
        const std::string out = folder.File(name + ".musicxml");
        const CommandRun exported =
            RunCommand(std::string(TONKURA_BINARY) + " export " + ShellQuoted(song) + " " + ShellQuoted(out) + " 2>&1");
        ASSERT_EQ(exported.exitCode, 0) << exported.out;
        const std::vector<uint8_t> bytes = folder.Read(name + ".musicxml");
        const pugi::xml_document document = Parse(std::string(bytes.begin(), bytes.end()));
        const pugi::xml_node part = document.child("score-partwise").child("part");
        // The beats are read from the first measure and hold for the whole song.
        const int beats = part.child("measure").child("attributes").child("time").child("beats").text().as_int();
        int notes = 0;
        for (pugi::xml_node measure : part.children("measure")) {
            int total = 0;
            for (pugi::xml_node note : measure.children("note")) {
                total += note.child("duration").text().as_int();
                notes += note.child("pitch") ? 1 : 0;
            }
            // In a song of three beats each measure must hold 36 divisions, rests included.
            EXPECT_EQ(total, beats * 12) << "measure " << measure.attribute("number").value();
        }
        EXPECT_GT(notes, 0);
        if (!reader) continue;
        const std::string ly = folder.File(name + ".ly");
        const CommandRun converted = RunCommand("musicxml2ly --output=" + ShellQuoted(ly) + " " + ShellQuoted(out) + " 2>&1");
        EXPECT_EQ(converted.exitCode, 0) << converted.out;
        // Matches both "Error" and "error", whichever way the converter writes it.
        EXPECT_EQ(converted.out.find("rror"), std::string::npos) << converted.out;
        engraved += " " + ShellQuoted(ly);
    }
    // Stands after the loop so that the export and measure checks have run by now; failures found
    // there still count.
    if (!reader) GTEST_SKIP() << "musicxml2ly or lilypond is not installed (Debian package lilypond)";
    // One engraver run for all: its start-up is most of its time.
    const CommandRun engraving = RunCommand("cd " + ShellQuoted(folder.Path()) +
                                            " && lilypond -dbackend=svg -dno-point-and-click --loglevel=ERROR" +
                                            engraved + " 2>&1");
    // The engraver writes into its working directory, hence the change to the temporary folder in
    // the command. The exit code covers all the songs at once.
    EXPECT_EQ(engraving.exitCode, 0) << engraving.out;
    EXPECT_EQ(engraving.out.find("rror"), std::string::npos) << engraving.out;
    EXPECT_TRUE(std::filesystem::exists(folder.File("small.svg")));
}

// A melody note as a MIDI file holds it, at 480 ticks a quarter.
using PlayedNote = std::tuple<int64_t, int64_t, int>;  // start, length, pitch

// The song's melody read straight from its cells: a straight eighth is two sixteenths of
// 120 ticks, a split one three of 80; a note runs through held cells up to the next note
// or rest.
std::vector<PlayedNote> MelodyOfCells(const CSongData& song) {
    std::vector<PlayedNote> notes;
    // A pitch of -1 means that no note is sounding.
    int pitch = -1;
    int64_t start = 0;
    // Ends the sounding note at the given time and does nothing during a rest, so it can be called
    // for every cell that is not held.
    auto close = [&](int64_t time) {
        if (pitch >= 0) notes.emplace_back(start, time - start, pitch);
        pitch = -1;
    };
    for (int e = 0; e < song.EighthCount(); ++e) {
        const auto& cell = song.Eighth(e).cell;
        const bool straight = cell[2] == CELL_NOT_TRIPLET;
        const int cells = straight ? 2 : 3;
        for (int c = 0; c < cells; ++c) {
            // An eighth is 240 ticks. The second cell of eighth 3 falls at 720 + 120 = 840 when
            // the eighth is straight and at 720 + 80 = 800 when it is split.
            const int64_t time = e * 240 + c * (straight ? 120 : 80);
            // Skipping a held cell lets the note run on, or the silence if nothing sounds.
            if (cell[static_cast<size_t>(c)] == CELL_HOLD) continue;
            // Closing comes before the new start is stored, as the length is counted from the old
            // one. A pitch struck twice in a row thus gives two notes.
            close(time);
            if (IsNote(cell[static_cast<size_t>(c)])) {
                pitch = cell[static_cast<size_t>(c)];
                start = time;
            }
        }
    }
    // A note still sounding at the end lasts until the last eighth is over.
    close(static_cast<int64_t>(song.EighthCount()) * 240);
    return notes;
}

// The notes of a MIDI file as midicsv lists them, scaled to 480 ticks a quarter. The
// converter ends each note a tick early, so lengths are rounded to the 40-tick grid that
// sixteenths and triplet sixteenths share.
std::vector<PlayedNote> NotesOfCsv(const std::string& csv) {
    std::vector<PlayedNote> notes;
    // Start and pitch of the notes that have begun and not yet ended.
    std::vector<std::pair<int64_t, int>> sounding;
    int64_t division = 480;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string field;
        while (std::getline(cells, field, ',')) fields.push_back(field.substr(field.find_first_not_of(' ')));
        // The header record comes first in the listing, so its division, in the sixth field, is
        // known before any note is scaled.
        if (fields.size() >= 6 && fields[2] == "Header") division = std::stoll(fields[5]);
        const bool on = fields.size() >= 6 && fields[2] == "Note_on_c";
        if (!on && !(fields.size() >= 6 && fields[2] == "Note_off_c")) continue;
        const int64_t time = std::stoll(fields[1]) * 480 / division;
        const int pitch = std::stoi(fields[4]);
        // In MIDI a note-on with velocity 0 ends a note, so it goes on to the search below like a
        // note-off.
        if (on && std::stoi(fields[5]) > 0) {
            sounding.emplace_back(time, pitch);
            continue;
        }
        // Ends the oldest sounding note of this pitch. The loop must stop after the erase, which
        // makes its iterator invalid.
        for (auto it = sounding.begin(); it != sounding.end(); ++it) {
            if (it->second != pitch) continue;
            // Rounds to the nearest 40: a length of 119 gives 139 / 40 * 40 = 120, and 79 gives 99
            // / 40 * 40 = 80.
            notes.emplace_back(it->first, (time - it->first + 20) / 40 * 40, pitch);
            sounding.erase(it);
            break;
        }
    }
    // Notes are collected as they end. Sorting the tuples puts them in order of start, the order
    // in which MelodyOfCells yields them.
    std::sort(notes.begin(), notes.end());
    return notes;
}

// A second reader that plays the score: it turns every library song's lead sheet into a
// MIDI file whose notes are the song's melody, note for note, ties joined.
TEST(MusicXmlTest, EveryLibrarySongPlaysBackAsItsMelodyInAnIndependentReader) {
    // Every check here depends on both programs, so the test is skipped before any song is read.
    if (!HaveProgram("mscore3") || !HaveProgram("midicsv")) {
        GTEST_SKIP() << "mscore3 or midicsv is not installed (Debian packages musescore3, midicsv)";
    }
    CTemporaryFolder folder;
    std::vector<std::pair<std::string, CSongData>> songs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TONKURA_SOURCE_DATA) + "/Archive")) {
        if (entry.path().extension() != ".mwd") continue;
        Result<FileBytes> file = ReadFileUpTo(entry.path().string(), kLargestSongFileSize);
        ASSERT_TRUE(file);
        Result<CSongData> parsed = ParseSongImage(file.value().bytes, file.value().fileSize);
        ASSERT_TRUE(parsed) << entry.path();
        songs.emplace_back(entry.path().stem().string(), std::move(parsed.value()));
    }
    ASSERT_GE(songs.size(), 12u);
    // Adds the ties and the triplet that the archive songs lack.
    songs.emplace_back("small", SmallSong());
    for (const auto& [name, song] : songs) {
        SCOPED_TRACE(name);
        const std::string xml = folder.File(name + ".musicxml");
        const std::string mid = folder.File(name + ".mid");
        const std::string text = MusicXmlOf(MakeLeadSheet(song, name));
        folder.Write(name + ".musicxml", std::vector<uint8_t>(text.begin(), text.end()));
        // The offscreen platform lets this Qt program run without a display, and its runtime
        // directory is the temporary folder.
        const CommandRun converted = RunCommand("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuoted(folder.Path()) +
                                                " mscore3 -o " + ShellQuoted(mid) + " " + ShellQuoted(xml) + " 2>&1");
        ASSERT_EQ(converted.exitCode, 0) << converted.out;
        EXPECT_EQ(converted.out.find("Error"), std::string::npos) << converted.out;
        // Error output is not merged in here, because the output is read as CSV.
        const CommandRun csv = RunCommand("midicsv " + ShellQuoted(mid));
        ASSERT_EQ(csv.exitCode, 0);
        const std::vector<PlayedNote> melody = MelodyOfCells(song);
        // Two empty lists would be equal, so a song without a melody must fail before the
        // comparison.
        ASSERT_FALSE(melody.empty());
        // Start, length and pitch must all agree, so a tie played as two notes would fail.
        EXPECT_EQ(NotesOfCsv(csv.out), melody);
    }
}

TEST(MusicXmlTest, TheCommandRefusesWhatItCannotWriteAndWritesNothing) {
    CTemporaryFolder folder;
    // Three bytes that do not make a song, for the case of a file that exists but cannot be read
    // as one.
    folder.Write("bad.mwd", {1, 2, 3});
    const std::string song = std::string(TONKURA_SOURCE_DATA) + "/Archive/sakura-sakura.mwd";
    // Each case has one thing wrong: an unsupported extension, a broken song, a missing song, an
    // output folder that does not exist, and no output path at all.
    const std::string cases[] = {
        " export " + ShellQuoted(song) + " " + folder.File("out.txt"),
        " export " + folder.File("bad.mwd") + " " + folder.File("out.musicxml"),
        " export " + folder.File("missing.mwd") + " " + folder.File("out.musicxml"),
        " export " + ShellQuoted(song) + " " + folder.File("no/such/out.musicxml"),
        " export " + ShellQuoted(song),
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + arguments + " 2>/dev/null");
        EXPECT_NE(run.exitCode, 0);
        // Both names are checked after every case, so a file left behind shows up under the
        // arguments that made it.
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.musicxml")));
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.txt")));
    }
}

}  // namespace
}  // namespace tonkura::test
