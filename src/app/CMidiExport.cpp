#include "app/CMidiExport.h"

#include "app/CGuideDlg.h"

namespace tonkura {

void CMidiExport::Start(const std::string& path) {
    Finish(false);
    const CSongData& song = guide_.Song();
    const SongAttributes& a = song.attributes();
    ArrangeRequest request;
    request.song = CSongData(song, 0, song.measureCount());
    request.category = a.category;
    request.style = a.style;
    request.melodyInstrument = a.songInstrument;
    request.soloInstrument = a.soloInstrument;
    request.accompanimentInstrument = a.accompanimentInstrument;
    request.subAccompanimentInstrument = a.subAccompanimentInstrument;
    request.tempo = a.tempo;
    request.expression = guide_.Settings().expression;
    request.outputPath = path;
    thread_ = std::jthread([this, job = std::move(request)](std::stop_token stop) {
        // The event queue and the report channel may be used from this thread.
        const Status arranged = arranger_.Arrange(job, stop);
        if (arranged) {
            guide_.PostEvent({ControllerEventKind::MidiSaved, 0, 0});
        } else {
            ReportError(arranged.report());
        }
    });
}

void CMidiExport::Finish(bool stop) {
    if (!thread_.joinable()) return;
    if (stop) thread_.request_stop();
    thread_.join();
}

}  // namespace tonkura
