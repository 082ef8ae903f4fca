/*
 * Turns the error codes of the import, the harmony analysis and the melody list into reports with
 * a Japanese message. Each set has its own prefix in the report, and a code without a text of its
 * own gets a fallback. The three report functions only build; RefuseImport also delivers.
 */
#include "import/ImportErrors.h"

namespace tonkura {

Report ImportReport(uint32_t code) {
    // Stays in place for a code without a case, so the report is still complete and carries the
    // number.
    const char* message = "CTkImport::ErrorMsg";
    switch (code) {
        case kImportRoomExhausted:
            message = "読み込める最大の小節数に達しました。ファイルを256小節以下に分割して再度、インポートを行なってください。";
            break;
        case kImportNotMidi: message = "MIDIファイルではないため、インポートできません。"; break;
        case kImportTruncated: message = "MIDIファイルが途中で切れているため、インポートできません。"; break;
        case kImportNoNotes: message = "MIDIファイルに音符が一つもないため、インポートできません。"; break;
        case kImportNoTime: message = "MIDIファイルの演奏時間がないため、インポートできません。"; break;
        // The message counts channels from 1 to 16, while the import takes them as 0 to 15.
        case kImportBadChannel: message = "チャンネルは1から16までの番号で指定してください。"; break;
        case kImportBadDivision: message = "このMIDIファイルの時間の単位には対応していないため、インポートできません。"; break;
        case kImportTooLarge: message = "MIDIファイルが大きすぎるため、インポートできません。"; break;
        case kImportFormat2: message = "フォーマット2のMIDIファイルには対応していないため、インポートできません。"; break;
        case kImportEmptyChannel: message = "選んだチャンネルには音符がないため、インポートできません。"; break;
        case kImportNotMusicXml: message = "MusicXMLファイルではないため、インポートできません。"; break;
        case kImportNoPart: message = "MusicXMLファイルに楽譜のパートがないため、インポートできません。"; break;
        case kImportUnsupportedMeter:
            message = "4分の4拍子と4分の3拍子以外の拍子には対応していないため、インポートできません。";
            break;
        case kImportTooManyMeasures:
            message = "256小節を超える楽譜はインポートできません。ファイルを256小節以下に分割して再度、インポートを行なってください。";
            break;
        case kImportScoreTooLarge: message = "MusicXMLファイルが大きすぎるため、インポートできません。"; break;
        case kImportNoScoreInArchive: message = "圧縮されたMusicXMLファイルの中に楽譜がないため、インポートできません。"; break;
        // Tells of chords replaced by similar ones, not of a refusal like the messages before it.
        case kImportChordsReplaced: message = "この曲で使えない種類のコードは、近いコードに置き換えました。"; break;
        default: break;
    }
    return Report{"CTKI", code, message};
}

Report HarmonyReport(uint32_t code) {
    // One code has its own text; others share the one for an undefined error.
    return Report{"CDST", code,
                  code == kHarmonyNegativeCarry ? "コードの構造を決める処理に異常が発生ました。"
                                                : "コードの構造を決める処理で未定義のエラーが発生しました。"};
}

Report MelodyListReport(uint32_t code) {
    const char* message = "未定義のエラーが発生しました！";
    switch (code) {
        case kMelodyListFull: message = "音符のために使用できるメモリがなくなりました！"; break;
        case kMelodyBadValue: message = "変換の際に音符の長さに異常が発生しました。"; break;
        case kMelodyBadOctave: message = "変換の際に音符のオクターブに異常が発生しました。"; break;
        default: break;
    }
    return Report{"ZMQC", code, message};
}

Status RefuseImport(IReportSink& reports, uint32_t code) {
    // Built once, so the sink and the returned status carry the same report.
    const Report report = ImportReport(code);
    reports.Deliver(report);
    return Status::Failed(report);
}

}  // namespace tonkura
