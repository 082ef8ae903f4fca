// Real files through the reader, the play copy and the player, compared message by message
// with what an independent reader (midicsv) lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <tuple>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "player/CMidiOut.h"
#include "player/CPlayerCore.h"
#include "player/PlayFormat0.h"
#include "support/RecordingReportSink.h"
#include "support/RunCommand.h"

namespace tonkura {
namespace {

// A message as it goes on the wire; a note-off in either form counts as 80 with velocity 0,
// since its release velocity is not kept.
using Message = std::vector<uint8_t>;
// Every message of a tick, sorted: the order of events of one moment that come from different
// tracks is not the file's to give.
using MessagesByTick = std::map<uint64_t, std::vector<Message>>;

bool IsNoteOff(const Message& m) {
    return !m.empty() && ((m[0] & 0xF0) == 0x80 || ((m[0] & 0xF0) == 0x90 && m.size() == 3 && m[2] == 0));
}
bool IsNoteOn(const Message& m) { return !m.empty() && (m[0] & 0xF0) == 0x90 && m.size() == 3 && m[2] > 0; }

// The song library keeps notes with their lengths, which the player turns back into
// note-ons and note-offs: a note-off may then move to the end of an overlapping unison note,
// unison notes struck at one moment on one channel sound as one, and a note that never ends
// is left out. So notes are compared by their starts (one per tick, channel and key), and
// every other message exactly.
// Unison starts merge into one, whose velocity is then left out of the comparison (set to 1).
void SortAndMergeUnisons(MessagesByTick& listing) {
    for (auto it = listing.begin(); it != listing.end();) {
        auto& messages = it->second;
        std::sort(messages.begin(), messages.end());
        std::vector<Message> merged;
        for (Message& m : messages) {
            if (!merged.empty() && IsNoteOn(m) && IsNoteOn(merged.back()) && merged.back()[0] == m[0] &&
                merged.back()[1] == m[1]) {
                merged.back()[2] = 1;
            } else {
                merged.push_back(std::move(m));
            }
        }
        messages = std::move(merged);
        it = messages.empty() ? listing.erase(it) : std::next(it);
    }
}

// Leaves out the velocity of the played notes whose start merged unisons in the file.
void LikeMergedUnisons(MessagesByTick& played, const MessagesByTick& expected) {
    for (auto& [tick, messages] : played) {
        const auto found = expected.find(tick);
        if (found == expected.end()) continue;
        for (Message& m : messages) {
            if (!IsNoteOn(m)) continue;
            for (const Message& e : found->second) {
                if (IsNoteOn(e) && e[2] == 1 && e[0] == m[0] && e[1] == m[1]) m[2] = 1;
            }
        }
        std::sort(messages.begin(), messages.end());
    }
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ',') {
            std::string_view field = line.substr(start, i - start);
            while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
            fields.push_back(field);
            start = i + 1;
        }
    }
    return fields;
}

long Number(std::string_view text) {
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

uint8_t Byte(std::string_view text) { return static_cast<uint8_t>(Number(text)); }

// Channel messages, tempos (FF 51 and three bytes) and system exclusive as midicsv reads them,
// notes by their starts; and whether the file is format 1.
MessagesByTick ListWithMidicsv(const std::string& path, bool& format1) {
    MessagesByTick listing;
    // Note starts not yet ended, per track, channel and key, first in first out.
    std::map<std::tuple<long, int, int>, std::deque<std::pair<uint64_t, Message>>> open;
    const std::string output = test::RunCommand("midicsv " + test::ShellQuoted(path) + " 2>/dev/null").out;
    std::string_view rest = output;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('"') != std::string_view::npos) continue;  // texts: not sent
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() < 4) continue;
        const auto tick = static_cast<uint64_t>(Number(f[1]));
        const std::string_view type = f[2];
        const auto status = [&](uint8_t base) { return static_cast<uint8_t>(base | Number(f[3])); };
        Message message;
        if (type == "Header") {
            format1 = Number(f[3]) == 1;
            continue;
        } else if (type == "Note_on_c") {
            message = {status(0x90), Byte(f[4]), Byte(f[5])};
        } else if (type == "Note_off_c") {
            message = {status(0x80), Byte(f[4]), Byte(f[5])};
        } else if (type == "Poly_aftertouch_c") {
            message = {status(0xA0), Byte(f[4]), Byte(f[5])};
        } else if (type == "Control_c") {
            message = {status(0xB0), Byte(f[4]), Byte(f[5])};
        } else if (type == "Program_c") {
            message = {status(0xC0), Byte(f[4])};
        } else if (type == "Channel_aftertouch_c") {
            message = {status(0xD0), Byte(f[4])};
        } else if (type == "Pitch_bend_c") {
            const long bend = Number(f[4]);
            message = {status(0xE0), static_cast<uint8_t>(bend & 0x7F), static_cast<uint8_t>(bend >> 7)};
        } else if (type == "Tempo") {
            const long tempo = Number(f[3]);
            message = {0xFF, 0x51, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                       static_cast<uint8_t>(tempo)};
        } else if (type == "System_exclusive") {
            message = {0xF0};
            for (size_t i = 4; i < f.size(); ++i) message.push_back(Byte(f[i]));
        } else {
            continue;
        }
        if (IsNoteOn(message) || IsNoteOff(message)) {
            auto& starts = open[{Number(f[0]), message[0] & 0x0F, message[1]}];
            if (IsNoteOn(message)) {
                starts.emplace_back(tick, std::move(message));
            } else if (!starts.empty()) {
                // A note that ends where it starts is silent and not kept.
                if (starts.front().first < tick) listing[starts.front().first].push_back(std::move(starts.front().second));
                starts.pop_front();
            }
            continue;
        }
        listing[tick].push_back(std::move(message));
    }
    return listing;
}

