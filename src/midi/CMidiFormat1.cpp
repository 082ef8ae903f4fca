/*
 * Keeps a song as several tracks and converts it from and to files and the single-track
 * CMidiFormat0. Reading parses the header, collects the track chunks, turns them into notes and
 * adds a master volume message where the tracks carry none. One constructor splits a single-track
 * song by channel and MergeInto joins tracks again; both rebuild the deltas from running tick
 * counts. state_ says which form the tracks are in, and the conversions, merging and Serialize
 * check it before they touch anything.
 */
#include "midi/CMidiFormat1.h"

#include <algorithm>
#include <array>

#include "common/Files.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"
#include "midi/MidiFileWriter.h"

namespace tonkura {
namespace {

// The 07 counts the seven bytes after it. ClassifySysEx takes its value from index 7, so the added
// volume is 127.
constexpr std::array<uint8_t, 9> kMasterVolumeMessage = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7};

CMidiEvent EndOfTrack(int32_t delta) {
    CMidiEvent event(delta);
    event.kind = EventKind::Meta;
    event.subKind = kMetaEndOfTrack;
    return event;
}

}  // namespace

CMidiFormat1::CMidiFormat1(int32_t capacity) : CMidiData(capacity) {}

CMidiFormat1::CMidiFormat1(std::span<const CMidiTrack> tracks, int32_t division, int32_t capacity)
    : CMidiFormat1(capacity) {
    division_ = division;
    const size_t count = std::min(tracks.size(), static_cast<size_t>(kMaxSongTracks));
    tracks_.reserve(count);
    for (size_t i = 0; i < count; ++i) tracks_.emplace_back(tracks[i], TrackCapacity());
}

CMidiFormat1::CMidiFormat1(const CMidiFormat0& source, int32_t capacity) : CMidiFormat1(capacity) {
    if (source.state() != SongState::Notes) {
        ReportFormat1(kM1dtWrongState);
        return;
    }
    division_ = source.division();
    for (int32_t i = 0; i < kSplitTracks; ++i) {
        tracks_.emplace_back(TrackCapacity());
        tracks_.back().SetForm(TrackForm::Notes);
    }
    // Ticks since the last event written to each track. With deltas 10, 20 and 30 for channels 0,
    // 1 and 0, channel 0 gets deltas 10 and 50 and channel 1 gets 30, so the absolute times 10, 30
    // and 60 are kept.
    std::array<int64_t, kSplitTracks> pending = {};
    for (const CMidiEvent& event : source.track().Events()) {
        for (int64_t& ticks : pending) ticks += event.delta;
        if (event.IsEndOfTrack()) {
            // The single end-of-track closes every split track at the same absolute time; a track
            // that already ends with one gets no second.
            for (size_t t = 0; t < tracks_.size(); ++t) {
                CMidiTrack& track = tracks_[t];
                if (track.empty() || !track.Last().IsEndOfTrack()) track.Append(EndOfTrack(DeltaOf(pending[t])));
                pending[t] = 0;
            }
            continue;
        }
        // The channel is tested first, so a meta or system-exclusive event that has one follows
        // its channel. Other metas go to track 0, and what remains, such as system exclusive
        // without a channel, shares track 1 with channel 0.
        size_t destination = 1;
        if (event.HasChannel()) {
            destination = static_cast<size_t>(event.channel) + 1;
        } else if (event.Is(EventKind::Meta)) {
            destination = 0;
        }
        CMidiEvent copy(event);
        copy.delta = DeltaOf(pending[destination]);
        pending[destination] = 0;
        tracks_[destination].Append(std::move(copy));
    }
    state_ = SongState::Notes;
}

