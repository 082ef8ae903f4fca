#include <gtest/gtest.h>

#include <condition_variable>
#include <algorithm>
#include <deque>
#include <thread>

#include "speech/CSharedText.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

// The window thread: a queue of posted messages that it handles in order, speaking (here:
// keeping) each text it fetches.
class CWindowThread {
public:
    void Post() {
        {
            std::lock_guard lock(mutex_);
            ++posted_;
        }
        changed_.notify_all();
    }
    // Handles messages until count texts were spoken.
    std::vector<std::string> HandleUntil(CSharedText& channel, size_t count) {
        std::vector<std::string> spoken;
        while (spoken.size() < count) {
            std::unique_lock lock(mutex_);
            if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return posted_ > 0; })) break;
            --posted_;
            lock.unlock();
            if (auto text = channel.Fetch(); text && !text->empty()) spoken.push_back(*text);
        }
        return spoken;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int posted_ = 0;
};

TEST(SharedTextTest, ReportsFromOtherThreadsAreSpokenOnTheWindowThreadInOrder) {
    test::CRecordingReportSink before;
    CWindowThread window;
    std::vector<std::string> spoken;
    {
        CSharedText channel([&window] { window.Post(); });
        std::thread windowThread([&] { spoken = window.HandleUntil(channel, 40); });
        std::thread player([] {
            for (uint32_t i = 0; i < 20; ++i) ReportError(Report{"MDPL", i, "テンポに誤りがあります。"});
        });
        std::thread timer([] {
            for (uint32_t i = 0; i < 20; ++i) ReportError(Report{"GENE", i, "エラー"});
        });
        player.join();
        timer.join();
        windowThread.join();
    }
    ASSERT_EQ(spoken.size(), 40u);
    // Each thread's reports keep their order.
    uint32_t nextPlayer = 0, nextTimer = 0;
    for (const std::string& text : spoken) {
        const uint32_t code = static_cast<uint32_t>(std::stoul(text.substr(4, 8), nullptr, 16));
        if (text.starts_with("MDPL")) {
            EXPECT_EQ(code, nextPlayer++);
        } else {
            EXPECT_EQ(code, nextTimer++);
        }
    }
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), "MDPL00000000 テンポに誤りがあります。"), spoken.end());
    // Once the channel is gone, reports reach the sink that was there before.
    ReportError(Report{"GENE", 1, "後"});
    EXPECT_EQ(before.Reports().size(), 1u);
}

TEST(SharedTextTest, LongTextsAreCutOnACharacterBoundary) {
    CSharedText channel({});
    std::string text = "a";
    while (text.size() < 2000) text += "あ";  // three bytes each: 1,023 falls inside one
    channel.Post(text);
    channel.Post("");
    const auto cut = channel.Fetch();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 1021u);
    EXPECT_EQ(*cut, text.substr(0, 1021));
    EXPECT_EQ(channel.Fetch(), std::string());
    EXPECT_FALSE(channel.Fetch());
    EXPECT_EQ(CutUtf8("aあ", 3), "a");
}

}  // namespace
}  // namespace tonkura
