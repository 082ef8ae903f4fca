#include "app/playback/CPlayback.h"

#include "app/CGuideDlg.h"
#include "common/Files.h"

namespace tonkura {

CPlayback::CPlayback(CGuideDlg& guide, IArranger& arranger, ISongPlayer& player)
    : guide_(guide),
      player_(player),
      temporaryPath_(JoinPath(guide.ProgramFolder(), "temp.mid")),
      worker_(arranger, [this](uint32_t ticket) { guide_.PostEvent({ControllerEventKind::ComposeDone, ticket, 0}); }) {
    guide_.SetEventHandler(ControllerEventKind::ComposeDone, [this](const ControllerEvent& e) { OnComposeDone(e); });
    guide_.SetEventHandler(ControllerEventKind::PlayEnded, [this](const ControllerEvent& e) { OnPlayEnded(e); });
}

CPlayback::~CPlayback() { Stop(false); }

void CPlayback::PlayOrStop(bool measureOnly) {
    switch (state_) {
        case State::Idle: Request(measureOnly); return;
        case State::Pending:
            // Said at once, so the key answers; the file being made will not be played.
            cancelRequested_ = true;
            guide_.SpeakText("演奏を取り消します。");
            return;
        case State::Playing:
            guide_.SpeakText("演奏を停止します。");
            player_.Stop();
            state_ = State::Idle;
            RestoreGuideSounds();
            return;
    }
}

void CPlayback::Request(bool measureOnly) {
    cancelRequested_ = false;
    state_ = State::Pending;
    ++serial_;
    guide_.SpeakText("ファイルを作成します。");
    const CSongData& song = guide_.Song();
    const int m = guide_.CurrentMeasure();
    ArrangeRequest request;
    request.song = measureOnly ? CSongData(song, m, m + 1) : CSongData(song, 0, song.measureCount());
    const SongAttributes& a = song.attributes();
    request.category = a.category;
    request.style = a.style;
    request.melodyInstrument = a.songInstrument;
    request.soloInstrument = a.soloInstrument;
    request.accompanimentInstrument = a.accompanimentInstrument;
    request.subAccompanimentInstrument = a.subAccompanimentInstrument;
    request.tempo = a.tempo;
    request.expression = guide_.Settings().expression;
    request.outputPath = temporaryPath_;
    worker_.Start(std::move(request), serial_);
}

void CPlayback::OnComposeDone(const ControllerEvent& event) {
    if (state_ != State::Pending || event.wParam != serial_) return;
    state_ = State::Idle;
    const Status arranged = worker_.Result();
    if (cancelRequested_) return;  // said when the key was pressed
    if (!arranged) {
        // Nothing is played: whatever the file holds is not this song.
        guide_.SpeakText(arranged.report().Line());
        return;
    }
    // The song's channels are the guide sounds' channels.
    guide_.Sounds().Suspend();
    ++serial_;
    const uint32_t playback = serial_;
    const Status started =
        player_.Play(temporaryPath_, [this, playback] { guide_.PostEvent({ControllerEventKind::PlayEnded, playback, 0}); });
    if (!started) {
        FailPlayback(started.report());
        return;
    }
    state_ = State::Playing;
    guide_.SpeakText("演奏を開始します。");
}

void CPlayback::FailPlayback(const Report& report) {
    state_ = State::Idle;
    guide_.SpeakText(report.Line());
    RestoreGuideSounds();
}

void CPlayback::OnPlayEnded(const ControllerEvent& event) {
    if (state_ != State::Playing || event.wParam != serial_) return;
    state_ = State::Idle;
    guide_.SpeakText("演奏が終了しました。");
    // The end is posted as the last event goes out; the thread closes its output just after.
    player_.WaitDone(std::chrono::seconds(2));
    RestoreGuideSounds();
}

void CPlayback::RestoreGuideSounds() {
    guide_.Sounds().Resume();
    guide_.SendInstruments();
}

void CPlayback::Stop(bool speak) {
    worker_.Cancel();
    if (state_ == State::Playing) {
        if (speak) guide_.SpeakText("演奏を停止します。");
        player_.Stop();
        RestoreGuideSounds();
    }
    state_ = State::Idle;
}

}  // namespace tonkura
