#include "app/playback/CPlayback.h"

#include "app/CGuideDlg.h"
#include "app/commands/FileActions.h"
#include "common/Files.h"

namespace tonkura {

CPlayback::CPlayback(CGuideDlg& guide, IArranger& arranger, ISongPlayer& player)
    : guide_(guide),
      player_(player),
      temporaryPath_(JoinPath(guide.ProgramFolder(), "temp.mid")),
      worker_(
          arranger, [this](uint32_t ticket) { guide_.PostEvent({ControllerEventKind::ComposeDone, ticket, 0}); },
          [this] { return player_.PrepareOutput(); }) {
    guide_.SetEventHandler(ControllerEventKind::ComposeDone, [this](const ControllerEvent& e) { OnComposeDone(e); });
    guide_.SetEventHandler(ControllerEventKind::PlayEnded, [this](const ControllerEvent& e) { OnPlayEnded(e); });
}

CPlayback::~CPlayback() { Stop(false); }

void CPlayback::PlayOrStop(bool measureOnly) {
    switch (state_) {
        case State::Idle: Request(measureOnly); return;
        case State::Pending:
            // Said at once, so the key answers; the arrangement is asked to stop and is not
            // waited for, so the next press starts afresh at once.
            worker_.Cancel();
            state_ = State::Idle;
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
    state_ = State::Pending;
    ++serial_;
    guide_.SpeakText("ファイルを作成します。");
    const CSongData& song = guide_.Song();
    const int m = guide_.CurrentMeasure();
    const bool expression = guide_.Settings().expression;
    worker_.Start(measureOnly ? SongArrangeRequest(song, m, m + 1, temporaryPath_, expression)
                              : SongArrangeRequest(song, 0, song.measureCount(), temporaryPath_, expression),
                  serial_);
}

void CPlayback::OnComposeDone(const ControllerEvent& event) {
    if (state_ != State::Pending || event.wParam != serial_) return;
    state_ = State::Idle;
    const Status arranged = worker_.Result();
    if (!arranged) {
        // Nothing is played: whatever the file holds is not this song.
        guide_.SpeakText(FailureSentence(FileNameOfPath(temporaryPath_) + "を作成できませんでした。", arranged.report()));
        return;
    }
    // The song's channels are the guide sounds' channels.
    guide_.Sounds().Suspend();
    ++serial_;
    const uint32_t playback = serial_;
    const Status started =
        player_.Play(temporaryPath_, [this, playback] { guide_.PostEvent({ControllerEventKind::PlayEnded, playback, 0}); });
    if (!started) {
        Report failure = started.report();
        failure.message = FileNameOfPath(temporaryPath_) + "を演奏できませんでした。" + failure.message;
        FailPlayback(failure);
        return;
    }
    state_ = State::Playing;
    guide_.SpeakText("演奏を開始します。");
}

void CPlayback::FailPlayback(const Report& report) {
    state_ = State::Idle;
    guide_.SpeakText(report.message);
    RestoreGuideSounds();
}

void CPlayback::OnPlayEnded(const ControllerEvent& event) {
    if (state_ != State::Playing || event.wParam != serial_) return;
    state_ = State::Idle;
    guide_.SpeakText("演奏が終了しました。");
    // The playback thread closed its output (a reset of the port) before posting the end,
    // so the guide sounds' programs sent now stay.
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
