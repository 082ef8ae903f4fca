#include "CProgram.h"

#include <poll.h>

#include <mutex>
#include <thread>

#include "BackEndModules.h"
#include "CLoggingMidiOut.h"
#include "CSharedMidiPort.h"
#include "EngineArranger.h"
#include "app/Folders.h"
#include "app/GuideAdapters.h"
#include "app/playback/CFilePlayer.h"
#include "common/Files.h"
#include "song/SongLibrary.h"
#include "player/CMidiOut.h"
#include "speech/CGuideSounds.h"
#include "speech/CSpeechCommon.h"
#include "speech/ITimerQueue.h"

namespace tonkura::frontend {
namespace {

// The built-in voice is kept while the service speaks, so going back costs nothing. The
// service's voice list is asked for on a thread of its own; its answer comes back through the
// window thread's task queue, and only while this object lives (the window outlives it) and
// nothing switched since.
class CEngineSwitch final : public IVoiceBackEnds {
public:
    using Post = std::function<void(std::function<void()>)>;
    CEngineSwitch(CSpeechCommon& speech, Post post)
        : speech_(speech), link_(std::make_shared<Link>()) {
        link_->owner = this;
        link_->post = std::move(post);
    }
    ~CEngineSwitch() override {
        std::lock_guard lock(link_->mutex);
        link_->owner = nullptr;
    }
    CEngineSwitch(const CEngineSwitch&) = delete;
    CEngineSwitch& operator=(const CEngineSwitch&) = delete;

    Status Use(VoiceBackEnd backEnd, std::function<void(Status)> checked) override {
        ++generation_;
        if (backEnd == VoiceBackEnd::BuiltIn) return UseBuiltIn();
        if (serviceSpeaks_) return Status::Ok();
        Result<std::unique_ptr<ISpeechEngine>> service = ProgramVoiceBackEnds().openSpeechService();
        if (!service) return service.status();
        parked_ = speech_.SwapEngine(std::move(service.value()));
        serviceSpeaks_ = true;
        std::thread([link = link_, generation = generation_, checked = std::move(checked)] {
            Result<std::vector<VoiceInfo>> voices = ProgramVoiceBackEnds().listSpeechServiceVoices();
            std::lock_guard lock(link->mutex);
            if (link->owner == nullptr) return;
            link->post([link, generation, checked, voices] {
                std::lock_guard ownerLock(link->mutex);
                if (link->owner != nullptr) link->owner->Checked(generation, voices, checked);
            });
        }).detach();
        return Status::Ok();
    }

private:
    Status UseBuiltIn() {
        if (!serviceSpeaks_) return Status::Ok();
        // The service closes here; a built-in voice that never worked leaves it speaking.
        if (std::unique_ptr<ISpeechEngine> service = speech_.SwapEngine(std::move(parked_)); !service->IsAvailable()) {
            return Status::Failed(SpeechReport(kSpchNoEngine));
        }
        serviceSpeaks_ = false;
        return Status::Ok();
    }

    void Checked(uint64_t generation, const Result<std::vector<VoiceInfo>>& voices,
                 const std::function<void(Status)>& checked) {
        if (generation != generation_ || !serviceSpeaks_) return;
        if (!voices) {
            (void)UseBuiltIn();
        } else {
            ProgramVoiceBackEnds().provideSpeechServiceVoices(speech_.Engine(), voices.value());
            speech_.ReadVoices();
        }
        if (checked) checked(voices.status());
    }

    // What the listing thread reaches this object by.
    struct Link {
        std::mutex mutex;
        CEngineSwitch* owner = nullptr;
        Post post;
    };

