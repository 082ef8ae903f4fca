/*
 * Builds the XFDT report for a karaoke error code, either returned to the caller or sent on at
 * once through ReportError.
 */
#include <string>

#include "midi/MidiErrors.h"

namespace tonkura {

Report KaraokeReport(uint32_t code) {
    std::string_view message;
    switch (code) {
        case 0x2F000001: message = "カラオケ用MIDIファイルではありません。"; break;
        case 0x2F000002: message = "カラオケ用MIDIファイルで内部エラーが発生しました。"; break;
        // This code has no name in KaraokeErrorCode.
        case 0x2F000003: message = "GM Restのあとにマスターボリュームがないため、無音になる可能性があります。"; break;
        default: message = "カラオケ用MIDIファイルでエラーが発生しました。"; break;
    }
    return Report{"XFDT", code, std::string(message)};
}

void ReportKaraoke(uint32_t code) { ReportError(KaraokeReport(code)); }

}  // namespace tonkura
