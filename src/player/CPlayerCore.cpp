#include "player/CPlayerCore.h"

#include <algorithm>
#include <array>

namespace tonkura {
namespace {

constexpr std::array<uint8_t, 6> kGmSystemOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
// The form a System On event is handed to the event callback in: F0, length, data, F7.
constexpr std::array<uint8_t, 7> kGmSystemOnStored = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// Tempo bounds in microseconds per quarter: below 1 ms a quarter is an error (60 is used);
// slower than 10 beats per minute is raised to 10.
constexpr uint32_t kSlowestTempo = 6000000;
constexpr uint32_t kTempoOfSixty = 1000000;
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

bool IsGmSystemOn(const PlaySong& song, const PlayEvent& event) {
    if (event.status != 0xF0) return false;
    const auto bytes = song.Bytes(event);
    return std::equal(bytes.begin(), bytes.end(), kGmSystemOn.begin(), kGmSystemOn.end());
}

}  // namespace

Report PlayerReport(uint32_t code) {
    const char* message = "Midiの演奏機能でエラーが発生しました。";
    switch (code) {
        case kMdplDivisionTooLarge: message = "分解能が大きすぎます。"; break;
        case kMdplNoTimer: message = "タイマーが使用できませんでした。"; break;
        case kMdplTempoTooSlow: message = "設定されているテンポが遅すぎます。"; break;
        case kMdplInternal: message = "Midiの演奏機能で内部エラーが起きました。"; break;
        case kMdplBadPosition: message = "再生位置に誤りがあります。"; break;
        case kMdplBadTempo: message = "テンポに誤りがあります。"; break;
        case kMdplBadEvent: message = "演奏情報に誤りがあります。"; break;
        default: break;
    }
    return Report{"MDPL", code, message};
}

Report PlayThreadReport(uint32_t code) {
    return Report{"MDSP", code,
                  code == kMdspInternal ? "Midiの演奏機能で内部エラーが発生しました。"
                                        : "Midiの演奏機能でエラーが発生しました。"};
}

Report StopReport() { return Report{"M0DT", kM0dtStopFailed, "演奏の停止中に異常が発生しました。"}; }

CPlayerCore::CPlayerCore(CMidiOut& out, PlayEventCallback eventCallback)
    : out_(out), eventCallback_(std::move(eventCallback)) {}

void CPlayerCore::Start(const PlaySong& song, uint32_t startOffset, PlayTime now, StartMode mode) {
    song_ = &song;
    index_ = 0;
    skipIndex_ = SIZE_MAX;
    startOffset_ = startOffset;
    lastTick_ = 0;
    // A file without a tempo event plays at 120 beats a minute until it sets one.
    microsecondsPerQuarter_ = kDefaultMicrosecondsPerQuarter;
    stopRequest_ = false;
    stopped_ = false;
    badEventReported_ = false;
    playing_ = true;
    anchorTick_ = 0;
    anchorTime_ = PlayTime{};
    if (song.division == 0) {
        ReportError(PlayerReport(kMdplInternal));
        playing_ = false;
        return;
    }

    // The song's own System On is replaced by the one sent here, so it is not sent twice.
    for (size_t i = 0; i < song.events.size(); ++i) {
        if (IsGmSystemOn(song, song.events[i])) {
            skipIndex_ = i;
            break;
        }
    }
    out_.SendGmOn(now);
    if (eventCallback_) {
        PlaySong gm;
        gm.AddLong(0, 0xF0, 0, kGmSystemOnStored);
        eventCallback_(0, 0, &gm.events.front());
    }

    if (mode == StartMode::kFromSongStart) {
        // Tempo changes before the first note then count from tick 0.
        anchorTick_ = 0;
        anchorTime_ = now;
    }
    // Everything before the first note goes out at once.
    while (index_ < song.events.size() && !song.events[index_].IsNoteOn()) {
        if (index_ != skipIndex_) {
            const PlayEvent& event = song.events[index_];
            if (event.IsMeta(kPlayMetaTempo)) ApplyTempo(event);
            // Announced before it is sent, as every later event is.
            if (eventCallback_) eventCallback_(index_, 0, &event);
            Send(index_, now);
        }
        ++index_;
    }

    // One timer period of the first tempo: ms per tick, truncated, at least 1 ms.
    const double ticksPerMinute = static_cast<double>(song.division) * (60000000.0 / microsecondsPerQuarter_);
    const auto periodMs = static_cast<int64_t>(60000.0 / std::max(ticksPerMinute, 1.0));
    period_ = std::chrono::milliseconds(std::max<int64_t>(periodMs, 1));

    if (index_ >= song.events.size()) {
        playing_ = false;
        return;
    }
    if (mode == StartMode::kFirstNoteAfterPeriod) {
        anchorTick_ = song.events[index_].tick;
        anchorTime_ = now + period_;
    }
    lastTick_ = song.events[index_].tick;
}

PlayTime CPlayerCore::DueTime(uint32_t tick) const {
    const uint64_t ticks = tick >= anchorTick_ ? tick - anchorTick_ : 0;
    const uint64_t product = ticks * microsecondsPerQuarter_;
    const uint64_t division = song_->division;
    const uint64_t nanoseconds = product / division * 1000 + product % division * 1000 / division;
    return anchorTime_ + std::chrono::nanoseconds(static_cast<int64_t>(nanoseconds));
}

std::optional<PlayTime> CPlayerCore::NextDue() const {
    if (!playing_ || song_ == nullptr || index_ >= song_->events.size()) return std::nullopt;
    return DueTime(std::max(song_->events[index_].tick, lastTick_));
}

void CPlayerCore::ApplyTempo(const PlayEvent& event) {
    const auto bytes = song_->Bytes(event);
    if (bytes.size() < 3) return;
    uint32_t tempo = static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    if (tempo < 1000) {
        ReportError(PlayerReport(kMdplBadTempo));
        tempo = kTempoOfSixty;
    } else if (60000 / (tempo / 1000) < 10) {
        ReportError(PlayerReport(kMdplTempoTooSlow));
        tempo = kSlowestTempo;
    }
    // The new tempo counts from this event's own time on.
    if (anchorTime_ != PlayTime{}) {
        anchorTime_ = DueTime(event.tick);
        anchorTick_ = event.tick;
    }
    microsecondsPerQuarter_ = tempo;
}

void CPlayerCore::Send(size_t index, MidiTime when) {
    const PlayEvent& event = song_->events[index];
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
        case 0x80: out_.NoteOff(event.data1, channel, when); break;
        case 0x90:
            if (event.data2 == 0) {
                out_.NoteOff(event.data1, channel, when);
            } else {
                out_.NoteOn(event.data1, event.data2, channel, when);
            }
            break;
        case 0xA0:
        case 0xB0:
        case 0xE0: out_.SendShort(event.data2, event.data1, event.status, when); break;
        case 0xC0: out_.ProgramChange(event.data1, channel, when); break;
        case 0xD0: {
            const uint8_t bytes[2] = {event.status, static_cast<uint8_t>(event.data1 & 0x7F)};
            out_.Port().SendShort(bytes, when);
            break;
        }
        case 0xF0:
            if (event.status == 0xF0 || event.status == 0xF7) out_.Port().SendLong(song_->Bytes(event), when);
            break;
        default: break;
    }
}

std::optional<PlayTime> CPlayerCore::Advance(PlayTime now) {
    if (!playing_) return std::nullopt;
    if (stopRequest_) {
        out_.AllNotesOff(now);
        playing_ = false;
        stopped_ = true;
        return std::nullopt;
    }
    const auto& events = song_->events;
    while (index_ < events.size()) {
        const PlayEvent& event = events[index_];
        if (event.tick < lastTick_ && !badEventReported_) {
            // Out of order: sent with the events of the moment it follows.
            badEventReported_ = true;
            ReportError(PlayerReport(kMdplBadEvent));
        }
        const uint32_t tick = std::max(event.tick, lastTick_);
        if (DueTime(tick) > now) return DueTime(tick);
        lastTick_ = tick;
        if (index_ != skipIndex_) {
            if (event.IsMeta(kPlayMetaTempo)) ApplyTempo(event);
            if (eventCallback_) eventCallback_(index_, startOffset_ + tick, &event);
            Send(index_, DueTime(tick));
        }
        ++index_;
    }
    playing_ = false;
    return std::nullopt;
}

}  // namespace tonkura