    CSpeechCommon& speech_;
    std::shared_ptr<Link> link_;
    std::unique_ptr<ISpeechEngine> parked_;
    bool serviceSpeaks_ = false;
    uint64_t generation_ = 0;
};

}  // namespace

CProgram::CProgram(ProgramSetup setup) : setup_(std::move(setup)) {
    ISpeechOutput* speech = setup_.speech;
    if (speech == nullptr) {
        // The voices do not depend on a sound device: without one they are still listed
        // and chosen, and speak into nothing.
        const VoiceBackEnds& voice = ProgramVoiceBackEnds();
        std::unique_ptr<IAudioOut> audio = voice.openAudioOutput();
        if (!audio) audio = std::make_unique<CNullAudioOut>();
        speechEngine_ = std::make_unique<CSpeechCommon>(voice.createSpeechEngine({}, std::move(audio)));
        speechOutput_ = std::make_unique<CSpeechCommonOutput>(*speechEngine_);
        speech = speechOutput_.get();
        if (setup_.screenReader != nullptr) {
            backEnds_ = std::make_unique<CEngineSwitch>(*speechEngine_, setup_.runOnWindowThread);
            CScreenReaderVoice::Hooks hooks;
            hooks.startUpSentence = [this] { return ScreenReaderStartUpSentence(guide_->Shortcuts()); };
            hooks.voicesChanged = [this] {
                setup_.window.SetVoiceItems(screenReaderVoice_->VoiceNames(),
                                            static_cast<int>(screenReaderVoice_->SelectedVoice().value_or(0)));
            };
            hooks.say = [this](const std::string& text) { guide_->SpeakText(text); };
            screenReaderVoice_ = std::make_unique<CScreenReaderVoice>(*speechOutput_, *backEnds_, std::move(hooks));
            speech = screenReaderVoice_.get();
        }
    }
    timers_ = std::make_unique<CTimerThread>();
    sounds_ = std::make_unique<CGuideSounds>(
        *timers_,
        [this](std::string_view text) {
            setup_.runOnWindowThread([this, sentence = std::string(text)] {
                if (guide_) guide_->SpeakText(sentence);
            });
        });
    if (setup_.beeps) {
        beepOutput_ = ProgramVoiceBackEnds().openAudioOutput();
        sounds_->SetAudioOut(beepOutput_.get());
    }

    port_ = std::make_unique<CSharedMidiPort>();
    const auto lease = [this] { return std::make_unique<CMidiOut>(port_->Lease()); };
    soundOutput_ = std::make_unique<CGuideSoundsOutput>(*sounds_, lease);
    player_ = std::make_unique<CFilePlayer>(lease, [this] { return PreparePort(); });
    arranger_ = MakeEngineArranger(setup_.programFolder);
    mixer_ = ProgramVoiceBackEnds().openMixer();

    GuideDlgSetup guideSetup{setup_.window,          *speech,      *soundOutput_,  setup_.programFolder,
                             DocumentsFolder(),      setup_.farewellWait, mixer_.get(), arranger_.get(),
                             player_.get(),          &ProgramMusicXmlFiles()};
    guide_ = std::make_unique<CGuideDlg>(std::move(guideSetup));
    // The guide sounds begin once the port is open, on the window thread.
    guide_->SetEventHandler(ControllerEventKind::SynthReady, [this](const ControllerEvent&) {
        if (guide_->ShutDown()) return;
        sounds_->OpenOutput(std::make_unique<CMidiOut>(port_->Lease()));
        guide_->SendInstruments();
    });

    // The greeting waits for the synth's device to answer, not for its sound library: a
    // device that fails is said with the greeting instead of cutting it off.
    guide_->SetEventHandler(ControllerEventKind::SynthAnswered, [this](const ControllerEvent&) {
        if (screenReaderVoice_) screenReaderVoice_->Release();
    });
    if (screenReaderVoice_) screenReaderVoice_->Hold();

    // The synth opens its device and loads its sound library while the greeting is said;
    // nothing waits for it but a play request.
    portOpening_ = true;
    opener_ = std::thread([this] {
        const auto answered = [this] { guide_->PostEvent({ControllerEventKind::SynthAnswered, 0, 0}); };
        // The synth's libraries load here too, off the window thread.
        outputs_ = ProgramSynthBackEnds().midiOutputs(setup_.soundfont);
        const bool open = OpenPort(true, answered);
        // After the failure's report, so that is said first.
        answered();
        {
            std::lock_guard lock(portMutex_);
            portOpening_ = false;
            portOpen_ = open;
        }
        portChanged_.notify_all();
    });
}

bool CProgram::OpenPort(bool reportFailure, const std::function<void()>& deviceAnswered) {
    std::unique_ptr<IMidiOut> port = outputs_->OpenEarlyAnswer({}, deviceAnswered);
    if (!port) {
        if (reportFailure) ReportError(MidiDeviceReport(kMdctOpenFailed));
        // Logged anyway: the log stands for a port.
        if (setup_.midiLog == nullptr) return false;
        port = std::make_unique<CNullMidiOut>();
    }
    if (setup_.midiLog != nullptr) port = std::make_unique<CLoggingMidiOut>(std::move(port), setup_.midiLog);
    port_->Set(std::move(port));
    guide_->PostEvent({ControllerEventKind::SynthReady, 0, 0});
    return true;
}

void CProgram::WaitForPort() {
    std::unique_lock lock(portMutex_);
    portChanged_.wait(lock, [this] { return !portOpening_; });
}

Status CProgram::PreparePort() {
    std::unique_lock lock(portMutex_);
    portChanged_.wait(lock, [this] { return !portOpening_; });
    if (portOpen_) return Status::Ok();
    // A device plugged in since is found now; without one, each play request says so.
    portOpening_ = true;
    lock.unlock();
    const bool open = OpenPort(false);
    lock.lock();
    portOpening_ = false;
    portOpen_ = open;
    lock.unlock();
    portChanged_.notify_all();
    if (!open) return Status::Failed(MidiDeviceReport(kMdctOpenFailed));
    return Status::Ok();
}

CProgram::~CProgram() {
    if (!guide_->ShutDown()) Finish(ShutdownKind::Farewell);
    // A sound library still loading cannot be stopped; the settings are written already.
    if (opener_.joinable()) opener_.join();
    guide_.reset();
    sounds_->CloseOutput();
}

bool CProgram::Start(int interruptFd) {
    // The library is filled before the user can open it; a user's own file is never replaced.
    if (!setup_.shippedDataFolder.empty()) {
        const Result<int> installed =
            InstallSongLibrary(JoinPath(setup_.shippedDataFolder, kSongLibraryFolder), setup_.programFolder);
        if (!installed) ReportError(installed.report());
    }
    // The answer comes later, on this thread; what is said meanwhile waits for it.
    if (screenReaderVoice_) {
        setup_.screenReader->Start([this](bool running) {
            if (!guide_->ShutDown()) screenReaderVoice_->OnScreenReader(running);
        });
    }
    guide_->Initialize();
    guide_->DrainEvents();
    if (!setup_.songFile.empty()) (void)guide_->OpenSongPath(setup_.songFile);
    guide_->DrainEvents();
    if (interruptFd >= 0) {
        pollfd watch{interruptFd, POLLIN, 0};
        if (::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN) != 0) return false;
    }
    return true;
}

void CProgram::Finish(ShutdownKind kind) {
    guide_->Shutdown(kind);
    guide_->DrainEvents();
    sounds_->CloseOutput();
}

}  // namespace tonkura::frontend
