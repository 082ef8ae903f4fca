/*
 * Turns an analysis error code into an ANLZ report, with a general message for unknown codes.
 */
#include "analysis/AnalysisErrors.h"

namespace tonkura {

Report AnalysisReport(uint32_t code) {
    switch (code) {
        case kAnalysisUnreadableFile: return {"ANLZ", code, "MIDIファイルを読めません。"};
        case kAnalysisRenderFailed: return {"ANLZ", code, "音を作れません。"};
        default: return {"ANLZ", code, "未定義のエラーが発生しました！"};
    }
}

}  // namespace tonkura
