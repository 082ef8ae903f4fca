#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/Report.h"
#include "player/CMidiOut.h"
#include "player/PlaySong.h"

namespace tonkura {

// Codes of the player modules ("MDPL" timing, "MDSP" playback thread, "MDSS" state).
enum PlayerErrorCode : uint32_t {
    kMdplDivisionTooLarge = 0x08000001,
    kMdplNoTimer = 0x08000002,
    kMdplTempoTooSlow = 0x08000003,
    kMdplInternal = 0x08000004,
    kMdplBadPosition = 0x08000005,
    kMdplBadTempo = 0x08000006,
    kMdplBadEvent = 0x08000007,
    kMdspInternal = 0x09000001,
    kMdssBadTimeSignature = 0x37000002,
    kM0dtStopFailed = 0x0400000A,
};
[[nodiscard]] Report PlayerReport(uint32_t code);
[[nodiscard]] Report PlayThreadReport(uint32_t code);
[[nodiscard]] Report StopReport();

using PlayClock = std::chrono::steady_clock;
using PlayTime = PlayClock::time_point;

// Where the song's time starts: the program's own playback sounds the first note one timer
// period after the start (leading rests in its measure are not waited for); the tools play
// a file from its tick 0.
enum class StartMode { kFirstNoteAfterPeriod, kFromSongStart };

// Called for every event sent: its index in the song, the song position in ticks, the event
// (nullptr for the call that announces the skipped ticks before playing starts).
using PlayEventCallback = std::function<void(size_t index, uint32_t positionInTicks, const PlayEvent* event)>;

// The timing core of a playback: given the time now, it sends every event that is due to
// the output and says when the next one is. It owns no thread and reads no clock, so tests
// step it on a fake clock and a thread drives it on the real one.
//
// Every event is due at the time its tick has in the song's tempo map, counted from the
// first note, which sounds one timer period after Start whatever rests lie before it in its
// measure. Events before the first note are sent at once. Each send carries the event's
// ideal time, so outputs that schedule can place it exactly.
class CPlayerCore {
public:
    CPlayerCore(CMidiOut& out, PlayEventCallback eventCallback);

    // Starts a song whose leading rests were skipped by startOffset ticks. Sends the General
    // MIDI System On (in place of the song's first one) and the events before the first note.
    void Start(const PlaySong& song, uint32_t startOffset, PlayTime now,
               StartMode mode = StartMode::kFirstNoteAfterPeriod);
    // Sends what is due at now; returns the time of the next event, or nothing when the
    // song has ended (or was stopped).
    std::optional<PlayTime> Advance(PlayTime now);
    // The next Advance silences all channels and ends the playback.
    void RequestStop() { stopRequest_ = true; }

    [[nodiscard]] bool Playing() const { return playing_; }
    [[nodiscard]] bool Stopped() const { return stopped_; }
    [[nodiscard]] std::chrono::milliseconds Period() const { return period_; }
    [[nodiscard]] std::optional<PlayTime> NextDue() const;

private:
    [[nodiscard]] PlayTime DueTime(uint32_t tick) const;
    void Send(size_t index, MidiTime when);
    void ApplyTempo(const PlayEvent& event);

    CMidiOut& out_;
    PlayEventCallback eventCallback_;
    const PlaySong* song_ = nullptr;
    size_t index_ = 0;
    size_t skipIndex_ = SIZE_MAX;
    uint32_t startOffset_ = 0;
    uint32_t lastTick_ = 0;
    uint32_t microsecondsPerQuarter_ = 250000;
    uint32_t anchorTick_ = 0;
    PlayTime anchorTime_{};
    std::chrono::milliseconds period_{1};
    bool playing_ = false;
    bool stopped_ = false;
    // A damaged file is said once a playback, not once for each of its misplaced events.
    bool badEventReported_ = false;
    bool stopRequest_ = false;
};

}  // namespace tonkura
