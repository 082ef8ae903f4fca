#include <gtest/gtest.h>

#include <thread>

#include "common/GeneralErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

TEST(ReportTest, GeneralLineHasTagCodeAndMessage) {
    EXPECT_EQ(GeneralReport(0x1000009).Line(), "GENE01000009 汎用処理でエラーが発生しました。");
    EXPECT_EQ(GeneralReport(kGeneDataTooLarge).Line(), "GENE0100000A データが大きすぎます。");
}

TEST(ReportTest, ReportsBeforeAnySinkAreQueuedAndDeliveredInOrder) {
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
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(sink.Reports().size(), 400u);
}

}  // namespace
}  // namespace tonkura
