/*
 * Checks how knowledge files are found, cut to size and split into records, and how the engine
 * depends on them. A CKnowledgeBase is built from an ordered list of folders and asked for
 * contents by file name; KnowledgeRecords splits such text into records. The later tests go a step
 * further: Arrange gets knowledge bases with files missing and its reports are read from a
 * CListSink, and SelectKeyFiles fills an EngineState with chart names chosen from the style
 * already set there.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/EngineState.h"
#include "engine/KnowledgeBase.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

TEST(KnowledgeTest, RecordsSkipBlanksAndShortOnes) {
    // Blanks and line breaks go even from inside a record, so PAT TERN:02 comes out as PATTERN:02,
    // while the five characters of "short" are too few to keep.
    EXPECT_EQ(KnowledgeRecords("PATTERN:0001 A|\r\nshort|PAT TERN:02|\n"),
              (std::vector<std::string>{"PATTERN:0001A", "PATTERN:02"}));
    EXPECT_TRUE(KnowledgeRecords("").empty());
}

TEST(KnowledgeTest, FilesAreReadUpToTheirRoom) {
    CTemporaryFolder folder;
    folder.Write("PATTERN.DB", std::vector<uint8_t>(CKnowledgeBase::kMaxFileBytes + 10, 'x'));
    const CKnowledgeBase knowledge({folder.Path()});
    ASSERT_TRUE(knowledge.Has("PATTERN.DB"));
    EXPECT_EQ(knowledge.Contents("PATTERN.DB")->size(), CKnowledgeBase::kMaxFileBytes);
    EXPECT_FALSE(knowledge.Has("RESOLUT.DB"));
}

TEST(KnowledgeTest, TheFirstFolderThatHoldsAFileWins) {
    CTemporaryFolder first;
    CTemporaryFolder second;
    // The second folder is written first, so the order of the writes cannot be what makes "a" win
    // over "b".
    second.Write("RESOLUT.DB", {'b'});
    first.Write("RESOLUT.DB", {'a'});
    second.Write("TIMECHT.DB", {'c'});
    const CKnowledgeBase knowledge({first.Path(), second.Path()});
    EXPECT_EQ(knowledge.Contents("RESOLUT.DB"), "a");
    EXPECT_EQ(knowledge.Contents("TIMECHT.DB"), "c");
}

TEST(KnowledgeTest, EveryShippedFileIsThere) {
    for (const std::string& name : CKnowledgeBase::FileNames()) {
        EXPECT_FALSE(KnowledgeRecords(SourceKnowledge().Contents(name).value_or("")).empty()) << name;
    }
}

TEST(KnowledgeTest, MissingFilesAreReportedAndTheSongIsStillArranged) {
    CTemporaryFolder onlyPatterns;
    onlyPatterns.Write("PATTERN.DB2", {'P', 'A', 'T', 'T', 'E', 'R', 'N', ':', '1', '|'});
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<uint32_t> reported;
    };
    const Case cases[] = {
        {"none", {}, {0xff010035}},
        {"patterns only", {onlyPatterns.Path()}, {0xff010036, 0xff010038, 0xff010037}},
        {"all", {TONKURA_KNOWLEDGE_DIR}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListSink sink;
        const CKnowledgeBase knowledge(c.folders);
        Result<Arrangement> arranged = Arrange(JobFor(MakeSong(), 0, 1), knowledge, 1, sink);
        ASSERT_TRUE(static_cast<bool>(arranged));
        std::vector<uint32_t> codes;
        for (const Report& report : sink.reports) codes.push_back(report.code);
        // Compares order as well as content: with patterns alone, 0xff010038 must come before
        // 0xff010037.
        EXPECT_EQ(codes, c.reported);
    }
}

TEST(KnowledgeTest, KeyAndMeterChooseTheChartFiles) {
    struct Case {
        bool minor;
        int timeClass;
        int harmonyType;
        const char* patternFile;
        const char* tonic;
        const char* timeChart;
        const char* cadenceChart;
        int keyMode;
    };
    // Rows two and three differ only in harmonyType: 7 gives a minor song AmPs and the DB2 charts,
    // 6 leaves it with CMPs, the major charts and keyMode 1. Time classes 1 and 2 switch to the
    // charts with 3 and 7 in their names.
    const Case cases[] = {
        {false, 0, 7, "PATTERN.DB", "CMPS", "TIMECHT.DB", "RESTIME.DB", 1},
        {true, 0, 7, "PATTERN.DB", "AmPs", "TIMECHT.DB2", "RESTIME.DB2", 2},
        {true, 0, 6, "PATTERN.DB", "CMPs", "TIMECHT.DB", "RESTIME.DB", 1},
        {true, 1, 3, "PATTERN.DB2", "AmPs", "TIMECHT3.DB", "RESTIME3.DB", 2},
        {false, 2, 3, "PATTERN.DB", "CMPS", "TIMECHT7.DB", "RESTIME7.DB", 1},
        {false, 0, 3, "PATTERN.DBB", "CMPs", "TIMECHT.DB", "RESTIME.DB", 1},
    };
    for (const Case& c : cases) {
        CListSink sink;
        CEngineReporter reporter(sink);
        EngineState state(reporter, 1);
        state.style.timeClass = c.timeClass;
        state.style.harmonyType = c.harmonyType;
        state.style.patternFile = c.patternFile;
        SelectKeyFiles(state, c.minor);
        EXPECT_EQ(std::string(state.tonicChord.begin(), state.tonicChord.end()), c.tonic);
        EXPECT_EQ(state.timeChartFile, c.timeChart);
        EXPECT_EQ(state.cadenceTimeChartFile, c.cadenceChart);
        EXPECT_EQ(state.style.keyMode, c.keyMode);
    }
}

}  // namespace
}  // namespace tonkura::test
