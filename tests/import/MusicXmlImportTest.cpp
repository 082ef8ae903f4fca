// MusicXML import: a hand-written score, the refusals, compressed scores and the round trip
// of every library song through the lead-sheet export.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chords/ChordText.h"
#include "common/Files.h"
#include "export/MusicXmlExport.h"
#include "import/ImportErrors.h"
#include "import/MusicXmlImport.h"
#include "song/SongFile.h"
#include "support/RecordingReportSink.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// Short names that keep the expected cells below in columns. A hold carries on what sounds before
// it, a rest is silence, and N in the third cell marks an eighth split into two halves instead of
// three triplet cells.
constexpr int32_t H = CELL_HOLD;
constexpr int32_t R = CELL_REST;
constexpr int32_t N = CELL_NOT_TRIPLET;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Reads at most 64 MiB. A failed read marks the test as failed but still returns an empty vector,
// because a helper that returns a value cannot use the ASSERT macros; the caller runs on with no
// bytes.
std::vector<uint8_t> ReadAll(const std::string& path) {
    Result<FileBytes> file = ReadFileUpTo(path, size_t{64} << 20);
    EXPECT_TRUE(file) << path;
    return file ? file.value().bytes : std::vector<uint8_t>();
}

// Standard error is joined to standard output, so run.out holds the reports as well as what the
// command prints. Both paths are quoted because the line goes through a shell.
test::CommandRun TonkuraImport(const std::string& in, const std::string& out) {
    return test::RunCommand(std::string(TONKURA_BINARY) + " import " + test::ShellQuoted(in) + " " +
                            test::ShellQuoted(out) + " 2>&1");
}

// A zip archive of these entries, each deflated.
std::vector<uint8_t> Zip(const test::CTemporaryFolder& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
    // The archive has one fixed name in the folder, so each call replaces the one before. Callers
    // keep the returned bytes, not the path, and can therefore build several archives in the same
    // folder.
    const std::string path = folder.File("archive.zip");
    std::filesystem::remove(path);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, text] : entries) {
        // The last argument 0 leaves the text owned by the caller. libzip takes no copy and reads
        // the buffer only when the archive is closed, so the entries must stay alive and unchanged
        // until zip_close.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    // The file is written here and not by the calls above, so it can be read back only after this
    // line.
    EXPECT_EQ(zip_close(archive), 0);
    return ReadAll(path);
}

std::string Container(const std::string& rootfile) {
    return "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"" + rootfile +
           "\" media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>";
}

// A score of the given measures (each the inside of a <measure>), in one part.
std::string Score(const std::vector<std::string>& measures, const std::string& attributes =
                                                               "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>") {
    std::string text = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\">";
    for (size_t m = 0; m < measures.size(); ++m) {
        text += "<measure number=\"" + std::to_string(m + 1) + "\">";
        // Only the first measure gets the attributes. A test that wants a change of meter later
        // puts a second attributes element inside that measure's own text.
        if (m == 0) text += "<attributes>" + attributes + "</attributes>";
        text += measures[m] + "</measure>";
    }
    return text + "</part></score-partwise>";
}