// Each failure leaves tracks_ empty and state_ at Bytes. If the file was read but could not be
// parsed, data_ still holds its bytes.
Status CMidiFormat1::ReadFromFile(const std::string& path) {
    tracks_.clear();
    data_.clear();
    state_ = SongState::Bytes;
    Result<FileBytes> file = ReadFileUpTo(path, static_cast<size_t>(capacity_));
    if (!file) return file.status();
    if (file.value().Truncated()) return Status::Failed(Format1Report(kM1dtDataTooLarge));
    data_ = std::move(file.value().bytes);
    const std::optional<MidiFileHeader> header = ParseMidiHeader(data_);
    if (!header) return Status::Failed(Format1Report(kM1dtNotMidiFile));
    if (header->format == 0 && header->trackCount == 1) {
        // A format-0 file is read as one track and split by channel.
        CMidiFormat0 song(capacity_);
        Status read = song.ReadFromBytes(data_);
        if (!read) return read;
        *this = CMidiFormat1(song, capacity_);
        EnsureMasterVolume(false);
        return Status::Ok();
    }
    if (header->format != 1) return Status::Failed(Format1Report(header->format == 2 ? kM1dtFormat2 : kM1dtNotFormat1));
    Status read = ReadFormat1(data_, *header);
    if (!read) return read;
    EnsureMasterVolume(false);
    return Status::Ok();
}

// Unlike ReadFromFile, this takes format 1 only. CMidiFormat0 hands its format-1 files to this
// method, and ReadFromFile hands format-0 files to CMidiFormat0, so neither class passes a file
// back to the other.
Status CMidiFormat1::ReadFromBytes(std::span<const uint8_t> bytes, bool warnMasterVolume) {
    tracks_.clear();
    state_ = SongState::Bytes;
    if (bytes.size() > static_cast<size_t>(capacity_)) {
        data_.clear();
        return Status::Failed(Format1Report(kM1dtDataTooLarge));
    }
    data_.assign(bytes.begin(), bytes.end());
    const std::optional<MidiFileHeader> header = ParseMidiHeader(data_);
    if (!header) return Status::Failed(Format1Report(kM1dtNotMidiFile));
    if (header->format != 1) return Status::Failed(Format1Report(header->format == 2 ? kM1dtFormat2 : kM1dtNotFormat1));
    Status read = ReadFormat1(data_, *header);
    if (!read) return read;
    EnsureMasterVolume(warnMasterVolume);
    return Status::Ok();
}

Status CMidiFormat1::ReadFormat1(std::span<const uint8_t> bytes, const MidiFileHeader& header) {
    if (!IsTicksDivision(header.division)) return Status::Failed(Format1Report(kM1dtBadDivision));
    int32_t announced = header.trackCount;
    if (announced > kMaxFileTracks) {
        ReportFormat1(kM1dtTrackCount);
        announced = 32;  // what the program has always read of such files
    }
    division_ = header.division;
    std::vector<CMidiTrack> read;
    read.reserve(static_cast<size_t>(announced));
    size_t position = header.chunksAt;
    while (static_cast<int32_t>(read.size()) < announced) {
        const size_t before = read.size();
        position = ReadTrackChunks(bytes, position, static_cast<int32_t>(before) + 1, TrackCapacity(), read);
        // A pass that adds no track must end the loop, or a file with fewer chunks than announced
        // would never finish. If 5 are announced and 3 are found, the song keeps those 3.
        if (read.size() == before) {
            ReportFormat1(kM1dtMissingTracks);
            break;
        }
    }
    tracks_ = std::move(read);
    state_ = SongState::Events;
    ToNotes();
    return Status::Ok();
}

void CMidiFormat1::ToEvents() {
    if (state_ != SongState::Notes) {
        ReportFormat1(kM1dtWrongState);
        return;
    }
    for (CMidiTrack& track : tracks_) track.ToEvents();
    state_ = SongState::Events;
}

void CMidiFormat1::ToNotes() {
    if (state_ != SongState::Events) {
        ReportFormat1(kM1dtWrongState);
        return;
    }
    for (CMidiTrack& track : tracks_) track.ToNotes();
    state_ = SongState::Notes;
}

