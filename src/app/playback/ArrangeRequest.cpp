/*
 * Builds the arranger's request from a measure range of the song.
 */
#include "app/playback/IArranger.h"

namespace tonkura {

ArrangeRequest SongArrangeRequest(const CSongData& song, int firstMeasure, int endMeasure, std::string outputPath,
                                  bool expression) {
    ArrangeRequest request;
    ArrangementJob& job = request.job;
    // This replaces the whole job, so the expression fields must be set after it. The attributes
    // come from the full song, not from the cut copy.
    job = ArrangementJobOf(CSongData(song, firstMeasure, endMeasure), song.attributes());
    job.expression.expression = expression;
    // For a one-measure song, the range [0, 1) also counts as whole.
    job.expression.wholeSong = firstMeasure == 0 && endMeasure >= song.measureCount();
    request.outputPath = std::move(outputPath);
    return request;
}

}  // namespace tonkura