// Runs the real command on a score from the test data, then opens the song file it wrote, so
// reading, converting and saving are checked together.
TEST(MusicXmlImport, AScoreWithATieATripletASlashChordAndLyricsBecomesTheSong) {
    test::CTemporaryFolder folder;
    const std::string in = std::string(TONKURA_TEST_DATA) + "/tie-triplet-slash-lyric.musicxml";
    const test::CommandRun run = TonkuraImport(in, folder.File("out.mwd"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The ninth chord is the one chord the song has no quality for.
    EXPECT_NE(run.out.find("CTKI00000011"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"title\": \"Small score\""), std::string::npos) << run.out;
    Result<CSongData> opened = OpenSongFile(folder.File("out.mwd"), 1, 4, 0);
    ASSERT_TRUE(opened);
    const CSongData& song = opened.value();
    EXPECT_EQ(song.measureCount(), 2);
    EXPECT_EQ(song.beatsPerMeasure(), 3);
    EXPECT_EQ(song.key(), CSongData::KeyIndexByName("F"));
    EXPECT_EQ(song.attributes().tempo, 90);
    EXPECT_EQ(song.attributes().title, "Small score");

    // C5 with "ら", the triplet D E F with "り" on E, G4, then A4 tied over the bar line, a
    // rest and the top note of the last chord; the second staff is not the melody.
    const std::vector<std::array<int32_t, 3>> cells = {
        {72, H, N}, {H, H, N}, {74, 76, 77}, {67, H, N}, {69, H, N}, {H, H, N},
        {H, H, N},  {H, H, N}, {R, H, N},    {H, H, N},  {69, H, N}, {H, H, N},
    };
    // Two measures of three beats make 12 eighths, one row each. The A4 starts in row 4 and is
    // held through row 7, past the bar line between rows 5 and 6: a tied note must not start again
    // in the new measure.
    for (size_t e = 0; e < cells.size(); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(song.Eighth(static_cast<int>(e)).cell, cells[e]);
    }
    // A syllable has the same index as the cell its note starts in. The E is the second note of
    // the triplet in eighth 2, so its syllable is at index 1.
    EXPECT_EQ(song.Eighth(0).lyric[0], "ら");
    EXPECT_EQ(song.Eighth(2).lyric[1], "り");

    // One symbol for each of the six beats. C/E stands in beats 1 to 3, since a chord is repeated
    // in every beat it lasts, over the bar line too.
    const std::vector<std::string> chords = {"F", "C/E", "C/E", "C/E", "Bb", "C7"};
    for (size_t beat = 0; beat < chords.size(); ++beat) {
        SCOPED_TRACE(beat);
        const int b = static_cast<int>(beat);
        // The bass is kept apart from the chord name, so the slash shows up only when both go into
        // the symbol.
        EXPECT_EQ(ChordSymbolText(song.Chord(b).name, song.FirstBass(b), false), chords[beat]);
        // No chord here changes in the middle of a beat, so the second half of each beat must stay
        // unnamed.
        EXPECT_TRUE(song.Chord(b).secondName.empty());
    }
}

// Each bad input goes through ImportMusicXml directly and then through the command, so both the
// code in the result and what a user sees are checked.
TEST(MusicXmlImport, RefusesWhatItCannotUseWithItsReportAndWritesNothing) {
    test::CTemporaryFolder folder;
    // Each measure is one rest of four divisions, which fills a 4/4 bar, so nothing but the number
    // of measures can be the ground for refusal.
    std::vector<std::string> many(257, "<note><rest/><duration>4</duration></note>");
    struct Case {
        const char* name;
        std::string file;
        std::vector<uint8_t> bytes;
        uint32_t code;
    };
    // Each input should have just the fault it is named for. The 6/8 measure is properly filled:
    // three quarters are six eighths. The file of blanks is one byte over the limit and no XML
    // either, so its code also shows that size is judged before content.
    const std::vector<Case> cases = {
        {"not XML", "a.musicxml", Bytes("this is no score"), kImportNotMusicXml},
        {"XML of another kind", "b.xml", Bytes("<?xml version=\"1.0\"?><html><body/></html>"), kImportNotMusicXml},
        {"an unreadable archive", "c.mxl", Bytes("PK\x03\x04 and nothing of a zip"), kImportNotMusicXml},
        {"no part", "d.musicxml", Bytes("<score-partwise><part-list/></score-partwise>"), kImportNoPart},
        {"6/8", "e.musicxml",
         Bytes(Score({"<note><rest/><duration>3</duration></note>"},
                     "<divisions>1</divisions><time><beats>6</beats><beat-type>8</beat-type></time>")),
         kImportUnsupportedMeter},
        {"4/4 turning 3/4", "f.musicxml",
         Bytes(Score({"", "<attributes><time><beats>3</beats><beat-type>4</beat-type></time></attributes>"})),
         kImportUnsupportedMeter},
        {"257 measures", "g.musicxml", Bytes(Score(many)), kImportTooManyMeasures},
        {"too large", "h.musicxml", std::vector<uint8_t>(kLargestMusicXmlFileSize + 1, ' '), kImportScoreTooLarge},
        {"an archive without a score", "i.mxl", Zip(folder, {{"readme.txt", "no score here"}}), kImportNoScoreInArchive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for every case, so that the count of one below belongs to this import alone.
        test::CReportList reports;
        const Result<CSongData> song = ImportMusicXml(c.bytes, reports);
        ASSERT_FALSE(song);
        EXPECT_EQ(song.report().tag, "CTKI");
        EXPECT_EQ(song.report().code, c.code);
        ASSERT_EQ(reports.Reports().size(), 1u);
        // The command says it once and writes nothing.
        folder.Write(c.file, c.bytes);
        const test::CommandRun run = TonkuraImport(folder.File(c.file), folder.File("out.mwd"));
        EXPECT_EQ(run.exitCode, 1) << run.out;
        // Four letters, eight hex digits and the closing zero take 13 of the 16 bytes. The code is
        // padded with zeros, as in CTKI00000011 for 17.
        char code[16];
        std::snprintf(code, sizeof code, "CTKI%08X", c.code);
        EXPECT_NE(run.out.find(code), std::string::npos) << run.out;
        // The first and the last place where the code is found are the same, so it was printed
        // exactly once.
        EXPECT_EQ(run.out.find(code), run.out.rfind(code)) << run.out;
        // All cases share this output name, so a file written by one would make the later ones
        // fail too.
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.mwd")));
    }
}

TEST(MusicXmlImport, ACompressedScoreIsReadFromItsArchiveOnlyAndWithinItsBound) {
    test::CTemporaryFolder folder;
    const std::string score = Score({"<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration></note>"});
    test::CReportList reports;
    // The container's rootfile is looked up among the archive's entries, never as a path.
    for (const std::string& named : {std::string("music/score.musicxml"), std::string("../outside.musicxml"),
                                     folder.File("elsewhere.musicxml")}) {
        SCOPED_TRACE(named);
        // The file on disk holds a C4 and the archive's score an E4, so the pitch tells which was
        // read. E4 is (4 + 1) * 12 + 4 = 64; a 60 would mean that the absolute path had been
        // opened.
        folder.Write("elsewhere.musicxml", Bytes(Score({"<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration></note>"})));
        const std::vector<uint8_t> archive =
            Zip(folder, {{"META-INF/container.xml", Container(named)}, {"music/score.musicxml", score}});
        const Result<CSongData> song = ImportMusicXml(archive, reports);
        // Two of the three names match no entry, and the import must still succeed with the score
        // the archive does hold.
        ASSERT_TRUE(song) << song.report().message;
        EXPECT_EQ(song.value().Eighth(0).cell[0], 64);
    }
    // A bomb: a small archive whose score unpacks past the bound is refused.
    std::string bomb = score;
    // Blanks between elements leave the XML well formed, so size is the only reason to refuse it.
    // The score alone already has some length, which puts the whole text past the bound.
    bomb.insert(bomb.find("<part-list>"), kLargestUnpackedScore, ' ');
    const std::vector<uint8_t> archive = Zip(folder, {{"META-INF/container.xml", Container("score.xml")}, {"score.xml", bomb}});
    // Makes sure the blanks really were compressed: the archive is under a hundredth of the bound,
    // so it is the unpacked text that goes over.
    ASSERT_LT(archive.size(), kLargestUnpackedScore / 100);
    const Result<CSongData> refused = ImportMusicXml(archive, reports);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.report().code, kImportScoreTooLarge);
    // Reading stops at the bound whatever size an entry declares.
    const Result<std::string> capped = ReadScoreFromArchive(archive, 1000, reports);
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.report().code, kImportScoreTooLarge);
}

TEST(MusicXmlImport, NoDocumentTypeOrEntityIsFollowed) {
    test::CTemporaryFolder folder;
    folder.Write("secret.txt", Bytes("SECRET"));
    // The document type has to follow the XML declaration, which may occur only once. Score begins
    // with the same declaration, 21 characters long, so substr(21) drops it before the rest is
    // appended.
    const std::string score = "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY title SYSTEM \"file://" +
                              folder.File("secret.txt") + "\">]>" +
                              Score({"<note><rest/><duration>4</duration></note>"}).substr(21);
    // The entity is used in the work title, a place the import does read, so an entity that was
    // followed would show up in the song's title.
    const std::string titled = std::string(score).insert(score.find("<part-list>"), "<work><work-title>&title;</work-title></work>");
    test::CReportList reports;
    const Result<CSongData> song = ImportMusicXml(Bytes(titled), reports);
    // The score must still import: a document type is passed over and is no ground for refusal.
    ASSERT_TRUE(song) << song.report().message;
    EXPECT_EQ(song.value().attributes().title.find("SECRET"), std::string::npos);
}

// The song as sounded and shown: each note or rest with its start and end (in twelfths of a
// quarter) and syllable, and the chord symbol in effect on each eighth.
struct Heard {
    std::vector<std::tuple<int, int, int, std::string>> runs;
    std::vector<std::string> chords;
};
// Flattens the cells into runs, so that two songs which sound alike compare equal even if their
// cells differ. An eighth is 12 units long, which divides evenly into halves of 6 and triplet
// cells of 4: the second triplet cell of eighth 2 starts at 2 * 12 + 4 = 28.
Heard HeardOf(const CSongData& song) {
    Heard heard;
    for (int e = 0; e < song.EighthCount(); ++e) {
        const SongEighth& eighth = song.Eighth(e);
        const bool triplet = eighth.cell[2] != CELL_NOT_TRIPLET;
        const int length = triplet ? 4 : 6;
        for (int c = 0; c < (triplet ? 3 : 2); ++c) {
            const int start = e * 12 + c * length;
            const int32_t value = eighth.cell[static_cast<size_t>(c)];
            const int pitch = IsNote(value) ? value : -1;
            auto& runs = heard.runs;
            // A hold lengthens the run before it, and so does a rest after a rest, which makes one
            // long rest equal to several short ones. A hold with nothing before it starts a run of
            // its own.
            if (!runs.empty() && (value == CELL_HOLD || (pitch < 0 && std::get<2>(runs.back()) < 0))) {
                std::get<1>(runs.back()) = start + length;
                continue;
            }
            // Syllables count only where a note starts. Text stored on a held or silent cell is
            // not compared.
            runs.emplace_back(start, start + length, pitch, pitch >= 0 ? eighth.lyric[static_cast<size_t>(c)] : "");
        }
    }
    // A name that is no chord ("Skip", no second chord) leaves the one before sounding.
    std::string current;
    for (int b = 0; b < song.BeatCount(); ++b) {
        for (const auto& [name, bass] : {std::pair(song.Chord(b).name, song.FirstBass(b)),
                                         std::pair(song.Chord(b).secondName, song.SecondBass(b))}) {
            const std::string symbol = ChordSymbolText(name, bass, false);
            if (!symbol.empty()) current = symbol;
            // Each beat adds two entries, one per half. A beat with C7 and no second chord gives
            // C7 twice, just like one that names C7 in both halves.
            heard.chords.push_back(current);
        }
    }
    return heard;
}

TEST(MusicXmlImport, EveryLibrarySongComesBackFromItsLeadSheetAsItWas) {
    test::CTemporaryFolder folder;
    std::vector<std::filesystem::path> songs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TONKURA_SOURCE_DATA) + "/Archive")) {
        if (entry.path().extension() == ".mwd") songs.push_back(entry.path());
    }
    // Without a least number of songs, an empty folder would let the test pass with nothing
    // compared.
    ASSERT_GE(songs.size(), 12u);
    for (const std::filesystem::path& path : songs) {
        SCOPED_TRACE(path.filename().string());
        Result<CSongData> original = OpenSongFile(path.string(), 1, 4, 0);
        ASSERT_TRUE(original);
        const std::string text = MusicXmlOf(MakeLeadSheet(original.value(), "untitled"));
        test::CReportList reports;
        // Once as written, once compressed.
        const std::vector<std::vector<uint8_t>> files = {
            Bytes(text), Zip(folder, {{"META-INF/container.xml", Container("song.musicxml")}, {"song.musicxml", text}})};
        for (const std::vector<uint8_t>& bytes : files) {
            // The compressed copy holds the same text, so both passes must give the same song and
            // a difference between them points to the archive reading.
            const Result<CSongData> back = ImportMusicXml(bytes, reports);
            ASSERT_TRUE(back) << back.report().message;
            const CSongData& a = original.value();
            const CSongData& b = back.value();
            EXPECT_EQ(b.measureCount(), a.measureCount());
            EXPECT_EQ(b.beatsPerMeasure(), a.beatsPerMeasure());
            EXPECT_EQ(b.key(), a.key());
            EXPECT_EQ(b.attributes().tempo, a.attributes().tempo);
            EXPECT_EQ(b.attributes().title, a.attributes().title);
            const Heard heardA = HeardOf(a);
            const Heard heardB = HeardOf(b);
            EXPECT_EQ(heardB.runs, heardA.runs);
            EXPECT_EQ(heardB.chords, heardA.chords);
        }
        // The list is shared by both passes of a song and must stay empty: a lead sheet from our
        // own export has to import without a single remark.
        EXPECT_TRUE(reports.Reports().empty());
    }
}

}  // namespace
}  // namespace tonkura
