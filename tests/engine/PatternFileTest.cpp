/*
 * Checks how pattern files are read and then played. The first tests hand a text straight to
 * ReadPatternText and look at the parsed definition or at the problems reported instead. The later
 * ones write files into a temporary user folder, build a CKnowledgeBase over it and the shipped
 * folder, and list or arrange patterns from that. The files have to exist before the knowledge
 * base is built, because its problems and patterns are queried right after construction.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/Patterns.h"
#include "engine/patterns/PatternFile.h"
#include "engine/patterns/PatternLibrary.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

using namespace pattern_file_error;

constexpr const char* kHeader = "part = \"drums\"\nnumber = 90\nplayer = \"steps\"\ndescription = \"test\"\n";

TEST(PatternFile, StepLinesBecomeOneSoundAStep) {
    const PatternFileContents read = ReadPatternText(std::string(kHeader) +
                                                         "[[form]]\nfeel = \"triplet\"\nstep_ticks = 32\nkick = \"x..\"\n"
                                                         "[[form]]\ndensity_above = 100\nstep_ticks = 48\n"
                                                         "snare_hat = \"..x.\"\nkick_hat  = [\"x.\", \"..\"]\ncode_15 = \"...x\"\n",
                                                     "mine.toml");
    ASSERT_TRUE(read.pattern) << read.problems.front().Line();
    const PatternDefinition& pattern = *read.pattern;
    EXPECT_EQ(pattern.number, 90);
    ASSERT_EQ(pattern.forms.size(), 2U);
    // An x puts the line's sound on its step and a step that no line marks becomes 6, so the kick
    // line x.. gives 2, 6, 6.
    EXPECT_EQ(pattern.forms[0].codes, (std::vector<int>{2, 6, 6}));
    // Several lines merge into one list. kick_hat is written in two pieces that join to x... and
    // give 5 on step 0; snare_hat gives 4 on step 2, code_15 gives 15 on step 3, and step 1, left
    // unmarked, gives 6.
    EXPECT_EQ(pattern.forms[1].codes, (std::vector<int>{5, 6, 4, 15}));
    // The first form that fits is played.
    EXPECT_EQ(ChooseForm(pattern, true, 0, 120), &pattern.forms[0]);
    // Straight time rules out the triplet form. The bound of the second form is strict: density
    // 120 is above 100 and fits, 100 itself does not, and with no form fitting the result is null.
    EXPECT_EQ(ChooseForm(pattern, false, 0, 120), &pattern.forms[1]);
    EXPECT_EQ(ChooseForm(pattern, false, 0, 100), nullptr);
}

TEST(PatternFile, ProgramStepsAreHeldByDashes) {
    const std::string program = "part = \"drums\"\nnumber = 92\nplayer = \"program\"\ndescription = \"p\"\n"
                                "[[form]]\nstep_ticks = 24\n";
    const PatternFileContents read = ReadPatternText(program + "kick = \"x--...\"\nsnare = \"....x-\"\n", "p.toml");
    ASSERT_TRUE(read.pattern);
    // A dash lengthens the sound before it. The kick x-- is one entry of 3 units, the free step
    // after it a silence of 1, and the snare x- an entry of 2, so the units add up to the 6 steps
    // written.
    EXPECT_EQ(read.pattern->forms.at(0).codes, (std::vector<int>{2, 6, 3}));
    EXPECT_EQ(read.pattern->forms[0].units, (std::vector<int>{3, 1, 2}));
    // A hold needs a sound before it on its own line, and a held step belongs to it alone.
    for (const char* lines : {"kick = \"-x..\"\n", "kick = \"x.-.\"\n", "kick = \"x--.\"\nsnare = \".x..\"\n"}) {
        // The three cases fail in turn because nothing comes before the dash, because a silence
        // does, and because the snare strikes step 1 while the kick still holds it.
        SCOPED_TRACE(lines);
        const PatternFileContents bad = ReadPatternText(program + lines, "p.toml");
        EXPECT_FALSE(bad.pattern);
        ASSERT_EQ(bad.problems.size(), 1U);
        EXPECT_EQ(bad.problems[0].code, kOutOfRange);
    }
}

TEST(PatternFile, StrokesAreChordTonesOnACycle) {
    const std::string head = "part = \"accompaniment\"\nnumber = 93\nplayer = \"strokes\"\ndescription = \"s\"\n"
                             "[[form]]\ncycle_ticks = 192\n";
    const PatternFileContents read = ReadPatternText(
        head + "strokes = [\n{ at = 0, tone = \"root\", shift = -12, velocity = 64, length = 94 },\n"
               "{ at = 96, tone = \"sixth\", velocity = 50, length = 47 },\n]\n",
        "s.toml");
    ASSERT_TRUE(read.pattern) << read.problems.front().Line();
    const std::vector<Stroke> expected = {{0, 'R', -12, 64, 94}, {96, '6', 0, 50, 47}};
    EXPECT_EQ(read.pattern->forms.at(0).strokes, expected);
    EXPECT_EQ(read.pattern->part, PatternPart::Accompaniment);
    // In turn: length left out, a tone the reader does not know, a velocity one past the MIDI
    // limit of 127, a field that strokes do not have, and step_ticks in a form measured by
    // cycle_ticks.
    const std::pair<const char*, uint32_t> damages[] = {
        {"strokes = [{ at = 0, tone = \"root\", velocity = 64 }]\n", kWrongCount},
        {"strokes = [{ at = 0, tone = \"seventh\", velocity = 64, length = 4 }]\n", kOutOfRange},
        {"strokes = [{ at = 0, tone = \"root\", velocity = 128, length = 4 }]\n", kOutOfRange},
        {"strokes = [{ at = 0, tone = \"root\", velocity = 64, length = 4, pan = 3 }]\n", kUnknownField},
        {"step_ticks = 24\nstrokes = [{ at = 0, tone = \"root\", velocity = 64, length = 4 }]\n", kUnknownField},
    };
    for (const auto& [strokes, code] : damages) {
        SCOPED_TRACE(strokes);
        const PatternFileContents bad = ReadPatternText(head + strokes, "s.toml");
        EXPECT_FALSE(bad.pattern);
        ASSERT_FALSE(bad.problems.empty());
        EXPECT_EQ(bad.problems[0].code, code);
    }
    // Drums play steps, accompaniments strokes.
    const PatternFileContents mixed =
        ReadPatternText("part = \"drums\"\nnumber = 93\nplayer = \"strokes\"\ndescription = \"s\"\n", "m.toml");
    // The text has no form either, so the clash of part and player has to be the first report.
    ASSERT_FALSE(mixed.problems.empty());
    EXPECT_EQ(mixed.problems[0].code, kBadPart);
}

TEST(PatternFile, ChartLinesKeepTheFilesOrder) {
    const PatternFileContents read = ReadPatternText(
        "part = \"drums\"\nnumber = 91\nplayer = \"chart\"\ndescription = \"c\"\n"
        "[[form]]\nmeter = \"three\"\nstep_ticks = 24\nsnare = \"..X.\"\nkick = \"X.o.\"\nnote_81 = \"x...\"\n",
        "chart.toml");
    ASSERT_TRUE(read.pattern);
    // Named sounds turn into note numbers, snare into 38 and kick into 36, while note_81 carries
    // its own. The lines are not sorted by number, and the marks X, o and x are kept as written
    // rather than turned into codes.
    const std::vector<ChartLine> expected = {{38, "..X."}, {36, "X.o."}, {81, "x..."}};
    EXPECT_EQ(read.pattern->forms.at(0).lines, expected);
    EXPECT_EQ(read.pattern->forms[0].meter, PatternMeter::Three);
}

// Each damage names the report it gives and the line it is on.
constexpr const char* kBassHeader = "part = \"bass\"\nnumber = 90\nplayer = \"bass_1\"\ndescription = \"d\"\n";

// A pattern in code takes its knobs from its file; those left out keep the code's values.
TEST(PatternFile, CodePlayersTakeTheirKnobs) {
    const PatternFileContents read =
        ReadPatternText(std::string(kBassHeader) + "[knobs]\nvelocity = 90\noctave_every = 0\n", "b.toml");
    ASSERT_TRUE(read.pattern) << read.problems.front().message;
    EXPECT_EQ(read.pattern->player, PatternPlayKind::Code);
    // The routine comes from the name bass_1 and not from the file's number, which is 90.
    EXPECT_EQ(read.pattern->routine, 1);
    const PatternEntry* code = FindPatternEntry(CodePatterns(PatternPart::Bass), 1);
    ASSERT_NE(code, nullptr);
    // The code's knobs go first and the file's second. velocity and octave_every come from the
    // file, where a written 0 counts as a value; half_length is not in the file and falls back to
    // the code's 188.
    const CPatternKnobs knobs(code->knobs, read.pattern->knobs);
    EXPECT_EQ(knobs["velocity"], 90);
    EXPECT_EQ(knobs["octave_every"], 0);
    EXPECT_EQ(knobs["half_length"], 188);
}

// Each case is judged by its first report, so the damage has to be found before anything else the
// short texts lack, such as a number or a form.
TEST(PatternFile, DamagesAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t code;
        int line;
    };
    const std::string form = "[[form]]\nstep_ticks = 48\n";
    const Case cases[] = {
        {"not toml", "part = \n", kSyntax, 1},
        {"not utf-8", std::string(kHeader) + "# \xff\n", kSyntax, 5},
        {"no part", "number = 3\n", kBadPart, 1},
        {"another part", "part = \"horns\"\n", kOutOfRange, 1},
        {"bass from a table", "part = \"bass\"\nplayer = \"steps\"\n", kBadPart, 2},
        {"code of another part", "part = \"drums\"\nplayer = \"bass_1\"\n", kOutOfRange, 2},
        {"unknown knob", std::string(kBassHeader) + "[knobs]\ntempo = 3\n", kUnknownField, 6},
        {"knob out of range", std::string(kBassHeader) + "[knobs]\nvelocity = 200\n", kOutOfRange, 6},
        {"knob a text", std::string(kBassHeader) + "[knobs]\nvelocity = \"loud\"\n", kWrongType, 6},
        {"list knob of the wrong length",
         "part = \"drums\"\nnumber = 90\nplayer = \"drums_1\"\ndescription = \"d\"\n[knobs]\nstraight = [5, 1]\n",
         kWrongCount, 6},
        {"form of a code pattern", std::string(kBassHeader) + form + "kick = \"x\"\n", kUnknownField, 5},
        {"unknown player", "part = \"drums\"\nplayer = \"walk\"\n", kOutOfRange, 2},
        {"number too big", "part = \"drums\"\nplayer = \"steps\"\nnumber = 256\ndescription = \"d\"\n" + form + "kick = \"x\"\n",
         kBadNumber, 3},
        {"number a text", "part = \"drums\"\nplayer = \"steps\"\nnumber = \"4\"\ndescription = \"d\"\n" + form + "kick = \"x\"\n",
         kWrongType, 3},
        {"unknown field", std::string(kHeader) + "tempo = 3\n" + form + "kick = \"x\"\n", kUnknownField, 5},
        {"unknown sound", std::string(kHeader) + form + "gong = \"x\"\n", kUnknownField, 7},
        {"chart sound in steps", std::string(kHeader) + form + "closed_hat = \"x\"\n", kUnknownField, 7},
        {"lines differ", std::string(kHeader) + form + "kick = \"x..\"\nsnare = \"..x.\"\n", kWrongCount, 8},
        {"two sounds on a step", std::string(kHeader) + form + "kick = \"x.\"\nsnare = \"xx\"\n", kOutOfRange, 8},
        {"unknown mark", std::string(kHeader) + form + "kick = \"x-\"\n", kOutOfRange, 7},
        {"no step", std::string(kHeader) + "[[form]]\nkick = \"x\"\n", kWrongCount, 5},
        {"step too long", std::string(kHeader) + "[[form]]\nstep_ticks = 385\nkick = \"x\"\n", kOutOfRange, 6},
        {"empty form", std::string(kHeader) + form, kWrongCount, 5},
        {"no form", std::string(kHeader), kWrongCount, 1},
        {"too many steps", std::string(kHeader) + form + "kick = \"" + std::string(257, '.') + "\"\n", kTooMany, 7},
        {"too many forms", std::string(kHeader) + [&] {
             std::string forms;
             for (int i = 0; i < kMaxPatternForms + 1; ++i) forms += form + "kick = \"x\"\n";
             return forms;
         }(),
         kTooMany, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatternFileContents read = ReadPatternText(c.text, "bad.toml");
        EXPECT_FALSE(read.pattern);
        ASSERT_FALSE(read.problems.empty());
        EXPECT_EQ(read.problems.front().code, c.code) << read.problems.front().Line();
        EXPECT_EQ(read.problems.front().tag, "PATF");
        EXPECT_NE(read.problems.front().message.find("bad.toml:" + std::to_string(c.line) + ":"), std::string::npos)
            << read.problems.front().message;
    }
}

void WriteText(const CTemporaryFolder& folder, const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when a knowledge base reads it.
    std::ofstream(folder.File(name)) << text;
}

// A user's file may play a pattern in code under a number of its own with other knobs;
// the shipped number keeps its own.
TEST(PatternLibrary, UserFileRetunesAPatternInCode) {
    CTemporaryFolder user;
    WriteText(user, "plain_pulse.toml", std::string(kBassHeader) + "[knobs]\nvelocity = 90\noctave_every = 0\n");
    const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{TONKURA_PATTERN_DIR}, user.Path()});
    ASSERT_TRUE(knowledge.patternProblems().empty()) << knowledge.patternProblems().front().message;
    EXPECT_EQ(PatternDescription(knowledge, PatternKind::Bass, 90), "d");
    // Song, job and seed are the same for both calls, so a difference in the notes comes from the
    // pattern number.
    const auto bassNotes = [&](int pattern) {
        ArrangementJob job = JobFor(MakeSong({.measures = 4}), 0, 1);
        job.overrides.bass = pattern;
        CListSink sink;
        Result<Arrangement> arranged = Arrange(job, knowledge, 5, sink);
        // A fatal ASSERT needs a function that returns void, so a failure is only recorded here
        // and an empty list returned; the check of mine below then stops the test.
        EXPECT_TRUE(static_cast<bool>(arranged));
        return arranged ? ReadArrangement(arranged.value().fileBytes).Channel(2)->notes : std::vector<PlayedNote>{};
    };
    const std::vector<PlayedNote> shipped = bassNotes(1);
    const std::vector<PlayedNote> mine = bassNotes(90);
    ASSERT_FALSE(mine.empty());
    std::set<int64_t> shippedTicks;
    for (const PlayedNote& note : shipped) shippedTicks.insert(note.tick);
    // The set keeps each tick once, so fewer ticks than notes means that some notes start
    // together.
    EXPECT_LT(shippedTicks.size(), shipped.size());  // octaves doubled
    std::set<int64_t> ticks;
    for (const PlayedNote& note : mine) {
        ticks.insert(note.tick);
        EXPECT_EQ(note.velocity, 90);
    }
    EXPECT_EQ(ticks.size(), mine.size());  // one note a pulse
    EXPECT_EQ(ticks, shippedTicks);
}

// A user's bad file is said once with its line and stops nothing; a number already played
// is refused; a file past the bound is not read.
TEST(PatternLibrary, UserFilesAddButNeverReplace) {
    CTemporaryFolder user;
    WriteText(user, "a_bad.toml", "part = \"drums\"\nnumber = 91\nplayer = \"steps\"\ndescription = \"d\"\n"
                                  "[[form]]\nstep_ticks = 48\nkick = 4\n");
    WriteText(user, "b_taken.toml", "part = \"drums\"\nnumber = 14\nplayer = \"steps\"\ndescription = \"d\"\n"
                                    "[[form]]\nstep_ticks = 48\nkick = \"x\"\n");
    WriteText(user, "c_shipped.toml", "part = \"drums\"\nnumber = 44\nplayer = \"steps\"\ndescription = \"d\"\n"
                                      "[[form]]\nstep_ticks = 48\nkick = \"x\"\n");
    WriteText(user, "d_good.toml", std::string(kHeader) + "[[form]]\nstep_ticks = 48\nkick = \"x\"\n");
    // One byte over the bound. Were it read, it would be a TOML comment without a part, which
    // gives kBadPart instead of kTooLarge.
    WriteText(user, "e_large.toml", std::string(kMaxPatternFileBytes + 1, '#'));
    // The first folder does not exist; that adds no report, and pattern 44 is still found in the
    // second.
    const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{"/nonexistent", TONKURA_PATTERN_DIR}, user.Path()});
    std::multiset<uint32_t> codes;
    for (const Report& problem : knowledge.patternProblems()) codes.insert(problem.code);
    // A multiset counts repeats, so both refused numbers, 14 and 44, have to appear, while the
    // order of the reports does not matter.
    EXPECT_EQ(codes, (std::multiset<uint32_t>{kWrongType, kBadNumber, kBadNumber, kTooLarge}));
    EXPECT_TRUE(HasPattern(knowledge, PatternKind::Drums, 90));
    EXPECT_EQ(PatternDescription(knowledge, PatternKind::Drums, 44).substr(0, 6), "swing:");
    EXPECT_FALSE(HasPattern(knowledge, PatternKind::Drums, 91));
}

// Adding a grid pattern is one text file and no build: a pattern from the user's folder is
// listed, accepted and played as its lines say.
TEST(PatternLibrary, PatternFromAUserFolderArranges) {
    CTemporaryFolder user;
    // Four steps of 96 ticks fill a measure of 384, so the kick falls on tick 0 and the snare, on
    // step 2, on tick 192.
    WriteText(user, "my_beat.toml",
              "part = \"drums\"\nnumber = 77\nplayer = \"steps\"\ndescription = \"kick on one, snare on three\"\n"
              "[[form]]\nstep_ticks = 96\n"
              "kick  = \"x...\"\n"
              "snare = \"..x.\"\n");
    const CKnowledgeBase knowledge({TONKURA_KNOWLEDGE_DIR}, PatternFolders{{TONKURA_PATTERN_DIR}, user.Path()});
    ASSERT_TRUE(knowledge.patternProblems().empty());
    // The range takes in the user's patterns too: its upper end is the number of this file.
    const PatternNumbers range = PatternNumberRange(knowledge, PatternKind::Drums);
    EXPECT_EQ(range.lowest, 1);
    EXPECT_EQ(range.highest, 77);
    bool listed = false;
    for (const PatternListing& listing : ListPatterns(knowledge)) {
        if (listing.kind == PatternKind::Drums && listing.number == 77) {
            listed = listing.file == "my_beat.toml" && listing.description == "kick on one, snare on three";
        }
    }
    EXPECT_TRUE(listed);

    ArrangementJob job = JobFor(MakeSong({.measures = 4}), 0, 1);
    job.overrides.drums = 77;
    CListSink sink;
    Result<Arrangement> arranged = Arrange(job, knowledge, 5, sink);
    ASSERT_TRUE(static_cast<bool>(arranged));
    const ReadBack read = ReadArrangement(arranged.value().fileBytes);
    const ReadTrack* drums = read.Channel(9);
    ASSERT_NE(drums, nullptr);
    // The kit's kick on the first beat and its snare on the third, whatever the sound set.
    std::map<int, std::set<int64_t>> beats;
    // The remainder folds the four measures onto one: ticks 192, 576, 960 and 1344 all become 192,
    // so a sound that keeps its place in each measure has a single entry.
    for (const PlayedNote& note : drums->notes) beats[note.note].insert(note.tick % 384);
    ASSERT_EQ(beats.size(), 2U);
    std::set<std::set<int64_t>> places;
    // Only the places are kept, not the note numbers, which depend on the sound set. The size
    // check above is needed because two sounds with equal places would merge here.
    for (const auto& [note, ticks] : beats) places.insert(ticks);
    EXPECT_EQ(places, (std::set<std::set<int64_t>>{{0}, {192}}));
}

}  // namespace
}  // namespace tonkura::test
