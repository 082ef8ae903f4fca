/*
 * Turns the error codes of format-1 track edits and system-exclusive messages into reports with a
 * Japanese text. The track codes share one lookup that also marks which are once-only, and the
 * overload taking a CWarningsShown uses that mark to suppress repeats.
 */
#include <string>

#include "midi/MidiErrors.h"

namespace tonkura {
namespace {

// The message of a code, and whether it is a once-only warning.
std::string_view Format1TrackMessage(uint32_t code, bool& onceOnly) {
    std::string_view message;
    onceOnly = false;
    switch (code) {
        case 0x2E00000C: message = "０ボイスには間引けません。"; break;
        case 0x03000017:
            message = "複数のピッチベンドセンシティビティが設定されていました。";
            onceOnly = true;
            break;
        case 0x2E00001A:
            message = "拍子記号の位置が異常です。";
            onceOnly = true;
            break;
        case 0x2E00001B:
            message = "ピッチベンドの変換可能範囲を超えて変換しようとしました。";
            onceOnly = true;
            break;
        default: message = "Midiのフォーマット1のトラックデータでエラーが発生しました。"; break;
    }
    return message;
}

}  // namespace

void ReportFormat1Track(uint32_t code) {
    bool onceOnly = false;
    // The once-only mark is ignored here, so repeated calls report again.
    ReportError(Report{"M1TK", code, std::string(Format1TrackMessage(code, onceOnly))});
}

void ReportFormat1Track(uint32_t code, CWarningsShown& shown) {
    bool onceOnly = false;
    const std::string_view message = Format1TrackMessage(code, onceOnly);
    // The set is consulted only for once-only codes; 0x2E00000C, for example, gets past this test
    // each time.
    if (onceOnly && !shown.FirstTime(code)) return;
    ReportError(Report{"M1TK", code, std::string(message)});
}

void ReportSysEx(uint32_t code) {
    const std::string_view message = code == kMdsxError ? "システムエクスクルーシブでエラーが発生しました。"
                                                        : "システムエクスクルーシブで未定義のエラーが発生しました。";
    ReportError(Report{"MDSX", code, std::string(message)});
}

}  // namespace tonkura
