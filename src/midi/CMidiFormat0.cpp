/*
 * Holds a song as one track and carries it between file bytes, events and notes. Both readers
 * empty the song, fill data_ and let ReadLoadedBytes parse it: a format-1 file is read by
 * CMidiFormat1 and merged back, a format-0 file becomes the track directly, and either way a
 * successful read ends in the Notes state. Writing goes the other way, through ToEvents and then
 * Serialize. state_ gates these steps, so it must change together with the form of track_.
 */
#include "midi/CMidiFormat0.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"
#include "midi/MidiFileWriter.h"

namespace tonkura {

CMidiFormat0::CMidiFormat0(int32_t capacity) : CMidiData(capacity), track_(capacity) {
    track_.SetForm(TrackForm::Notes);
}

// data_ and the timeSignature_ override are left alone.
void CMidiFormat0::MakeEmpty() {
    track_ = CMidiTrack(capacity_);
    track_.SetForm(TrackForm::Notes);
    state_ = SongState::Notes;
    division_ = kNewSongDivision;
}

Status CMidiFormat0::ReadFromFile(const std::string& path) {
    MakeEmpty();
    Status loaded = LoadFile(path);
    if (!loaded) return loaded;
    return ReadLoadedBytes();
}

Status CMidiFormat0::ReadFromBytes(std::span<const uint8_t> bytes) {
    MakeEmpty();
    Status stored = SetData(bytes);
    if (!stored) return stored;
    return ReadLoadedBytes();
}

Status CMidiFormat0::ReadLoadedBytes() {
    state_ = SongState::Bytes;
    const std::optional<MidiFileHeader> header = ParseMidiHeader(data_);
    // The format-0 check is quiet; what is reported is why the file is not format 1 either,
    // and a file is tried as format 1 only when it is one.
    if (!header) {
        MakeEmpty();
        return Status::Failed(Format1Report(kM1dtNotMidiFile));
    }
    if (header->format == 1) {
        CMidiFormat1 song(capacity_);
        Status read = song.ReadFromBytes(data_, false);
        if (!read) {
            MakeEmpty();
            return read;
        }
        song.EnsureMasterVolume(false);
        song.MergeInto(*this);
        // MergeInto fills the division and the track but leaves the state to its caller.
        state_ = SongState::Notes;
        return Status::Ok();
    }
    if (header->format != 0 || header->trackCount != 1) {
        MakeEmpty();
        return Status::Failed(Format1Report(header->format == 2 ? kM1dtFormat2 : kM1dtNotFormat1));
    }
    if (!IsTicksDivision(header->division)) {
        MakeEmpty();
        return Status::Failed(Format0Report(kM0dtBadDivision));
    }
    division_ = header->division;
    std::vector<CMidiTrack> tracks;
    ReadTrackChunks(data_, header->chunksAt, 1, capacity_, tracks);
    if (tracks.empty()) {
        MakeEmpty();
        return Status::Failed(TrackReport(kMdtkInternal));
    }
    track_ = std::move(tracks.front());
    // ToNotes refuses to run in another state, so this has to come first.
    state_ = SongState::Events;
    ToNotes();
    return Status::Ok();
}

void CMidiFormat0::ToNotes() {
    if (state_ != SongState::Events) {
        ReportFormat0(kM0dtWrongState);
        return;
    }
    track_.ToNotes();
    state_ = SongState::Notes;
}

void CMidiFormat0::ToEvents() {
    if (state_ != SongState::Notes) {
        ReportFormat0(kM0dtWrongState);
        return;
    }
    track_.ToEvents();
    state_ = SongState::Events;
}

Status CMidiFormat0::Serialize() {
    if (state_ != SongState::Events) return Status::Failed(Format0Report(kM0dtWrongState));
    track_.ControlsFirst();
    track_.SysExFirst();
    track_.NoteOffsFirst();
    // Built apart from data_, so that a failed write or an oversized result returns with the
    // buffer and state_ unchanged.
    std::vector<uint8_t> bytes;
    AppendMidiHeader(bytes, 0, 1, division_);
    Status written = track_.SerializeTo(bytes);
    if (!written) return written;
    if (bytes.size() > static_cast<size_t>(capacity_)) return Status::Failed(Format0Report(kM0dtWrongState));
    data_ = std::move(bytes);
    track_.Clear();
    track_.SetForm(TrackForm::Bytes);
    state_ = SongState::Bytes;
    return Status::Ok();
}

bool CMidiFormat0::ChangeDivision(int32_t newDivision, bool dropZero) {
    // Rescale needs the old division, so division_ is replaced only afterwards.
    const bool zeroLength = track_.Rescale(division_, newDivision, dropZero);
    division_ = newDivision;
    return zeroLength;
}

int32_t CMidiFormat0::MeasureTicks() const {
    int32_t code = timeSignature_;
    if (code == 0) code = track_.FindTimeSignature().value_or(0);
    const int32_t denominator = code & 0xFF;
    const int32_t numerator = (code >> 8) & 0xFF;
    if (code == 0 || division_ == 0 || denominator == 0) return 384;
    // The 4.0 keeps the division fractional: 6/8 at 960 gives 4.0 / 8 * 6 * 960 = 2880, where an
    // integer 4 / 8 would be 0.
    return static_cast<int32_t>(std::trunc(4.0 / denominator * numerator * division_));
}

int64_t CMidiFormat0::SkipLeadingRests() {
    if (state_ != SongState::Events && state_ != SongState::Notes) {
        ReportFormat0(kM0dtWrongState);
        return 0;
    }
    if (track_.empty()) return 0;
    const EventKind note = state_ == SongState::Events ? EventKind::NoteOn : EventKind::Note;
    const std::vector<int64_t> times = track_.AbsoluteTimes();
    // Without any note, the time of the last event counts as the start.
    int64_t first = times.back();
    for (int32_t i = 0; i < track_.count(); ++i) {
        if (track_[i].Is(note)) {
            first = times[static_cast<size_t>(i)];
            break;
        }
    }
    const int32_t measure = MeasureTicks();
    // A numerator of 0 makes the measure 0, which would be a division by zero below.
    if (measure <= 0) return 0;
    // A first note at 9000 with measures of 3840 has 2 whole measures before it, so 7680 ticks go
    // and the note lands at 1320.
    const int64_t removed = first / measure * measure;
    for (int32_t i = 0; i < track_.count(); ++i) {
        const int64_t time = times[static_cast<size_t>(i)];
        if (time <= removed) {
            track_[i].delta = 0;
        } else {
            // Only the first event after the cut needs a new delta; the later deltas are relative
            // to it and stay valid.
            track_[i].delta = DeltaOf(time - removed);
            break;
        }
    }
    return removed;
}

}  // namespace tonkura
