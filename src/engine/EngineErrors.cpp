/*
 * Maps engine error codes to Japanese messages and delivers them as tagged reports.
 * CEngineReporter::Report has EngineReport build the report, which takes its text from
 * EngineErrorMessage, then hands it to the sink and runs the pause, if there is one.
 */
#include "engine/EngineErrors.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tonkura {
namespace {

// The message views a string literal, so the text EngineErrorMessage hands out stays valid for the
// whole run.
struct CodeMessage {
    uint32_t code;
    std::string_view message;
};

constexpr std::string_view kUndefined = "未定義のエラーが発生しました！";

// Sorted by code.
constexpr CodeMessage kMessages[] = {
    {0xff010001, "ドラムパターンのエラーです！"},
    {0xff010002, "ドラム音のエラーです！"},
    {0xff010007, "コード長のエラーです！"},
    {0xff010010, "編集の初期化に失敗しました！"},
    {0xff010022, "ルート音のエラーです！"},
    {0xff010023, "３度音のエラーです！"},
    {0xff010024, "５度音のエラーです！"},
    {0xff010025, "７度音のエラーです！"},
    {0xff010027, "伴奏パターンのエラーです！"},
    {0xff010028, "トラック情報のエラーです！"},
    {0xff010029, "メロディの音の長さのエラーです！"},
    {0xff010031, "タイムチャート用のメモリが割り当てられません！"},
    {0xff010035, "パターンファイルにエラーがあります！"},
    {0xff010036, "ケイデンスファイルにエラーがあります！"},
    {0xff010037, "ケイデンスのタイムチャートファイルにエラーがあります！"},
    {0xff010038, "タイムチャートファイルにエラーがあります！"},
    {0xff01003c, "８分の７の作成に失敗しました！"},
    {0xff01006f, "メロディ作成のポイントを決める際に、エラーが発生しました。"},
    {0xff010133, "拍子のエラーが起きました！"},
    {0xff010134, "音符のために使用できるメモリがなくなりました！"},
    {0xff010156, "楽器の指定に誤りがあります。"},
    {0xff0101aa, "データチェックで異常が発見されました。"},
    {0xff0101ab, "メロディの生成で異常が発生しました。"},
    {0xff0101ac, "メロディの生成のアルゴリズムで異常が発生しました。"},
    {0xff0101ad, "パターンの処理に失敗しました。"},
    {0xff0101ae, "パターンの処理でイベントの数が異常です。"},
    {0xff0101af, "無限ループに陥る可能性があります。"},
    {0xff0101b0, "調整アルゴリズムでエラーが発生しました。"},
    {0xff0101b1, "調整アルゴリズムでエラーが発生しました。"},
    {0xff0101b2, "アルゴリズムの指定に誤りがあります。"},
    {0xff0101b3, "長さを決めるアルゴリズムで異常が発生しました。"},
    {0xff0101b4, "メロディトラックのデータタイプに誤りがあります。"},
    {0xff0101b7, "変換の際に音符の長さに異常が発生しました。"},
    {0xff0101b8, "変換の際に音符のオクターブに異常が発生しました。"},
    {0xff0101c6, "コード進行の指定に誤りがあります。"},
    {0xff0101cd, "表示データの処理で異常が発生しました。"},
    {0xff0101ce, "装飾音の処理で異常が発生しました。"},
    {0xff0101cf, "ベースのリフの処理で異常が発生しました。"},
    {0xff0101d0, "ドラムのパターン作成処理で異常が発生しました。"},
    {0xff0101d3, "リフの音の長さに異常があります。"},
    {0xff0101d4, "拍子と符割の指定に矛盾があります。"},
    {0xff0101dc, "発音タイミングの情報に誤りがあります。"},
    {0xff0101dd, "ピッチベンド情報に誤りがあります。"},
    {0xff0101e0, "音楽スタイルの指定に誤りがあります。"},
};

}  // namespace

std::string_view EngineErrorMessage(uint32_t code) {
    // This is a binary search, so a new message must go in at its code's place or lookups can miss
    // entries. For 0xff0101de, which has no entry, it stops at 0xff0101e0, and the comparison
    // below turns that into the undefined-error text.
    const auto found = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                                        [](const CodeMessage& entry, uint32_t c) { return entry.code < c; });
    // The end test comes first because a code above the last entry leaves nothing to dereference.
    if (found == std::end(kMessages) || found->code != code) return kUndefined;
    return found->message;
}

Report EngineReport(uint32_t code) {
    return Report{std::string(kEngineTag), code, std::string(EngineErrorMessage(code))};
}

void CEngineReporter::Report(uint32_t code) {
    // Counted before delivery, so a sink that reads the count finds this report already in it.
    ++count_;
    sink_.Deliver(EngineReport(code));
    // Calling an empty std::function would throw, hence the test.
    if (pause_) pause_();
}

}  // namespace tonkura
