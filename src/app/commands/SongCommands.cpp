/*
 * Registers the commands that speak the song's summary and lyrics and step its tempo. The handlers
 * hold the dialog by reference, so it must outlive them, and they ask it for the song on each run.
 */
#include <algorithm>
#include <string>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"

namespace tonkura {
namespace {

void ChangeTempo(CGuideDlg& guide, int step) {
    // A reference into the song's attributes, so the clamped value is stored at once. At a limit
    // the tempo stays put but is still spoken.
    int32_t& tempo = guide.Song().attributes().tempo;
    tempo = std::clamp(tempo + step, kMinTempo, kMaxTempo);
    guide.SpeakText("テンポ「" + std::to_string(tempo) + "BPM」");
}

void SongInfo(CGuideDlg& guide) {
    const CSongData& song = guide.Song();
    const SongAttributes& attributes = song.attributes();
    // The placeholder is only spoken; the stored title stays empty.
    const std::string title = attributes.title.empty() ? "名称未設定" : attributes.title;
    guide.SpeakText("タイトル「" + title + "」拍子「よんぶんの" + std::to_string(song.beatsPerMeasure()) +
                    "」テンポ「" + std::to_string(attributes.tempo) + "BPM」小節数「" +
                    std::to_string(song.measureCount()) + "」");
}

}  // namespace

void RegisterSongCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(1025, [&guide](uint32_t) { SongInfo(guide); });
    registry.Add(1026, [&guide](uint32_t) {
        guide.SpeakText(guide.Song().lyricsText(), guide.Song().attributes().showLyricsText == 1);
    });
    // "Up" lowers the tempo and "down" raises it: kept as users know it.
    registry.Add(1027, [&guide](uint32_t) { ChangeTempo(guide, -1); });
    registry.Add(1028, [&guide](uint32_t) { ChangeTempo(guide, 1); });
}

}  // namespace tonkura
