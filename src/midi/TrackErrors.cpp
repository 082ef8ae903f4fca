/*
 * Turns MDTK track codes into reports with Japanese texts and hands them to ReportError. The
 * one-argument ReportTrack reports on every call, while the other first asks the caller's
 * CWarningsShown whether a once-only warning was already given. No state is kept here, so how long
 * a warning stays silenced depends on the object passed in.
 */
#include <string>

#include "midi/MidiErrors.h"

namespace tonkura {
namespace {

// The warnings that are shown once until the flags are reset; 0x0D000009 shares its flag
// with 0x0D000011.
bool IsOnceOnly(uint32_t code) {
    // The nine codes use eight flags, since two share one, so calls from here cannot fill the 16
    // slots of CWarningsShown, past which repeats would be let through.
    switch (code) {
        case 0x0D000002:
        case 0x0D000009:
        case 0x0D00000A:
        case 0x0D00000B:
        case 0x0D00000F:
        case 0x0D000011:
        case 0x0D000012:
        case 0x0D000016:
        case 0x0D000017: return true;
        default: return false;
    }
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view TrackMessage(uint32_t code) {
    switch (code) {
        case 0x0D000001: return "Midiのトラックデータで内部エラーが発生しました。";
        case 0x0D000002: return "未定義のMIDIイベントが含まれていました。";
        case 0x0D000003: return "チャネルに誤りがあります。";
        case 0x0D000005: return "テンポに誤りがあります。";
        case 0x0D000006: return "データの量が多すぎます。";
        case 0x0D000007: return "MIDIファイルではないか、マックバイナリがついているファイルです。";
        case 0x0D000008:
            return "ドラムで指定されている音が35(バスドラ)～81(オープントライアングル)の範囲内にありません。範囲内に調整しました。";
        case 0x0D000009: return "複数のボリュームが設定されています。";
        case 0x0D00000A: return "複数のパンが設定されています。";
        case 0x0D00000B: return "サイズが大きすぎるイベントが含まれています。";
        case 0x0D00000C: return "プログラム・チェンジで不正な番号がありました。0に調整しました。";
        case 0x0D00000D: return "ノートオンが重複していました。";
        case 0x0D00000E: return "ノートオフが重複していました。";
        case 0x0D00000F: return "音の間引きに失敗しました。";
        case 0x0D000010: return "このアルゴリズムで、トップノートは間引かないという機能は未実装です。(無視されます。)";
        case 0x0D000011: return "複数のマスターボリュームが設定されています。";
        case 0x0D000012: return "トップノートは間引かないを指定していますが、指定をはずして間引きました。";
        case 0x0D000013: return "ドラムのバンクセレクトで０以外の値が設定されていました。";
        case 0x0D000014: return "ノートナンバーの異常が検出されました。";
        case 0x0D000015: return "Midiのトラックデータでテンポデータの異常が検出されました。";
        case 0x0D000016: return "Poly Pressのイベントが含まれていました。";
        case 0x0D000017: return "内部処理のエラーでノートナンバーが異常になりましたので０に修正しました。";
        case 0x0D000018: return "中央音の検出に失敗しました。";
        case 0x0D000019:
        case 0x0D00001B: return "演奏データが異常です。";
        case 0x0D00001A: return "データの追加に失敗しました。";
        case 0x0D00001C: return "演奏データの分割に失敗しました。";
        case 0x0D00001D: return "和音数に異常が発生しました。";
        case 0x0D00001E: return "チャネルボリュームに異常が発生しました。";
        case 0x0D00001F: return "トラックの結合で異常が発生しました。";
        case 0x0D000020: return "チャネルに異常が発生しました。";
        case 0x0D000021: return "音符に異常が発生しました。";
        case 0x0D000022: return "データの追加で異常が発生しました。";
        case 0x0D000023: return "データの処理で異常が発生しました。";
        case 0x0D000024: return "値の異常が発生しました。";
        case 0x0D000025: return "演奏開始の異常が発生しました。";
        case 0x0D000026: return "トラックに異常が発生しました。";
        case 0x0D000027: return "拍子に異常が発生しました。";
        case 0x0D000028: return "データ追加に異常が発生しました。";
        case 0x0D000029: return "データ操作に異常が発生しました。";
        case 0x0D00002A: return "和音数の処理に異常が発生しました。";
        case 0x0D00002B: return "ピッチベンドの処理に異常が発生しました。";
        case 0x0D00002C:
        case 0x0D00002D: return "データ編集の処理に異常が発生しました。";
        // Codes without a text of their own, such as 0x0D000004, get this general one, so a report
        // never has an empty message.
        default: return "Midiのトラックデータでエラーが発生しました。";
    }
}

}  // namespace

Report TrackReport(uint32_t code) { return Report{"MDTK", code, std::string(TrackMessage(code))}; }

void ReportTrack(uint32_t code) { ReportError(TrackReport(code)); }

// Codes that are not once-only skip the set and are reported each time.
void ReportTrack(uint32_t code, CWarningsShown& shown) {
    if (IsOnceOnly(code)) {
        // If 0x0D000009 comes first, 0x0D000011 is recorded, so a later 0x0D000011 for the same
        // object is dropped too, and the other way round.
        const uint32_t flag = code == 0x0D000009 ? 0x0D000011 : code;
        // FirstTime records the flag as well as testing it, so it must be called just once for
        // each raise.
        if (!shown.FirstTime(flag)) return;
    }
    ReportError(TrackReport(code));
}

}  // namespace tonkura
