#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "player/CMidiOut.h"
#include "speech/IAudioOut.h"
#include "speech/ITimerQueue.h"

namespace tonkura {

// Percussion notes and delay the guide sounds use (the user's settings).
struct GuideSoundSettings {
    int restSound = 37;
    int beatSound = 35;
    int chordDelayInMs = 100;
};

// The short sounds that answer the editing commands: a note-on now (or at its time stamp,
// which the output keeps) and its note-off from a timer, so the window thread never waits
// for a note. The output may be absent (while a song plays); notes are then not sent, and
// nothing is reported.
class CGuideSounds {
public:
    using Speaker = std::function<void(std::string_view)>;
    using Clock = std::function<MidiTime()>;

    // speak says a sentence (timer failures); now tells the time the tones of a chord are
    // stamped from (the steady clock; a fixed one in tests).
    explicit CGuideSounds(ITimerQueue& timers, Speaker speak = {}, Clock now = {});
    ~CGuideSounds();
    CGuideSounds(const CGuideSounds&) = delete;
    CGuideSounds& operator=(const CGuideSounds&) = delete;

    void SetSettings(const GuideSoundSettings& settings) { settings_ = settings; }
    [[nodiscard]] const GuideSoundSettings& Settings() const { return settings_; }

    // Takes the guide-sound output (the caller sends the program changes afterwards).
    void OpenOutput(std::unique_ptr<CMidiOut> out);
    // Cancels pending note-offs first, then resets and closes the output.
    void CloseOutput();
    [[nodiscard]] bool IsOpen() const;
    // Sends to the output when it is open.
    void WithOutput(const std::function<void(CMidiOut&)>& send);

    // The note sounds at `when` (at once by default) and ends durationInMs after it.
    void PlayGuideNote(int note, int velocity, int channel, int durationInMs, MidiTime when = {});
    // The note or rest of a cell plus the beat click. lengthInEighths and previousSounding
    // are the song's answers for that cell (length of a note; for a continuation, the note
    // or rest it continues).
    void AuditionCell(int32_t value, int eighth, int cell, double lengthInEighths, int32_t previousSounding);
    // The chord's tones packed one byte each, root highest, 255 for none, lowest first. A
    // soft chord sounds together; otherwise the tones follow each other by the chord delay,
    // stamped with their times, the first at once.
    void PlayChord(uint32_t packedTones, bool soft);
    void AuditionInstrument(int program, int channel);

    // A navigation beep: a sine tone on the audio output.
    void SetAudioOut(IAudioOut* audio) { audio_ = audio; }
    void Beep(double frequency, int lengthInMs);

private:
    ITimerQueue& timers_;
    Speaker speak_;
    Clock now_;
    GuideSoundSettings settings_;
    mutable std::mutex mutex_;
    std::unique_ptr<CMidiOut> out_;
    IAudioOut* audio_ = nullptr;
};

}  // namespace tonkura
