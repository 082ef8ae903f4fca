/*
 * Turns the song module's numeric codes into Japanese sentences for the user. ReportSongError goes
 * through SongReport, which takes its sentence from SongMessage and adds the module tag, so a code
 * reads the same whether it is reported at once or carried in a failed status.
 */
#include "song/SongErrors.h"

#include <string>

namespace tonkura {

std::string_view SongMessage(uint32_t code) {
    switch (code) {
        case kSongLengthNotAllowedHere: return "この位置にその音価は設定できません。";
        case kSongLyricTooLong: return "歌詞は６文字までです。２つの音符に分割して入力してください";
        case kSongFileBadBeats: return "楽曲ファイルの拍子が正しくないため、開けません。";
        case kSongFileBadMeasureCount: return "楽曲ファイルの小節数が正しくないため、開けません。";
        case kSongFileBadKey: return "楽曲ファイルの調が正しくないので、ハ長調にしました。";
        case kSongFileBadStyle: return "楽曲ファイルのスタイルが正しくないので、最初のスタイルにしました。";
        case kSongFileBadCells: return "楽曲ファイルの音符のデータが壊れていたので、修復しました。";
        case kSongFileUnterminatedText: return "楽曲ファイルの文字のデータが壊れていたので、修復しました。";
        case kSongFileIncomplete: return "楽曲ファイルの一部が欠けています。";
        case kSongRoomFull: return "これ以上小節を増やせません。";
        case kSongLastMeasure: return "すべての小節を削除することはできません。";
        case kSongBadRange: return "小節の範囲が正しくありません。";
        case kSongTextBadLine: return "曲のテキストに誤りがあります。";
        // Zero and numbers without a case of their own end here, so a caller gets a sentence for
        // whatever code it passes.
        default: return "楽曲情報でエラーがおきました。";
    }
}

Report SongReport(uint32_t code) { return Report{"SGDT", code, std::string(SongMessage(code))}; }

void ReportSongError(uint32_t code) { ReportError(SongReport(code)); }

}  // namespace tonkura