bool CMidiFormat1::CheckAllNotes() {
    bool repaired = false;
    // CheckNotes stands on the left of || so that it runs for each track, even after an earlier
    // one was repaired.
    for (CMidiTrack& track : tracks_) repaired = track.CheckNotes() || repaired;
    return repaired;
}

bool CMidiFormat1::RemoveMetaInTracks(uint32_t type, bool all) {
    if (state_ != SongState::Notes) {
        ReportFormat1(kM1dtWrongState);
        return false;
    }
    for (CMidiTrack& track : tracks_) {
        // The first track whose RemoveMeta returns true ends the search; the tracks after it are
        // not visited.
        if (track.RemoveMeta(type, all)) return true;
    }
    return false;
}

void CMidiFormat1::GmOnFirstInSong() {
    for (CMidiTrack& track : tracks_) {
        // all_of is true for an empty range, so an empty track counts as meta-only and is passed
        // over. A track with exactly one event does not, even when that event is a meta.
        const bool metaOnly =
            track.count() != 1 && std::all_of(track.Events().begin(), track.Events().end(),
                                              [](const CMidiEvent& e) { return e.Is(EventKind::Meta); });
        if (!metaOnly) {
            track.GmOnFirst();
            return;
        }
    }
}

// Replaces the division and the track of the target but not its state, which the caller has to set
// to Notes.
void CMidiFormat1::MergeInto(CMidiFormat0& target) const {
    if (state_ != SongState::Notes) {
        ReportFormat1(kM1dtWrongState);
        return;
    }
    if (tracks_.empty()) {
        ReportTrack(kMdtkMergeNoTracks);
        return;
    }
    target.SetDivision(division_);
    CMidiTrack& merged = target.track();
    merged.Clear();
    size_t total = 0;
    for (const CMidiTrack& track : tracks_) total += static_cast<size_t>(track.count());
    merged.Reserve(total + 1);

    // Per track: the next event and the ticks still to wait for it.
    const size_t trackTotal = tracks_.size();
    std::vector<size_t> next(trackTotal, 0);
    std::vector<int64_t> wait(trackTotal, 0);
    for (size_t t = 0; t < trackTotal; ++t) {
        if (!tracks_[t].empty()) wait[t] = tracks_[t][0].delta;
    }
    int64_t carry = 0;  // time of end-of-tracks left out
    bool lastWasEnd = false;
    bool full = false;
    // Time of events that are not written is kept in carry and added to the next one that is: an
    // end-of-track left out at delta 100, followed by an event at delta 20, gives a delta of 120.
    // A full track is reported once, and its remaining events are dropped.
    auto emit = [&](const CMidiEvent& event, int64_t delta) {
        if (event.IsEndOfTrack()) {
            carry += delta;
            lastWasEnd = true;
            return;
        }
        lastWasEnd = false;
        if (merged.Full()) {
            if (!full) ReportTrack(kMdtkTooMuchData);
            full = true;
            carry += delta;
            return;
        }
        CMidiEvent copy(event);
        copy.delta = DeltaOf(carry + delta);
        carry = 0;
        merged.Append(std::move(copy));
    };
    auto advance = [&](size_t t) {
        ++next[t];
        if (next[t] < static_cast<size_t>(tracks_[t].count())) wait[t] = tracks_[t][static_cast<int32_t>(next[t])].delta;
    };
    for (;;) {
        // Each round moves on to the nearest waiting event. With waits 10 and 30, the first
        // track's event is written with delta 10 and the second track still waits 20. On a tie the
        // lower track goes first and the others follow with delta 0, one event per track and
        // round.
        int64_t smallest = INT64_MAX;
        size_t open = 0;
        for (size_t t = 0; t < trackTotal; ++t) {
            if (next[t] < static_cast<size_t>(tracks_[t].count())) {
                ++open;
                smallest = std::min(smallest, wait[t]);
            }
        }
        if (open == 0) break;
        bool first = true;
        for (size_t t = 0; t < trackTotal; ++t) {
            if (next[t] >= static_cast<size_t>(tracks_[t].count())) continue;
            if (wait[t] == smallest) {
                emit(tracks_[t][static_cast<int32_t>(next[t])], first ? smallest : 0);
                first = false;
                advance(t);
            } else {
                wait[t] -= smallest;
            }
        }
    }
    // One end-of-track, last: where the last one stood when the song ended with one.
    CMidiEvent end = EndOfTrack(DeltaOf(lastWasEnd ? carry : 0));
    // A full track gives up its last event so that the merged song still closes with an
    // end-of-track.
    if (merged.Full()) merged.Last() = std::move(end);
    else merged.Append(std::move(end));
}

