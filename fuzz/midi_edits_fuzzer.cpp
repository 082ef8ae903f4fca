// Random sequences of track edits; the track must stay consistent and writable.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "MidiFuzzSupport.h"
#include "common/Status.h"
#include "midi/CMidiFormat0.h"
#include "midi/MidiErrors.h"
#include "midi/TrackEdits.h"

namespace {

using namespace tonkura;

// A small track keeps each run quick; its room is 4,000 events.
constexpr int32_t kTrackCapacity = 12000;

// Input bytes become a series of steps that edit one shared CMidiTrack, each step drawing a
// channel, two numbers and then an operation. The track starts in the Notes form and can switch to
// Events and back, so later edits meet whatever form and contents earlier ones left. RequireSane
// checks the track after each step, and the last operation also ends it and serializes a copy.
CMidiEvent EndOfTrack(int32_t delta) {
    CMidiEvent event(delta);
    event.kind = EventKind::Meta;
    event.subKind = kMetaEndOfTrack;
    return event;
}

// A count equal to the room is valid, since a full track is a state the edits may reach.
void RequireSane(const CMidiTrack& track) {
    for (const CMidiEvent& event : track.Events()) fuzz::Require(event.delta >= 0);
    fuzz::Require(track.count() <= track.Room());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CQuietReportSink sink;
    FuzzedDataProvider input(data, size);
    CMidiTrack track(kTrackCapacity);
    track.SetForm(TrackForm::Notes);
    int steps = 0;
    // The counter is raised before the comparison, so at most 199 steps run. A step begun on the
    // last bytes still completes: exhausted draws return the low end of their range.
    while (input.remaining_bytes() > 0 && ++steps < 200) {
        const auto channel = input.ConsumeIntegralInRange<int32_t>(0, 15);
        const auto small = input.ConsumeIntegralInRange<int32_t>(0, 200);
        const auto value = input.ConsumeIntegralInRange<int32_t>(-20, 140);
        const bool notes = track.form() == TrackForm::Notes;
        switch (input.ConsumeIntegralInRange<int>(0, 33)) {
            case 0:
                for (int i = 0; i < 1 + small % 20; ++i) AppendNote(track, channel, small, value, 100, small + i);
                break;
            // The mask folds the signed draw into 0..127: -20 becomes 108 and 140 becomes 12.
            case 1: AppendControl(track, channel, value & 0x7F, small); break;
            case 2: AppendProgram(track, channel, value & 0x7F); break;
            case 3: AppendTempo(track, value * 5000); break;
            case 4: AppendTimeSignature(track, small % 13, value % 8); break;
            case 5: AppendKeySignature(track, small, value, value & 1); break;
            case 6: AppendXgText(track, small, input.ConsumeRandomLengthString(64)); break;
            case 7: AppendGsText(track, small, input.ConsumeRandomLengthString(64)); break;
            // The extra 1 allows insertion after the last event and keeps the divisor above zero
            // on an empty track.
            case 8: InsertMasterVolume(track, value, small % (track.count() + 1)); break;
            case 9: InsertMetaText(track, kMetaTrackName, input.ConsumeRandomLengthString(32)); break;
            case 10: {
                CMidiEvent bend(small);
                bend.kind = EventKind::PitchBend;
                bend.channel = channel;
                // Reaches from -2400 to 16800, beyond both ends of the 14-bit range 0..16383.
                bend.SetBend14(value * 120);
                track.Append(std::move(bend));
                break;
            }
            case 11: Transpose(track, value % 17 - 1, value - 60); break;
            case 12: ShiftVelocity(track, value - 60); break;
            case 13: RemapChannel(track, channel, value & 0x0F); break;
            case 14: {
                // Gives 24 to 960 in steps of 24; small = 45 makes 24 * 6 = 144, and the next line
                // offsets by 0 to 3 such divisions.
                const int32_t division = 24 * (1 + small % 40);
                Quantize(track, 4, 6, division, (value & 3) * division, 0);
                break;
            }
            case 15: FixOverlaps(track, (value & 1) != 0); break;
            case 16: Swing(track, small); break;
            case 17: TopNotesOnly(track, value % 2 == 0 ? kNoChannel : channel); break;
            case 18: Legato(track, small * 3); break;
            case 19: (void)BendRange(track); break;
            case 20: ClearBendRangeData(track); break;
            case 21: InsertBendRange(track, small % 25); break;
            case 22: ThinBends(track); break;
            case 23: BendsToNotes(track, value % 30 - 5); break;
            case 24: DelayedModulation(track, small); break;
            case 25: ExpressionSwell(track, small, value % 9); break;
            case 26: Glides(track, small, 1 + value % 12, value % 25); break;
            case 27:
                // Adding 1 keeps both arguments above zero, and the edit is tried only in the
                // Notes form.
                if (notes) track.Rescale(1 + small * 5, 1 + (value & 0x7F) * 8, (value & 1) != 0);
                break;
            case 28:
                if (notes) {
                    track.ToEvents();
                } else if (track.form() == TrackForm::Events) {
                    track.ToNotes();
                }
                break;
            // The time runs from -4001 to 27999, so an end-of-track event can land before other
            // events and later edits have to cope with it.
            case 29: track.InsertAtTime(value * small - 1, EndOfTrack(0), InsertMode::After); break;
            case 30:
                // The check must come first, as an empty track would make the remainder divide by
                // zero.
                if (!track.empty()) track.RemoveAt(small % track.count());
                break;
            case 31:
                track.SysExFirst();
                track.GmOnFirst();
                track.GroupFirst(EventKind::ControlChange, value % 3 == 0 ? -1 : value);
                break;
            case 32: track.CheckNotes(); break;
            default: {
                // Whatever the edits did, the track can be ended and written.
                if (track.form() == TrackForm::Events) track.ToNotes();
                if (track.empty() || !track.Last().IsEndOfTrack()) {
                    // The end marker needs a free place, so a full track gives up its last event.
                    if (track.Full()) track.RemoveAt(track.count() - 1);
                    track.Append(EndOfTrack(small));
                }
                // Working on a copy leaves the edited track in its own form for the next steps,
                // though the end marker stays in it.
                CMidiTrack copy(track);
                copy.ToEvents();
                RequireSane(copy);
                if (!copy.Full()) {
                    const Status written = copy.Serialize();
                    // Serializing may fail with this one code; a failure with another code aborts.
                    fuzz::Require(written || written.report().code == kMdtkAppendFailed);
                }
                break;
            }
        }
        RequireSane(track);
    }
    return 0;
}
