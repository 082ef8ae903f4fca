#include <algorithm>
#include <string>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/InstrumentNames.h"
#include "app/commands/CommandGroups.h"
#include "styles/StyleInstruments.h"
#include "styles/StyleLibrary.h"

namespace tonkura {
namespace {

constexpr int kLastCategory = kStyleCategoryCount - 1;
constexpr int kLastSlot = kStyleSlotCount - 1;
constexpr int kPartOffInstrument = 256;

enum Part { kMelody = 0, kSolo, kAccompaniment, kSubAccompaniment };
// The channels of the arranged song, so an audition sounds as the part will.
constexpr int kAuditionChannel[] = {1, 15, 3, 7};

int32_t& InstrumentOf(SongAttributes& attributes, Part part) {
    switch (part) {
        case kMelody: return attributes.songInstrument;
        case kSolo: return attributes.soloInstrument;
        case kAccompaniment: return attributes.accompanimentInstrument;
        case kSubAccompaniment: break;
    }
    return attributes.subAccompanimentInstrument;
}

void AnnounceStyle(CGuideDlg& guide) {
    SongAttributes& a = guide.Song().attributes();
    const StyleInstruments instruments = StyleInstrumentsOf(a.category, a.style);
    a.songInstrument = instruments.melody;
    a.soloInstrument = instruments.melody;
    a.accompanimentInstrument = instruments.accompaniment;
    a.subAccompanimentInstrument = instruments.subAccompaniment;
    std::string text = "ソロ楽器 " + std::string(InstrumentName(a.soloInstrument)) + " 歌楽器 " +
                       std::string(InstrumentName(a.songInstrument)) + " ";
    if (a.accompanimentInstrument != kPartOffInstrument) {
        text += "伴奏楽器 " + std::string(InstrumentName(a.accompanimentInstrument));
    }
    if (a.subAccompanimentInstrument != kPartOffInstrument) {
        text += "副伴奏楽器 " + std::string(InstrumentName(a.subAccompanimentInstrument));
    }
    guide.SpeakText("カテゴリ " + std::string(CategoryName(a.category)) + " スタイル " +
                    std::string(DefinedStyleName(a.category, a.style)) + " " + text);
    guide.SendInstruments();
}

// The next category in the step's direction that holds a style; a category whose file is
// missing holds none and is stepped over. The same category when none holds one.
int NextCategory(int category, int step) {
    for (int tries = 0; tries <= kLastCategory; ++tries) {
        category += step;
        if (category > kLastCategory) category = 0;
        if (category < 0) category = kLastCategory;
        if (CategoryHasStyles(category)) break;
    }
    return category;
}

void ChangeCategory(CGuideDlg& guide, int step) {
    SongAttributes& a = guide.Song().attributes();
    a.category = NextCategory(std::clamp(static_cast<int>(a.category), 0, kLastCategory), step);
    a.style = FirstStyleSlot(a.category);
    AnnounceStyle(guide);
}

void ChangeStyle(CGuideDlg& guide, int step) {
    SongAttributes& a = guide.Song().attributes();
    // A song file may carry a category outside the catalogue, or one whose file is missing:
    // it comes to the first style of the next category that holds one.
    if (CategoryName(a.category).empty()) a.category = 0;
    if (!CategoryHasStyles(a.category)) {
        a.category = NextCategory(a.category, 1);
        a.style = FirstStyleSlot(a.category);
        AnnounceStyle(guide);
        return;
    }
    int slot = std::clamp(static_cast<int>(a.style), 1, kLastSlot);
    // A category that holds a style ends this within one round.
    for (int tries = 0; tries < kLastSlot; ++tries) {
        slot += step;
        if (slot > kLastSlot) slot = 1;
        if (slot < 1) slot = kLastSlot;
        if (!DefinedStyleName(a.category, slot).empty()) break;
    }
    a.style = slot;
    AnnounceStyle(guide);
}

void ChangeInstrument(CGuideDlg& guide, Part part, int step) {
    int32_t& instrument = InstrumentOf(guide.Song().attributes(), part);
    instrument = instrument == kPartOffInstrument ? 127 : std::clamp(instrument + step, 0, 127);
    guide.SpeakText(InstrumentName(instrument));
    guide.Sounds().AuditionInstrument(instrument, kAuditionChannel[part]);
}

// Off, the arrangement plays the patterns exactly as written; on, as a band would play them.
void ToggleExpression(CGuideDlg& guide) {
    GuideSettings& settings = guide.MutableSettings();
    settings.expression = !settings.expression;
    guide.SpeakText(settings.expression ? "表情をオンにしました。" : "表情をオフにしました。");
}

}  // namespace

void RegisterStyleCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(264, [&guide](uint32_t) { ChangeCategory(guide, 1); });
    registry.Add(267, [&guide](uint32_t) { ChangeCategory(guide, -1); });
    registry.Add(265, [&guide](uint32_t) { ChangeStyle(guide, 1); });
    registry.Add(268, [&guide](uint32_t) { ChangeStyle(guide, -1); });
    registry.Add(269, [&guide](uint32_t) { ToggleExpression(guide); });
    // 513/514 melody, 515/516 solo, 517/518 accompaniment, 519/520 sub-accompaniment.
    registry.AddRange(513, 520, [&guide](uint32_t id) {
        const auto offset = static_cast<int>(id - 513);
        ChangeInstrument(guide, static_cast<Part>(offset / 2), offset % 2 == 0 ? 1 : -1);
    });
}

}  // namespace tonkura