void CMidiFormat1::EnsureMasterVolume(bool warn) {
    bool found = false;
    for (const CMidiTrack& track : tracks_) {
        if (track.MasterVolume() < 0) continue;
        if (found) {
            ReportFormat1(kM1dtSeveralMasterVolumes);
            break;
        }
        found = true;
    }
    if (found || tracks_.empty()) return;
    if (warn) ReportFormat1(kM1dtMasterVolumeAdded);
    // The first track with a channel is preferred; the front track serves only when none has one.
    CMidiTrack* target = &tracks_.front();
    for (CMidiTrack& track : tracks_) {
        if (track.FirstChannel() != kNoChannel) {
            target = &track;
            break;
        }
    }
    CMidiEvent volume;
    volume.kind = EventKind::SysEx;
    // The bytes must be in place before ClassifySysExEvent, which derives subKind
    // kSysExMasterVolume and value 127 from them.
    volume.SetData(kMasterVolumeMessage.data(), kMasterVolumeMessage.size());
    ClassifySysExEvent(volume);
    // Placed in front at tick 0: the old first event keeps its time.
    target->InsertAt(0, std::move(volume), InsertMode::Before);
}

Status CMidiFormat1::Serialize() {
    if (state_ != SongState::Events) return Status::Failed(Format1Report(kM1dtWrongState));
    // Tracks are written to a local buffer, and tracks_ is cleared only once all of them fit, so a
    // failure leaves the song in the Events state.
    std::vector<uint8_t> bytes;
    AppendMidiHeader(bytes, 1, trackCount(), division_);
    for (CMidiTrack& track : tracks_) {
        Status written = track.SerializeTo(bytes);
        if (!written) return written;
        if (bytes.size() > static_cast<size_t>(capacity_)) return Status::Failed(Format1Report(kM1dtDataTooLarge));
    }
    data_ = std::move(bytes);
    tracks_.clear();
    state_ = SongState::Bytes;
    return Status::Ok();
}

Status CMidiFormat1::Save(const std::string& path) {
    switch (state_) {
        case SongState::Bytes: return SaveFile(path);
        case SongState::Events: {
            Status serialized = Serialize();
            if (!serialized) return serialized;
            Status saved = SaveFile(path);
            // Serialize has emptied tracks_, so they are read back from the bytes just made. This
            // happens even when SaveFile failed, and its status is returned afterwards.
            const std::optional<MidiFileHeader> header = ParseMidiHeader(data_);
            if (header) {
                std::vector<CMidiTrack> read;
                ReadTrackChunks(data_, header->chunksAt, header->trackCount, TrackCapacity(), read);
                tracks_ = std::move(read);
                state_ = SongState::Events;
            }
            return saved;
        }
        case SongState::Notes: {
            ToEvents();
            Status saved = Save(path);
            // The inner Save returns in the Events state when serializing failed or the tracks
            // were read back. In the Bytes state ToNotes would only report an error.
            if (state_ == SongState::Events) ToNotes();
            return saved;
        }
    }
    return Status::Failed(Format1Report(kM1dtWrongState));
}

}  // namespace tonkura
