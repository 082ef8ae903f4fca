/*
 * Each function picks a text by code and passes it on with the code under its own tag, MDEV or
 * MUEV.
 */
#include <string>

#include "midi/MidiErrors.h"

namespace tonkura {

void ReportEvent(uint32_t code) {
    std::string_view message;
    switch (code) {
        case kMdevInternal: message = "Midiのイベントデータで内部エラーが発生しました。"; break;
        case kMdevBadValue: message = "Midiのイベントデータで値が異常です。"; break;
        case kMdevBadCommand: message = "Midiのイベントデータでコマンドが異常です。"; break;
        // Codes without a case, kMdevCopyFromNothing among them, get this general text; the report
        // still carries the code itself, so they can be told apart.
        default: message = "MidiEventでエラーが発生しました。"; break;
    }
    ReportError(Report{"MDEV", code, std::string(message)});
}

void ReportEventData(uint32_t code) {
    std::string_view message;
    switch (code) {
        case kMuevDataTooLarge:
            message = "イベントのデータサイズが大きすぎます。MFiの機種依存の音色設定が含まれている場合は問題ありません。";
            break;
        case kMuevBadDataAccess: message = "イベントのデータでエラーが発生しました。"; break;
        default: message = "音楽データのイベントでエラーが発生しました。"; break;
    }
    ReportError(Report{"MUEV", code, std::string(message)});
}

}  // namespace tonkura
