/*
 * Plays short notes in answer to editing, with each guide note's end left to a one-shot timer.
 * Sends go through WithOutput, which holds the mutex and drops them when no output is open, so
 * timer callbacks and callers can share out_. Cells and chords are broken down into calls of
 * PlayGuideNote.
 */
#include "speech/CGuideSounds.h"

#include <algorithm>
#include <array>

namespace tonkura {

CGuideSounds::CGuideSounds(ITimerQueue& timers, Speaker speak, Clock now)
    : timers_(timers), speak_(std::move(speak)), now_(now ? std::move(now) : Clock([] { return MidiTime::clock::now(); })) {}

CGuideSounds::~CGuideSounds() { CloseOutput(); }

void CGuideSounds::OpenOutput(std::unique_ptr<CMidiOut> out) {
    std::lock_guard lock(mutex_);
    out_ = std::move(out);
}

void CGuideSounds::CloseOutput() {
    // A note-off still pending must not reach an output that is gone.
    timers_.CancelAll();
    std::unique_ptr<CMidiOut> closing;
    {
        std::lock_guard lock(mutex_);
        closing = std::move(out_);
    }
    // Closed after the mutex is released, so others see the output as absent at once and do not
    // wait for Close.
    if (closing) closing->Close();
}

bool CGuideSounds::IsOpen() const {
    std::lock_guard lock(mutex_);
    return out_ != nullptr;
}

// send runs with the mutex held, so it must not call a method here that locks it again, such as
// IsOpen.
void CGuideSounds::WithOutput(const std::function<void(CMidiOut&)>& send) {
    std::lock_guard lock(mutex_);
    if (out_) send(*out_);
}

void CGuideSounds::PlayGuideNote(int note, int velocity, int channel, int durationInMs, MidiTime when) {
    WithOutput([&](CMidiOut& out) { out.NoteOn(note, velocity, channel, when); });
    auto length = std::chrono::milliseconds(durationInMs);
    if (when != MidiTime{}) {
        // The note-off follows the note's own start, which may still lie ahead.
        length += std::max(std::chrono::ceil<std::chrono::milliseconds>(when - now_()), std::chrono::milliseconds(0));
    }
    const auto started = timers_.StartOneShot(length, [this, note, channel] {
        WithOutput([&](CMidiOut& out) { out.NoteOff(note, channel); });
    });
    if (!started && speak_) speak_("エラーが発生しました。");
}

void CGuideSounds::AuditionCell(int32_t value, int eighth, int cell, double lengthInEighths,
                                int32_t previousSounding) {
    const auto playRest = [this] { PlayGuideNote(settings_.restSound, 127, 9, 10); };
    if (value >= 0) {
        // A note sounds 100 ms for each eighth of its length: 1.5 eighths give 150 ms.
        PlayGuideNote(value, 127, 1, static_cast<int>(lengthInEighths * 100.0));
    } else if (value == -2) {
        if (previousSounding >= 0) {
            PlayGuideNote(previousSounding, 32, 1, 30);
        } else if (previousSounding == -1) {
            playRest();
        }
    } else if (value == -1) {
        playRest();
    }
    // Clicks only on the first cell of a beat, that is of an even eighth; eighths 0, 4, 8 click
    // louder than 2, 6, 10.
    if (eighth % 2 == 0 && cell == 0) {
        PlayGuideNote(settings_.beatSound, eighth % 4 == 0 ? 95 : 48, 9, 10);
    }
}

void CGuideSounds::PlayChord(uint32_t packedTones, bool soft) {
    std::array<int, 4> notes{};
    for (size_t i = 0; i < 4; ++i) {
        // The root is in the top byte and is placed an octave below the rest: 0x000407FF gives 48,
        // 64, 67 and one tone left out.
        const auto tone = static_cast<int>((packedTones >> (24 - 8 * i)) & 0xFF);
        if (tone == 255 || tone > 11) {
            notes[i] = 1000;  // none: sorted last and not played
        } else {
            notes[i] = (i == 0 ? 48 : 60) + tone;
        }
    }
    std::sort(notes.begin(), notes.end());
    // One start time serves the whole chord, so the gaps stay even: with a delay of 100 ms the
    // third tone is stamped 200 ms after it.
    const MidiTime start = now_();
    const auto delay = std::chrono::milliseconds(std::max(settings_.chordDelayInMs, 0));
    int played = 0;
    for (int note : notes) {
        if (note >= 1000) continue;
        if (soft) {
            PlayGuideNote(note, 32, 3, 500);
        } else {
            // The first tone answers the key at once; the output sounds the others at their times.
            PlayGuideNote(note, 127, 3, 500, played == 0 || delay.count() == 0 ? MidiTime{} : start + played * delay);
        }
        ++played;
    }
}

void CGuideSounds::AuditionInstrument(int program, int channel) {
    if (!IsOpen()) return;
    // The output may have been closed since the check above; WithOutput then sends nothing.
    WithOutput([&](CMidiOut& out) {
        out.ProgramChange(program, channel);
        out.NoteOn(60, 127, channel);
        // Ended by the output at its time, so the caller does not wait.
        out.NoteOff(60, channel, now_() + std::chrono::milliseconds(50));
    });
}

void CGuideSounds::Beep(double frequency, int lengthInMs) {
    if (audio_ == nullptr) return;
    audio_->Write(SineTone(audio_->Format(), frequency, lengthInMs));
}

}  // namespace tonkura
