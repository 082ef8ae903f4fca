#include "CProgram.h"

#include <poll.h>

#include "Backends.h"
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

CProgram::CProgram(ProgramSetup setup) : setup_(std::move(setup)) {
    ISpeechOutput* speech = setup_.speech;
    if (speech == nullptr) {
        // The voices do not depend on a sound device: without one they are still listed
        // and chosen, and speak into nothing.
        std::unique_ptr<IAudioOut> audio = OpenAudioOutput();
        if (!audio) audio = std::make_unique<CNullAudioOut>();
        speechEngine_ = std::make_unique<CSpeechCommon>(CreateSpeechEngine({}, std::move(audio)));
        speechOutput_ = std::make_unique<CSpeechCommonOutput>(*speechEngine_);
        speech = speechOutput_.get();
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
        beepOutput_ = OpenAudioOutput();
        sounds_->SetAudioOut(beepOutput_.get());
    }

    // The synth loads its sound library while the greeting is said.
    outputs_ = std::make_unique<CMidiOutputs>();
    port_ = std::make_unique<CSharedMidiPort>();
    opener_ = std::thread([this] {
        std::unique_ptr<IMidiOut> port = OpenMidiPort(*outputs_);
        if (setup_.midiLog != nullptr) port = std::make_unique<CLoggingMidiOut>(std::move(port), setup_.midiLog);
        port_->Set(std::move(port));
        opened_ = true;
    });
    const auto lease = [this] { return std::make_unique<CMidiOut>(port_->Lease()); };
    soundOutput_ = std::make_unique<CGuideSoundsOutput>(*sounds_, lease);
    player_ = std::make_unique<CFilePlayer>(lease);
    arranger_ = MakeEngineArranger(setup_.programFolder);
    mixer_ = OpenMixer();

    GuideDlgSetup guideSetup{setup_.window,          *speech,      *soundOutput_,  setup_.programFolder,
                             DocumentsFolder(),      setup_.farewellWait, mixer_.get(), arranger_.get(),
                             player_.get()};
    guide_ = std::make_unique<CGuideDlg>(std::move(guideSetup));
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
    guide_->Initialize();
    guide_->DrainEvents();
    if (!setup_.songFile.empty()) (void)guide_->OpenSongPath(setup_.songFile);
    while (!opened_) {
        pollfd watch{interruptFd, POLLIN, 0};
        if (::poll(&watch, interruptFd >= 0 ? 1 : 0, 20) > 0 && (watch.revents & POLLIN) != 0) return false;
    }
    if (opener_.joinable()) opener_.join();
    sounds_->OpenOutput(std::make_unique<CMidiOut>(port_->Lease()));
    guide_->SendInstruments();
    guide_->DrainEvents();
    return true;
}

void CProgram::Finish(ShutdownKind kind) {
    guide_->Shutdown(kind);
    guide_->DrainEvents();
    sounds_->CloseOutput();
}

}  // namespace tonkura::frontend
