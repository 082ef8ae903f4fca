/*
 * Turns the general module's codes into messages for the user and into reports. GeneralMessage is
 * the single source of the wording, GeneralReport wraps it with the module name and code, and
 * ReportGeneral passes the finished report to ReportError.
 */
#include "common/GeneralErrors.h"

#include <string>

namespace tonkura {

// The views point at string literals, so they stay valid for the whole run.
std::string_view GeneralMessage(uint32_t code) {
    switch (code) {
        case kGeneNoMemory: return "メモリが不足しています。";
        case kGenePerformanceDropped:
            return "パフォーマンスが低下しています。一旦終了して、再起動してください。";
        case kGeneFileNotFound: return "ファイルが見つかりませんでした。";
        case kGeneBadHexData: return "16進数のデータの記述に誤りがあります。";
        case kGeneCannotOpenFile:
            return "ファイルが開けませんでした。ファイルリストを絶対パスで記述してみてください。\n"
                   "あるいは、出力フォルダや作業フォルダの設定などを確認してください。";
        case kGeneDataTooLarge: return "データが大きすぎます。";
        case kGeneBadParameter: return "パラメータに誤りがあります。";
        case kGeneNoCurrentFolder: return "カレントディレクトリが取得できませんでした。";
        case kGeneFileSizeError: return "ファイルサイズにエラーがあります。";
        case kGeneTimeSignatureError: return "拍子にエラーがあります。";
        case kGeneArrangementError1: return "自動編曲中にエラーが発生しました。(1)";
        case kGeneAnalysisError: return "楽曲解析中にエラーが発生しました。";
        case kGeneArrangementError2: return "自動編曲中にエラーが発生しました。(2)";
        case kGeneBpmConversion: return "BPM変換でエラーが発生しました。";
        case kGeneTempoConversion: return "テンポ変換でエラーが発生しました。";
        case kGeneUnusableShortcutFile:
            return "ショートカットファイルに使えるキーがないため、標準のショートカットを使います。";
        case kGenePathTooLong: return "パスが長すぎます。";
        // A code without a case gets this general text, so the result is never empty.
        default: return "汎用処理でエラーが発生しました。";
    }
}

// Copies the message into a string of the report's own.
Report GeneralReport(uint32_t code) { return Report{"GENE", code, std::string(GeneralMessage(code))}; }

void ReportGeneral(uint32_t code) { ReportError(GeneralReport(code)); }

}  // namespace tonkura
