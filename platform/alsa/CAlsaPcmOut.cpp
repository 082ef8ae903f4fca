/*
 * Plays 16-bit samples on an ALSA device opened in non-blocking mode. OpenAlsaPcm sets a first
 * format, after which Write feeds the device piece by piece until the frames are taken, an error
 * stays or Drop is called from another thread. The lock is held for one device call at a time, and
 * a generation count tells a running Write that its samples are no longer wanted.
 */
#include <alsa/asoundlib.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "AlsaBackends.h"

namespace tonkura {
namespace {

class CAlsaPcmOut final : public IAudioOut {
public:
    CAlsaPcmOut(snd_pcm_t* pcm, std::string device) : pcm_(pcm), device_(std::move(device)) {}
    ~CAlsaPcmOut() override {
        // Cuts off what is still queued instead of waiting for it to play.
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }

    [[nodiscard]] bool IsOpen() const override { return true; }

    bool SetFormat(const AudioFormat& format) override {
        std::lock_guard lock(mutex_);
        snd_pcm_drop(pcm_);
        // The last two arguments allow ALSA to resample and ask for about 60 ms of latency.
        const int result = snd_pcm_set_params(pcm_, format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16,
                                              SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.sampleRate, 1,
                                              60000);
        if (result < 0) return false;
        format_ = format;
        return true;
    }

    [[nodiscard]] AudioFormat Format() const override {
        std::lock_guard lock(mutex_);
        return format_;
    }

    void Write(std::span<const int16_t> samples) override {
        const uint64_t mine = generation_.load();
        std::vector<uint8_t> narrow;
        const void* data = samples.data();
        AudioFormat format = Format();
        if (format.bitsPerSample == 8) {
            narrow.resize(samples.size());
            // Signed 16 bits become unsigned 8 with silence at 128: -32768 gives 0, 0 gives 128
            // and 32767 gives 255.
            for (size_t i = 0; i < samples.size(); ++i) narrow[i] = static_cast<uint8_t>((samples[i] >> 8) + 128);
            data = narrow.data();
        }
        const size_t frameBytes = format.BytesPerFrame();
        size_t frames = samples.size() / format.channels;
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (frames > 0 && generation_.load() == mine) {
            snd_pcm_sframes_t written = 0;
            {
                std::lock_guard lock(mutex_);
                written = snd_pcm_writei(pcm_, bytes, frames);
                if (written == -EAGAIN) written = 0;
                // An underrun or a suspend is repaired here, and the same frames are then tried
                // again; -1 means the stream could not be recovered.
                if (written < 0) written = snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0 ? -1 : 0;
            }
            if (written < 0) return;
            if (written == 0) {
                // Nothing was taken this time; waiting outside the lock, for at most 20 ms, lets
                // Drop in between.
                snd_pcm_wait(pcm_, 20);
                continue;
            }
            frames -= static_cast<size_t>(written);
            bytes += static_cast<size_t>(written) * frameBytes;
        }
    }

    void Drop() override {
        ++generation_;
        std::lock_guard lock(mutex_);
        snd_pcm_drop(pcm_);
        // A dropped stream must be prepared before it accepts samples again.
        snd_pcm_prepare(pcm_);
    }

    [[nodiscard]] std::string Name() const override { return "alsa:" + device_; }

private:
    mutable std::mutex mutex_;
    snd_pcm_t* pcm_;
    std::string device_;
    AudioFormat format_;
    std::atomic<uint64_t> generation_{0};
};

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() { snd_lib_error_set_handler(IgnoreAlsaMessage); }

std::unique_ptr<IAudioOut> OpenAlsaPcm(const std::string& device) {
    QuietAlsa();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    auto out = std::make_unique<CAlsaPcmOut>(pcm, device);
    if (!out->SetFormat(AudioFormat{22050, 1, 16})) return nullptr;
    return out;
}

}  // namespace tonkura
