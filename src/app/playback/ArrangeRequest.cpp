#include "app/playback/IArranger.h"

namespace tonkura {

ArrangeRequest SongArrangeRequest(const CSongData& song, int firstMeasure, int endMeasure, std::string outputPath,
                                  bool expression) {
    ArrangeRequest request;
    ArrangementJob& job = request.job;
    job.song = CSongData(song, firstMeasure, endMeasure);
    const SongAttributes& a = song.attributes();
    job.category = a.category;
    job.style = a.style;
    job.melodyInstrument = a.songInstrument;
    job.soloInstrument = a.soloInstrument;
    job.accompanimentInstrument = a.accompanimentInstrument;
    job.subAccompanimentInstrument = a.subAccompanimentInstrument;
    job.tempo = a.tempo;
    job.expression.expression = expression;
    job.expression.wholeSong = firstMeasure == 0 && endMeasure >= song.measureCount();
    request.outputPath = std::move(outputPath);
    return request;
}

}  // namespace tonkura
