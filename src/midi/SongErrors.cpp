/*
 * Turns the numeric error codes of two families, 0x04000000 upwards for format 0 data and
 * 0x03000000 upwards for format 1 data, into Japanese message texts and sends them to the common
 * error reporter. A switch picks the text, a Report takes it together with a module tag and the
 * unchanged code, and a thin wrapper hands that Report to ReportError. Nothing is kept between
 * calls, so the functions need no order.
 */
#include <string>

#include "midi/MidiErrors.h"

namespace tonkura {

// Only builds the report; ReportFormat0 also sends it. The code is compared whole, high byte
// included, so passing 1 instead of 0x04000001 ends in the default text.
Report Format0Report(uint32_t code) {
    std::string_view message;
    switch (code) {
        case 0x04000001: message = "フォーマット0のファイルではありません。"; break;
        case 0x04000002: message = "ファイルが開けませんでした。"; break;
        case 0x04000003: message = "トラック数に誤りがあります。"; break;
        case 0x04000004: message = "MIDIファイルではないか、ファイルにマックバイナリがついています。"; break;
        case 0x04000005: message = "Midiのフォーマット0のデータで内部エラーが発生しました。"; break;
        case 0x04000007: message = "拍子記号の位置が異常です。"; break;
        case 0x04000008: message = "小節数が異常です。"; break;
        case 0x04000009: message = "演奏データが異常です。"; break;
        case 0x0400000A: message = "演奏の停止中に異常が発生しました。"; break;
        case 0x0400000B: message = "ファイルの終端で異常が発生しました。"; break;
        // Codes without a case of their own, such as 0x04000006, get this general text; the report
        // still carries the exact number.
        default: message = "Midiのフォーマット0のデータでエラーが発生しました。"; break;
    }
    return Report{"M0DT", code, std::string(message)};
}

// Works like Format0Report, but the two numberings do not line up: 0x04000002 and 0x03000005 both
// mean that a file could not be opened. A code must therefore go to the function of its own
// family.
Report Format1Report(uint32_t code) {
    std::string_view message;
    switch (code) {
        case 0x03000001: message = "トラック数のエラーです。"; break;
        case 0x03000002: message = "フォーマット１ではありません。"; break;
        case 0x03000003: message = "Midiのフォーマット１のデータで内部エラーが発生しました。"; break;
        case 0x03000004: message = "Midiファイルではないか、ファイルにマックバイナリがついています。"; break;
        case 0x03000005: message = "ファイルを開けませんでした。"; break;
        case 0x03000006: message = "マスターボリュームが複数設定されています。"; break;
        case 0x03000007:
            message = "ドラムにプログラムチェンジが設定されています。(または、チャネル10以外をドラムとして使用するシステムエクスクルーシブが設定されています。)";
            break;
        case 0x03000008: message = "扱えない拍子記号が含まれていました。"; break;
        case 0x03000009: message = "設定されているテンポの数が多すぎます。"; break;
        case 0x0300000A: message = "複数のSysExTrackがあります。"; break;
        case 0x0300000B: message = "システムチャネルが重複しています。"; break;
        case 0x0300000C: message = "チャネルが重複しています。"; break;
        case 0x0300000D: message = "拍子記号の位置が異常です。"; break;
        case 0x0300000E:
            message = "ドラムからトーンにマッピングしようとしましたが、マッピングのためのあきチャネルがありませんでした。";
            break;
        case 0x0300000F: message = "異なるプログラムチェンジのドラムトラックを結合しようとしました。"; break;
        case 0x03000010: message = "複数のプログラムチェンジのトラックを結合しようとしました。"; break;
        case 0x03000011:
            message = "複数プログラムチェンジのトラックを分割しようとしましたが、使用できるチャネルがありませんでした。";
            break;
        case 0x03000012: message = "ドラムトラックがありませんでした。"; break;
        case 0x03000013:
            message = "ドラムからトーンにマッピングしようとしましたが、すでに同じトーンのチャネルがありましたので、そのチャネルに挿入しました。";
            break;
        case 0x03000014: message = "ピッチベンドからノートの変換でエラーが発生しました。"; break;
        case 0x03000015: message = "プログラムチェンジが設定されていないトラックがありましたので０を設定しました。"; break;
        case 0x03000016: message = "マスターボリュームが設定されていませんでしたので127を設定しました。"; break;
        case 0x03000017: message = "１つのトラックに複数のピッチベンドセンシティビティが設定されていました。"; break;
        case 0x03000018: message = "ピッチベンドセンシティビティに０が設定されているトラックがありました。"; break;
        case 0x03000019: message = "データが大きすぎます。"; break;
        case 0x0300001A: message = "チャネル数で異常が発生しました。"; break;
        case 0x0300001B: message = "開始位置で異常が発生しました。"; break;
        case 0x0300001D: message = "システムエクスクルーシブに異常が発生しました。"; break;
        case 0x0300001E: message = "チャネルに異常が発生しました。"; break;
        case 0x03000020: message = "プログラムチェンジに異常が発生しました。"; break;
        case 0x03000021: message = "内部データに異常が発生しました。"; break;
        case 0x03000023: message = "フォーマット2のMIDIファイルには対応していません。"; break;
        // The numbering has gaps, for example 0x0300001C and 0x0300001F; such codes are told apart
        // only by the number in the report.
        default: message = "Midiのフォーマット１のデータでエラーが発生しました。"; break;
    }
    return Report{"M1DT", code, std::string(message)};
}

void ReportFormat0(uint32_t code) { ReportError(Format0Report(code)); }

void ReportFormat1(uint32_t code) { ReportError(Format1Report(code)); }

}  // namespace tonkura
