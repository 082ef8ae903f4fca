#include "app/CMidiExport.h"

#include "app/CGuideDlg.h"

namespace tonkura {

CMidiExport::CMidiExport(CGuideDlg& guide, IArranger& arranger)
    : guide_(guide), worker_(arranger, [this](uint32_t) {
          // Called on the worker thread: the event queue and the report channel are safe here.
          const Status arranged = worker_.Result();
          if (arranged) {
              guide_.PostEvent({ControllerEventKind::MidiSaved, 0, 0});
          } else {
              ReportError(arranged.report());
          }
      }) {}

CMidiExport::~CMidiExport() { worker_.Cancel(); }

void CMidiExport::Start(const std::string& path) {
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
    request.outputPath = path;
    worker_.Start(std::move(request), 0);
}

}  // namespace tonkura
