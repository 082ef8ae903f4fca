#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/LargeMemory.h"
#include "midi/CMidiData.h"
#include "midi/CMidiEvent.h"
#include "midi/WarningsShown.h"

namespace tonkura {

// The three forms of a track (and a fresh one).
enum class TrackForm : int32_t {
    New = -1,    // just made; makers append to it, then the owner declares it Notes
    Bytes = 0,   // the buffer holds one serialized chunk; the event table is not in use
    Events = 1,  // time-ordered events with separate NoteOn and NoteOff, ending in an end-of-track
    Notes = 2,   // NoteOn/NoteOff pairs merged into Note events with a duration
};

enum class InsertMode : int32_t {
    After = 1,   // after the position (InsertAtTime: behind the events already at that tick)
    Before = 2,  // before the position (InsertAtTime: in front of them)
};

// The event table; large ones ask for large pages.
using EventList = std::vector<CMidiEvent, LargeAllocator<CMidiEvent>>;

// Most events a standard-capacity track holds.
inline constexpr int32_t kMaxTrackEvents = kStandardCapacity / 3;

// An ordered list of events with delta times. The absolute time of event i is the sum of
// the deltas of events 0..i; deltas are never negative. The table has a fixed room of
// capacity / 3 events.
class CMidiTrack : public CMidiData {
public:
    explicit CMidiTrack(int32_t capacity = kStandardCapacity);
    // Copies a track in the Notes form with a new capacity; any other form reports
    // MDTK 0x0D000001 and leaves this track empty.
    CMidiTrack(const CMidiTrack& source, int32_t capacity);
    CMidiTrack(const CMidiTrack&) = default;
    CMidiTrack& operator=(const CMidiTrack&) = default;
    CMidiTrack(CMidiTrack&&) noexcept = default;
    CMidiTrack& operator=(CMidiTrack&&) noexcept = default;

    [[nodiscard]] TrackForm form() const { return form_; }
    void SetForm(TrackForm form) { form_ = form; }
    [[nodiscard]] int32_t count() const { return static_cast<int32_t>(events_.size()); }
    [[nodiscard]] bool empty() const { return events_.empty(); }
    [[nodiscard]] int32_t Room() const { return room_; }
    [[nodiscard]] bool Full() const { return count() >= room_; }
    // The once-only warnings this track has given (reading it, writing it, editing it).
    [[nodiscard]] CWarningsShown& Warnings() const { return warnings_; }

    [[nodiscard]] CMidiEvent& operator[](int32_t index) { return events_[static_cast<size_t>(index)]; }
    [[nodiscard]] const CMidiEvent& operator[](int32_t index) const { return events_[static_cast<size_t>(index)]; }
    [[nodiscard]] std::span<CMidiEvent> Events() { return events_; }
    [[nodiscard]] std::span<const CMidiEvent> Events() const { return events_; }
    [[nodiscard]] CMidiEvent& Last() { return events_.back(); }
    [[nodiscard]] const CMidiEvent& Last() const { return events_.back(); }
    // Replaces the whole table (used by passes that rebuild it); events past the room are
    // dropped with MDTK 0x0D000006.
    void ReplaceEvents(EventList&& events);
    void Reserve(size_t count);

    // Adds at the end; a full table reports MDTK 0x0D000006 and adds nothing. Returns the count.
    int32_t Append(CMidiEvent event);
    // Inserts after (mode After) or before (mode Before) the position; deltas are left as
    // they are: the caller sets the new event's and its neighbour's.
    void InsertAt(int32_t index, CMidiEvent event, InsertMode mode);
    // Inserts at an absolute tick, keeping every other event's time; tick -1 means at the
    // end, just before the end-of-track.
    void InsertAtTime(int64_t tick, CMidiEvent event, InsertMode mode);
    // Removes the event; its delta goes to the following event.
    void RemoveAt(int32_t index);
    // Removes every Deleted event the same way.
    void Compact();
    void Clear();
    // Exchanges two events but leaves the deltas in place, so the events trade times.
    void SwapEvents(int32_t i, int32_t j);

    void NoteOnZeroToOff();
    void ToNotes();
    void ToEvents();

    // Ordering passes; each works within the groups of events that share a tick.
    void ControlsFirst();
    void SysExFirst();
    void GmOnFirst();
    void NoteOffsFirst();
    // Moves the events of this kind (and subKind unless -1, and whose bytes contain the
    // text cut at its first "*", when a text is given) to the front of their group,
    // keeping the order of everything else.
    void GroupFirst(EventKind kind, int64_t subKind, std::optional<std::string_view> text = std::nullopt);

    bool RemoveFirstControl(int32_t controller);
    bool RemoveAllBends();
    bool RemoveFirstSysEx(uint32_t code);
    bool RemoveMeta(uint32_t type, bool all);

    // Changes the time base of a Notes track. Every absolute time t becomes
    // floor(new * t / old), so nothing drifts; durations scale the same way. True when some
    // note came out zero-length (then removed with dropZero, else made 1 tick long).
    bool Rescale(int32_t oldDivision, int32_t newDivision, bool dropZero);

    [[nodiscard]] int32_t FirstChannel() const;
    [[nodiscard]] int32_t LastProgram(int32_t channel) const;
    [[nodiscard]] int32_t PartProgram(int32_t channel) const;
    [[nodiscard]] int32_t ProgramOf(int32_t channel) const;
    [[nodiscard]] bool HasVoiceAbove15(int32_t channel) const;
    // Value of the last master-volume SysEx, or -1; a second one reports MDTK 0x0D000011 once.
    [[nodiscard]] int32_t MasterVolume() const;
    // The payload of the first meta event of that type, if any.
    [[nodiscard]] std::optional<std::string> FindMetaText(uint32_t type) const;
    [[nodiscard]] std::optional<int32_t> FindTimeSignature() const;
    [[nodiscard]] int64_t TicksToNextNote(int32_t index) const;
    [[nodiscard]] int32_t FirstNoteIndex() const;
    [[nodiscard]] int64_t EndTime() const;
    [[nodiscard]] int64_t TotalTicks() const;
    // Repairs the first Note with an impossible value; true when there was one.
    bool CheckNotes();

    // Writes a track in the Events form that ends with an end-of-track into its buffer as
    // one chunk with this tag (no running status) and makes the form Bytes. An event that
    // cannot be written (unknown kind, channel outside 0..15) is reported and left out, its
    // time kept. A chunk that would not fit the capacity reports MDTK 0x0D00001A and fails,
    // leaving the track as it was.
    [[nodiscard]] Status Serialize(std::string_view tag = "MTrk");
    // The same chunk appended to out, leaving the track in the Events form.
    [[nodiscard]] Status SerializeTo(std::vector<uint8_t>& out, std::string_view tag = "MTrk");

    // Absolute time of every event.
    [[nodiscard]] std::vector<int64_t> AbsoluteTimes() const;

private:
    bool RequireForm(TrackForm wanted) const;
    template <class Predicate>
    void SwapToGroupFront(Predicate qualifies);

    EventList events_;
    TrackForm form_ = TrackForm::New;
    int32_t room_;
    mutable CWarningsShown warnings_;
};

// Deltas are int32; time differences past that are cut to the largest delta.
[[nodiscard]] int32_t DeltaOf(int64_t ticks);

}  // namespace tonkura
