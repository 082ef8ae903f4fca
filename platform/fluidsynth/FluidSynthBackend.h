#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "common/Status.h"
#include "player/CFrameClock.h"
#include "player/CTimedMessageQueue.h"
#include "player/IMidiOut.h"
#include "player/PlaySong.h"

namespace tonkura {

// The system's General MIDI soundfont.
inline constexpr const char* kDefaultSoundfont = "/usr/share/sounds/sf2/default-GM.sf2";
inline constexpr const char* kSynthOutputName = "FluidSynth";

// When the synth reads the soundfont's samples: all at start, or an instrument's samples when
// it is first wanted (resident memory with the 148 MB General MIDI soundfont drops from about
// 190 MB to about 50 MB before any instrument is wanted). Read when a channel selects it, a
// new instrument's first note would come 40 to 200 ms late with that soundfont, so the
// stream reads them beforehand on a worker of its own (see CSynthStream). Offline rendering
// reads all at start.
enum class SampleLoading { AtStart, OnDemand };
inline constexpr SampleLoading kDefaultSampleLoading = SampleLoading::OnDemand;

// The embedded synth as the default MIDI output, sounding through its own audio driver.
// Listed while its soundfont is there; each Open tries the audio device again (a device
// plugged in later works), and the device before the soundfont, so failing is quick.
class CFluidSynthProvider final : public IMidiOutProvider {
public:
    explicit CFluidSynthProvider(std::string soundfont = kDefaultSoundfont) : soundfont_(std::move(soundfont)) {}
    [[nodiscard]] std::vector<std::string> OutputNames() override;
    [[nodiscard]] std::unique_ptr<IMidiOut> Open(const std::string& name) override;
    // Answers once the audio device opened, before the soundfont loads.
    [[nodiscard]] std::unique_ptr<IMidiOut> OpenEarlyAnswer(const std::string& name,
                                                           const std::function<void()>& deviceAnswered) override;

private:
    std::string soundfont_;
    // No sound device to play on: the synth is no longer offered, so a machine without one
    // is told once.
    std::atomic<bool> noAudioDevice_{false};
};

struct SynthParts;
class CInstrumentLoader;

// The embedded synth as a stream of periods pulled by the audio driver. Each message is
// applied at the frame that stands for its time (see CFrameClock), so the driver's period
// does not shift it; a message without a time (a key's sound) goes into the next period.
// Messages reach the driver's thread through a lock-free queue, so that thread neither
// waits for a sender nor allocates. A driver that cannot call back gets the synth itself:
// messages then sound at its next period.
//
// With samples read on demand, a worker of the stream reads an instrument's samples when a
// program change for it is sent (or PrepareInstruments asks for it) and keeps the last
// instruments wanted in memory, resets or not. Program changes wait in the queue until
// the worker is done, and the driver's thread renders silence rather than wait while it
// reads: no period stalls on the disk.
class CSynthStream final : public IMidiOut {
public:
    // Nothing when the soundfont cannot be loaded. No sound until StartDriver.
    [[nodiscard]] static std::unique_ptr<CSynthStream> Create(const std::string& soundfont, double sampleRate,
                                                              SampleLoading loading = kDefaultSampleLoading);
    ~CSynthStream() override;
    CSynthStream(const CSynthStream&) = delete;
    CSynthStream& operator=(const CSynthStream&) = delete;

    // Starts sound through the system's audio driver; false when none can be opened.
    bool StartDriver();
    // Loads the soundfont into a stream opened without one; the driver renders silence
    // until then.
    bool LoadSoundfont(const std::string& soundfont);
    // One period: renders `length` frames into the zeroed buffers, the synth's interface.
    // The driver's thread calls it; `now` is when it is called.
    int Render(MidiTime now, int length, int effectCount, float* effects[], int outCount, float* out[]);

    [[nodiscard]] bool IsOpen() const override;
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override;
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override;
    bool Reset() override;
    bool PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) override;
    bool Close() override;
    [[nodiscard]] std::string Name() const override { return kSynthOutputName; }

    // How late notes reached the stream since the last call: a note is late by how long
    // after its time the frame where it starts stands for, plus how long the rendering of
    // its period ran past the period's own length. The worst of the first notes after each
    // program change, and of all notes with a time.
    struct NoteLateness {
        std::chrono::nanoseconds firstNote{0};
        std::chrono::nanoseconds anyNote{0};
    };
    [[nodiscard]] NoteLateness TakeNoteLateness();

private:
    friend class CFluidSynthProvider;
    explicit CSynthStream(std::unique_ptr<SynthParts> parts);
    static int RenderCallback(void* data, int length, int effectCount, float* effects[], int outCount, float* out[]);
    void StartLoader();
    void NoteApplied(std::span<const uint8_t> bytes, MidiTime when, std::optional<std::chrono::nanoseconds>& firstNote,
                     std::optional<std::chrono::nanoseconds>& anyNote);

    mutable std::mutex mutex_;  // parts_, loader_ and the synth in direct mode; never the driver's thread
    std::unique_ptr<SynthParts> parts_;
    SynthParts* driverParts_ = nullptr;  // for the driver's thread: they outlive the driver
    std::atomic<bool> direct_{false};
    std::atomic<bool> loaded_{false};
    std::optional<CFrameClock> clock_;  // the driver's thread only
    double sampleRate_ = 44100;
    std::unique_ptr<CTimedMessageQueue> queue_;
    // Held while samples are read or let go; the driver's thread only tries it.
    std::mutex samplesMutex_;
    std::shared_ptr<CInstrumentLoader> loader_;
    std::atomic<CInstrumentLoader*> driverLoader_{nullptr};  // for the driver's thread
    std::array<bool, 16> awaitingFirstNote_{};              // the driver's thread only
    std::atomic<int64_t> worstFirstNoteNs_{0};
    std::atomic<int64_t> worstNoteNs_{0};
};

// Interleaved stereo 16-bit PCM of a whole song, every event applied at its exact sample.
struct RenderedAudio {
    std::vector<int16_t> samples;
    uint32_t sampleRate = 44100;
    uint16_t channels = 2;
};

// Renders the song offline, faster than real time, with tailSeconds of release after the
// last event. A soundfont that cannot be loaded reports MDCT 0x07000001 and fails.
[[nodiscard]] Result<RenderedAudio> RenderOffline(const PlaySong& song, const std::string& soundfont,
                                                  uint32_t sampleRate = 44100, double tailSeconds = 1.0);

// A synth kept loaded to render song after song offline (reading a large soundfont takes
// longer than rendering a song at a low rate).
class COfflineSynth {
public:
    // Nothing when the soundfont cannot be loaded.
    [[nodiscard]] static std::unique_ptr<COfflineSynth> Create(const std::string& soundfont, uint32_t sampleRate);
    ~COfflineSynth();
    COfflineSynth(const COfflineSynth&) = delete;
    COfflineSynth& operator=(const COfflineSynth&) = delete;
    [[nodiscard]] RenderedAudio Render(const PlaySong& song, double tailSeconds);

private:
    COfflineSynth(std::unique_ptr<SynthParts> parts, uint32_t sampleRate);
    std::unique_ptr<SynthParts> parts_;
    uint32_t sampleRate_;
};

// Starts a synth with the soundfont and stops it again; true when it could (for timing).
[[nodiscard]] bool StartSynthOnce(const std::string& soundfont, SampleLoading loading = kDefaultSampleLoading);

}  // namespace tonkura