// What the program adds to a file on the way to the synth: a playback opens with its own
// General MIDI System On in place of the song's first one, and a song without a master
// volume gets one (full volume) at its start when it is read as format 1.
MessagesByTick WithWhatThePlayerAdds(MessagesByTick listing, bool format1) {
    static const Message kGmOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    static const Message kFullMasterVolume = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7};
    bool hasMasterVolume = false;
    bool songGmOnRemoved = false;
    for (auto& [tick, messages] : listing) {
        for (auto m = messages.begin(); m != messages.end();) {
            hasMasterVolume = hasMasterVolume || (m->size() >= 5 && m->at(1) == 0x7F && m->at(3) == 0x04 && m->at(4) == 0x01);
            if (!songGmOnRemoved && *m == kGmOn) {
                m = messages.erase(m);
                songGmOnRemoved = true;
            } else {
                ++m;
            }
        }
    }
    listing[0].push_back(kGmOn);
    if (format1 && !hasMasterVolume) listing[0].push_back(kFullMasterVolume);
    SortAndMergeUnisons(listing);
    return listing;
}

// An output that keeps what the player sends, each message at the tick of the event that
// sent it (which the player announces just before it sends).
class CTickRecordingOut final : public IMidiOut {
public:
    explicit CTickRecordingOut(MessagesByTick& sent) : sent_(sent) {}
    void SetTick(uint64_t tick) { tick_ = tick; }
    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime) override { return Keep(bytes); }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime) override { return Keep(bytes); }
    bool Reset() override { return true; }
    bool Close() override { return true; }
    [[nodiscard]] std::string Name() const override { return "ticks"; }

private:
    bool Keep(std::span<const uint8_t> bytes) {
        Message message(bytes.begin(), bytes.end());
        if (!IsNoteOff(message)) sent_[tick_].push_back(std::move(message));
        return true;
    }
    MessagesByTick& sent_;
    uint64_t tick_ = 0;
};

// Plays the file's play copy on a stepped clock and lists what reached the output. The
// player sends tempos to nobody, so they are listed from the copy as it announces them.
MessagesByTick PlayThrough(const std::string& path) {
    MessagesByTick sent;
    Result<PlaySong> song = ReadPlaySongFile(path);
    EXPECT_TRUE(song);
    if (!song) return sent;
    auto port = std::make_unique<CTickRecordingOut>(sent);
    CTickRecordingOut* recording = port.get();
    CMidiOut out(std::move(port));
    const PlaySong& play = song.value();
    // What comes before the first note is sent at once; it is listed at its own tick.
    CPlayerCore core(out, [&](size_t, uint32_t, const PlayEvent* event) {
        if (event == nullptr) return;
        recording->SetTick(event->tick);
        if (event->IsMeta(kPlayMetaTempo)) {
            const auto bytes = play.Bytes(*event);
            Message tempo = {0xFF, 0x51};
            tempo.insert(tempo.end(), bytes.begin(), bytes.end());
            sent[event->tick].push_back(tempo);
        }
    });
    const PlayTime origin = PlayTime(std::chrono::hours(1));
    core.Start(play, 0, origin, StartMode::kFromSongStart);
    for (auto due = core.NextDue(); due; due = core.Advance(*due)) {
    }
    out.Close();
    SortAndMergeUnisons(sent);
    return sent;
}

std::string Hex(const Message& message) {
    std::string text;
    char byte[4];
    for (const uint8_t b : message) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    return text;
}

// The first tick where the two listings differ, described; empty when they agree.
std::string FirstDifference(const MessagesByTick& expected, const MessagesByTick& actual) {
    auto e = expected.begin();
    auto a = actual.begin();
    while (e != expected.end() || a != actual.end()) {
        if (e != expected.end() && a != actual.end() && e->first == a->first && e->second == a->second) {
            ++e;
            ++a;
            continue;
        }
        const uint64_t tick = std::min(e != expected.end() ? e->first : UINT64_MAX, a != actual.end() ? a->first : UINT64_MAX);
        std::string text = "at tick " + std::to_string(tick) + "\n  midicsv:";
        if (e != expected.end() && e->first == tick) {
            for (const Message& m : e->second) text += " [" + Hex(m) + "]";
        }
        text += "\n  played: ";
        if (a != actual.end() && a->first == tick) {
            for (const Message& m : a->second) text += " [" + Hex(m) + "]";
        }
        return text;
    }
    return {};
}

TEST(PlayCopyRealFilesTest, EveryMessagePlayedIsTheOneTheFileHolds) {
    const std::vector<std::string> files = test::RealMidiFiles();
    if (files.empty()) GTEST_SKIP() << "the mma and openttd-openmsx packages are not installed";
    if (!test::HaveProgram("midicsv")) GTEST_SKIP() << "midicsv is not installed";
    size_t programs = 0, controllers = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        test::CRecordingReportSink sink;
        bool format1 = false;
        MessagesByTick listed = ListWithMidicsv(path, format1);
        const MessagesByTick expected = WithWhatThePlayerAdds(std::move(listed), format1);
        MessagesByTick played = PlayThrough(path);
        LikeMergedUnisons(played, expected);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(FirstDifference(expected, played), "");
        for (const auto& [tick, messages] : played) {
            for (const Message& m : messages) {
                programs += (m[0] & 0xF0) == 0xC0 && m[1] != 0;
                controllers += (m[0] & 0xF0) == 0xB0 && m[1] != 0;
            }
        }
    }
    // The material has instruments other than the piano and controllers other than bank select.
    EXPECT_GT(programs, 50u);
    EXPECT_GT(controllers, 50u);
}

}  // namespace
}  // namespace tonkura
