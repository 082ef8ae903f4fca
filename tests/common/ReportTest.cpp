/*
 * Follows reports from the call that makes them to the sink that receives them. A thread's
 * innermost CThreadReportSink scope comes first, then the program's sink, and with no sink at all
 * reports wait in a queue. Constructing a CRecordingReportSink makes it the program's sink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

#include "common/GeneralErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

TEST(ReportTest, GeneralLineHasTagCodeAndMessage) {
    // The code is printed as eight hexadecimal digits straight after the tag.
    EXPECT_EQ(GeneralReport(0x1000009).Line(), "GENE01000009 汎用処理でエラーが発生しました。");
    EXPECT_EQ(GeneralReport(kGeneDataTooLarge).Line(), "GENE0100000A データが大きすぎます。");
}

TEST(ReportTest, ReportsBeforeAnySinkAreQueuedAndDeliveredInOrder) {
    // With no sink set, the two reports below are held until the recording sink is constructed.
    SetReportSink(nullptr);
    ReportGeneral(kGeneFileNotFound);
    ReportGeneral(kGeneBadParameter);
    test::CRecordingReportSink sink;
    const std::vector<Report> reports = sink.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, kGeneFileNotFound);
    EXPECT_EQ(reports[1].code, kGeneBadParameter);
}

TEST(ReportTest, ReportsFromOtherThreadsAllArrive) {
    test::CRecordingReportSink sink;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) ReportGeneral(kGeneBadParameter);
        });
    }
    // All threads must end before the count is read: 4 * 100 reports.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(sink.Reports().size(), 400u);
}

TEST(ReportTest, AJobsReportsGoToItsOwnSinkAndNoOtherThreads) {
    test::CRecordingReportSink program;
    // Unlike the recording sink, these lists receive nothing until a thread scope names them.
    test::CReportList first, second;
    const auto job = [](IReportSink& sink, uint32_t code) {
        CThreadReportSink scope(sink);
        for (int i = 0; i < 50; ++i) ReportGeneral(code);
        {
            test::CReportList inner;
            CThreadReportSink nested(inner);
            ReportGeneral(kGeneDataTooLarge);
            EXPECT_EQ(inner.Reports().size(), 1u);
        }
        // Shows that the job's own sink is back once the nested scope has ended; with the 50
        // before, it makes 51.
        ReportGeneral(code);
    };
    std::thread a(job, std::ref(first), kGeneFileNotFound);
    std::thread b(job, std::ref(second), kGeneBadParameter);
    a.join();
    b.join();
    // The main thread has no scope, so this one goes to the program's sink.
    ReportGeneral(kGeneDataTooLarge);
    for (const auto& [sink, code] : {std::pair{&first, kGeneFileNotFound}, std::pair{&second, kGeneBadParameter}}) {
        const std::vector<Report> reports = sink->Reports();
        EXPECT_EQ(reports.size(), 51u);
        EXPECT_TRUE(std::all_of(reports.begin(), reports.end(), [&](const Report& r) { return r.code == code; }));
    }
    ASSERT_EQ(program.Reports().size(), 1u);
    EXPECT_EQ(program.Reports().front().code, kGeneDataTooLarge);
}

// A job's sink that passes its reports on (the program's arranger does) reaches the next
// scope out, once, instead of calling itself without end.
TEST(ReportTest, ASinkThatPassesReportsOnReachesTheScopeAroundIt) {
    struct CPassingOn final : IReportSink {
        void Deliver(const Report& report) override {
            ++count;
            ReportError(report);
        }
        int count = 0;
    };
    test::CRecordingReportSink program;
    CPassingOn outer, inner;
    {
        CThreadReportSink outerScope(outer);
        // The later scope is the innermost, so each report passes through inner, then outer, then
        // program.
        CThreadReportSink innerScope(inner);
        ReportGeneral(kGeneBadParameter);
        ReportGeneral(kGeneBadParameter);
    }
    EXPECT_EQ(inner.count, 2);
    EXPECT_EQ(outer.count, 2);
    EXPECT_EQ(program.Reports().size(), 2u);
}

}  // namespace
}  // namespace tonkura
