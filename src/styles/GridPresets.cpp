#include "styles/GridPresets.h"

#include <array>
#include <iterator>

namespace tonkura {

void MarkCells(GridBlock& block, std::initializer_list<GridCell> cells) {
    for (const GridCell& cell : cells) {
        if (cell.row < 0 || cell.row >= kGridRows || cell.column < 0 || cell.column >= kGridColumns) continue;
        block.cells[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = 1;
    }
}

void MarkRowsInColumns(GridBlock& block, std::initializer_list<int> rows, std::initializer_list<int> columns) {
    for (const int row : rows) {
        for (const int column : columns) MarkCells(block, {{row, column}});
    }
}

void FlagTies(GridBlock& block, std::initializer_list<int> columns) {
    for (const int column : columns) {
        if (column >= 0 && column < kGridColumns) block.tieFlags[static_cast<size_t>(column)] = 1;
    }
}

void MarkSteps(GridBlock& block, std::initializer_list<int> rows, std::string_view steps) {
    for (size_t column = 0; column < steps.size() && column < static_cast<size_t>(kGridColumns); ++column) {
        if (steps[column] != 'x') continue;
        for (const int row : rows) MarkCells(block, {{row, static_cast<int>(column)}});
    }
}

void TieSteps(GridBlock& block, std::string_view steps) {
    for (size_t column = 0; column < steps.size() && column < static_cast<size_t>(kGridColumns); ++column) {
        if (steps[column] == '-') block.tieFlags[column] = 1;
    }
}

void SetDrumNotes(GridBlock& block, std::initializer_list<GridCell> rowNotes) {
    for (const GridCell& entry : rowNotes) {
        if (entry.row >= 0 && entry.row < kGridRows) block.rowValues[static_cast<size_t>(entry.row)] = entry.column - 35;
    }
}

namespace {

// Rows of the melodic grids with the default row values (blocks 0, 1, 3 and 4).
enum ToneRow : int {
    kRoot = 2,
    kThird = 4,
    kFifth = 6,
    kExtension = 8,
    kRootUp = 9,
    kThirdUp = 11,
    kFifthUp = 13,
};
// Rows of the drum grid with the default row values.
enum DrumRow : int {
    kKick = 1,
    kSnare = 2,
    kClap = 3,
    kClosedHat = 5,
    kOpenHat = 8,
    kCrash = 9,
};

GridBlock& Chords(StyleParams& style) { return style.rhythmGrid[kGridAccompaniment]; }
GridBlock& SecondChords(StyleParams& style) { return style.rhythmGrid[kGridSecondAccompaniment]; }
GridBlock& Drums(StyleParams& style) { return style.rhythmGrid[kGridDrums]; }
GridBlock& Bass(StyleParams& style) { return style.rhythmGrid[kGridBass]; }
GridBlock& ChordsB(StyleParams& style) { return style.rhythmGrid[kGridAccompanimentB]; }

// Strummed third, fifth and extension on a two-measure ring of 32 columns.
void AcousticPreset(StyleParams& style) {
    style.gridMode = 1;
    style.gridCarry[0] = 1;
    style.gridStrum[0] = 1;
    GridBlock& first = style.rhythmGrid[kGridAccompaniment];
    MarkRowsInColumns(first, {4, 6, 8}, {0, 4, 10, 14});
    FlagTies(first, {1, 5, 6, 7, 11, 15});
    GridBlock& second = style.rhythmGrid[kGridAccompanimentB];
    MarkRowsInColumns(second, {4, 6, 8}, {0, 2, 6, 12});
    FlagTies(second, {0, 1, 3, 4, 5, 7, 13, 14, 15});
    PropagateGridColumns(style);
}

// A broken chord on the first eight sixteenths, silent after them.
void MysteryCavePreset(StyleParams& style) {
    MarkCells(style.rhythmGrid[kGridAccompaniment], {{2, 0}, {4, 1}, {3, 2}, {5, 3}, {4, 4}, {6, 5}, {6, 7}});
}

// Syncopated electric-piano chords, dotted eighths pushing into beat three.
void KeyboardPopsPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp}, "x..x..x...x.x...");
    TieSteps(Chords(style),                             ".-..-..-...-.--.");
    PropagateGridColumns(style);
}

// Power chords (root, fifth, octave) in straight eighths.
void RockEighthsPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kRoot, kFifth, kRootUp}, "x.x.x.x.x.x.x.x.");
    TieSteps(Chords(style),                            ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

// The upstroke on every off-beat eighth.
void SkaOffbeatPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp}, "..x...x...x...x.");
    TieSteps(Chords(style),                             "...-...-...-...-");
    PropagateGridColumns(style);
}

// Kick on one and three, snare on the backbeat, hi-hat on the off-beats.
void SkaDrumsPreset(StyleParams& style) {
    GridBlock& drums = Drums(style);
    MarkSteps(drums, {kKick}, "x.......x.......");
    MarkSteps(drums, {kSnare}, "....x.......x...");
    MarkSteps(drums, {kClosedHat}, "..x...x...x...x.");
    MarkSteps(drums, {kOpenHat}, "..............x.");
}

// Sixteenth-note syncopation with held chords.
void NinetiesPopsPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kExtension}, "x..x..x...x.x.x.");
    TieSteps(Chords(style),                                ".--.--.-...-...-");
    PropagateGridColumns(style);
}

// Quarter-note power chords over a stomping kick and hand claps.
void GlamStompPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kRoot, kFifth, kRootUp}, "x...x...x...x...");
    TieSteps(Chords(style),                            ".-...-...-...-..");
    GridBlock& drums = Drums(style);
    MarkSteps(drums, {kKick}, "x.x.....x.x.....");
    MarkSteps(drums, {kSnare, kClap}, "....x.......x...");
    MarkSteps(drums, {kClosedHat}, "x.x.x.x.x.x.x.x.");
    MarkSteps(drums, {kCrash}, "x...............");
    PropagateGridColumns(style);
}

// Two measures of strummed acoustic guitar that run on across chords.
void JpopDuoPreset(StyleParams& style) {
    style.gridMode = 1;
    style.gridCarry[0] = 1;
    style.gridStrum[0] = 1;
    MarkSteps(Chords(style), {kThird, kFifth, kExtension, kRootUp}, "x.....x.x...x...");
    TieSteps(Chords(style),                                         ".--....-.--..--.");
    MarkSteps(ChordsB(style), {kThird, kFifth, kExtension, kRootUp}, "x...x.x...x.x.x.");
    TieSteps(ChordsB(style),                                         ".--..-.--..-.-.-");
    PropagateGridColumns(style);
}

// Disco off-beat stabs with a sixteenth push before the next bar.
void EveningGirlsPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp}, "..x...x...x..xx.");
    TieSteps(Chords(style),                             "...-...-...-...-");
    PropagateGridColumns(style);
}

// Single plucked notes walking up and down the chord, each held an eighth.
void OkinawanPopsPreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRoot, 0}, {kFifth, 2}, {kRootUp, 4}, {kFifth, 6}, {kThird, 8}, {kFifth, 10}, {kRootUp, 12}, {kThirdUp, 14}});
    TieSteps(chords, ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

// Laid-back guitar chords: long on one and three, short pushes before them.
void SeventiesPopsPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kExtension}, "x.....x.x.....x.");
    TieSteps(Chords(style),                                ".---...-.---...-");
    PropagateGridColumns(style);
}

// Strings of the second accompaniment holding half notes under the band.
void SymphonicRockPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kRoot, kFifth, kRootUp, kThirdUp}, "x.......x.......");
    TieSteps(SecondChords(style),                                      ".-------.-------");
    PropagateGridColumns(style);
}

// Swing comping in triplet columns: on one and on the last triplet of two.
void GuitarLoungePreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kExtension}, "x....x...x..");
    TieSteps(Chords(style),                                ".-....--..-.");
    PropagateGridColumns(style);
}

// Three-four: strings on every beat, the snare's ostinato in the drum grid.
void BoleroPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kRoot, kFifth, kRootUp}, "x...x...x...");
    TieSteps(SecondChords(style),                            ".---.---.---");
    GridBlock& drums = Drums(style);
    MarkSteps(drums, {kSnare}, "x.xxx.x.xxx.");
    MarkSteps(drums, {7}, "x.......x...");  // low tom under the first and third beats
    PropagateGridColumns(style);
}

// Brass off-beats ("pah") on two and four, the tuba's root and fifth on one and three.
void BrassBandMarchPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kThird, kFifth, kRootUp}, "....x.......x...");
    TieSteps(SecondChords(style),                             ".....-.......-..");
    MarkSteps(Bass(style), {kRoot}, "x...............");
    MarkSteps(Bass(style), {kFifth}, "........x.......");
    TieSteps(Bass(style), ".--......--.....");
    PropagateGridColumns(style);
}

// Festival drum: the big drum's "don", the rim's "ka" and the hand cymbals.
void BonOdoriPreset(StyleParams& style) {
    GridBlock& drums = Drums(style);
    SetDrumNotes(drums, {{0, 41}, {3, 76}, {4, 55}});
    MarkSteps(drums, {0}, "x...x.x.x...x...");
    MarkSteps(drums, {3}, "..x.......x.x.x.");
    MarkSteps(drums, {4}, "x.......x.......");
}

// Pentatonic broken chord rising over two octaves and falling back.
void ChinaTownPreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRoot, 0}, {kThird, 2}, {kFifth, 4}, {kRootUp, 6}, {kThirdUp, 8}, {kRootUp, 10}, {kFifth, 12}, {kThird, 14}});
    TieSteps(chords, ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

// Driving struck sixteenths with open strings, no held notes.
void TsugaruShamisenPreset(StyleParams& style) {
    MarkCells(Chords(style), {{kRoot, 0}, {kRootUp, 1}, {kFifth, 2}, {kRootUp, 3}, {kRoot, 4}, {kRootUp, 6}, {kFifth, 7},
                              {kRoot, 8}, {kRootUp, 9}, {kFifth, 10}, {kRootUp, 11}, {kRoot, 12}, {kFifth, 14}, {kRootUp, 15}});
}

// Rasgueado: full chords with quick repeated strokes.
void EthnicGuitarPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kRoot, kThird, kFifth, kRootUp}, "x..x..x.x.x.x.x.");
    TieSteps(Chords(style),                                    ".-.....-...-...-");
    PropagateGridColumns(style);
}

// Oom-pah: chords on the off-beats, the bass on every beat between root and fifth.
void GermanPolkaPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kThird, kFifth, kRootUp}, "..x...x...x...x.");
    TieSteps(SecondChords(style),                             "...-...-...-...-");
    MarkSteps(Bass(style), {kRoot}, "x.......x.......");
    MarkSteps(Bass(style), {kFifth}, "....x.......x...");
    TieSteps(Bass(style), ".-...-...-...-..");
    PropagateGridColumns(style);
}

// The skank: short chords on two and four.
void ReggaeSkankPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp}, "....x.......x...");
    TieSteps(Chords(style),                             ".....-.......-..");
    PropagateGridColumns(style);
}

// One drop: kick and snare together on three, steady hi-hat eighths.
void ReggaeOneDropPreset(StyleParams& style) {
    GridBlock& drums = Drums(style);
    MarkSteps(drums, {kKick, kSnare}, "........x.......");
    MarkSteps(drums, {kClosedHat}, "x.x.x.x.x.x.x.x.");
    MarkSteps(drums, {kOpenHat}, "..............x.");
}

// Brass riff of the second accompaniment and the tumbao bass (the one tied over from four).
void MamboMontunoPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kThird, kFifth, kRootUp}, "x..x..x...x.x...");
    TieSteps(SecondChords(style),                             ".......-.....-..");
    MarkSteps(Bass(style), {kFifth}, "......x.........");
    MarkSteps(Bass(style), {kRoot}, "............x...");
    TieSteps(Bass(style), "-......-.....---");
    PropagateGridColumns(style);
}

// Boom-chick: alternating bass on one and three, banjo chords on two and four.
void CountryBoomChickPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kThird, kFifth, kRootUp}, "....x.......x.x.");
    TieSteps(SecondChords(style),                             ".....-.......-..");
    MarkSteps(Bass(style), {kRoot}, "x...............");
    MarkSteps(Bass(style), {kFifth}, "........x.......");
    TieSteps(Bass(style), ".--.......--....");
    PropagateGridColumns(style);
}

// One, two, three, cha-cha.
void ChaChaChaPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp}, "x...x...x...x.x.");
    TieSteps(Chords(style),                             ".-...-...-.....-");
    PropagateGridColumns(style);
}

// Three-four oom-pah-pah: accordion on two and three, the bass on one.
void YodelPreset(StyleParams& style) {
    MarkSteps(SecondChords(style), {kThird, kFifth, kRootUp}, "....x...x...");
    TieSteps(SecondChords(style),                             ".....-...-..");
    MarkSteps(Bass(style), {kRoot}, "x...........");
    TieSteps(Bass(style), ".--.........");
    PropagateGridColumns(style);
}

// Finger-picked folk guitar: the thumb on root and fifth, fingers between.
void AgainstWarPreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRoot, 0}, {kThirdUp, 2}, {kFifth, 4}, {kRootUp, 6}, {kRoot, 8}, {kThirdUp, 10}, {kFifth, 12}, {kRootUp, 14}});
    TieSteps(chords, ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

// A bouncing shuffle in triplet columns: long-short pairs.
void MouseThemePreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRootUp, 0}, {kFifth, 2}, {kThirdUp, 3}, {kFifth, 5}, {kRootUp, 6}, {kFifth, 8}, {kFifthUp, 9}, {kThirdUp, 11}});
    TieSteps(chords, ".-..-..-..-.");
    PropagateGridColumns(style);
}

// A drone in one section, a rising arpeggio in the next (alternating by section).
void SilkRoadPreset(StyleParams& style) {
    style.gridMode = 2;
    MarkSteps(Chords(style), {kRoot, kFifth}, "x...............");
    TieSteps(Chords(style),                   ".---------------");
    MarkCells(ChordsB(style), {{kRoot, 0}, {kFifth, 2}, {kRootUp, 4}, {kThirdUp, 6}, {kFifthUp, 8}, {kThirdUp, 10}, {kRootUp, 12}, {kFifth, 14}});
    TieSteps(ChordsB(style), ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

// Sixteenth arpeggio up and down, then the third held for the rest of the bar.
void NostalgicPreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRoot, 0}, {kFifth, 1}, {kRootUp, 2}, {kThirdUp, 3}, {kFifthUp, 4}, {kThirdUp, 5}, {kRootUp, 6}, {kFifth, 7}, {kThird, 8}});
    TieSteps(chords, ".........-------");
    PropagateGridColumns(style);
}

// Gentle harp-like notes of uneven length.
void ForestMusicPreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kThird, 0}, {kRootUp, 0}, {kFifth, 3}, {kThirdUp, 4}, {kRootUp, 7}, {kFifthUp, 8}, {kThirdUp, 11}, {kFifth, 12}, {kRootUp, 15}});
    TieSteps(chords, ".--..--..--..--.");
    PropagateGridColumns(style);
}

// A celesta arpeggio over two measures that runs on across chords.
void DreamWorldPreset(StyleParams& style) {
    style.gridMode = 1;
    style.gridCarry[0] = 1;
    MarkCells(Chords(style), {{kRootUp, 0}, {kThirdUp, 2}, {kFifthUp, 4}, {kThirdUp, 6}, {kRootUp, 8}, {kFifth, 10}, {kThird, 12}, {kFifth, 14}});
    TieSteps(Chords(style), ".-.-.-.-.-.-.-.-");
    MarkCells(ChordsB(style), {{kRoot, 0}, {kFifth, 2}, {kRootUp, 4}, {kFifthUp, 6}, {kThirdUp, 8}, {kRootUp, 10}, {kFifth, 12}, {kRootUp, 14}});
    TieSteps(ChordsB(style), ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

// Sparkling sixteenths in the upper octave, the last beat held.
void LightPopsPreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRootUp, 0}, {kThirdUp, 1}, {kFifthUp, 2}, {kThirdUp, 3}, {kRootUp, 4}, {kFifthUp, 6}, {kThirdUp, 7},
                       {kRootUp, 8}, {kThirdUp, 9}, {kFifthUp, 10}, {kThirdUp, 11}, {kRootUp, 12}});
    TieSteps(chords, ".....-.......---");
    PropagateGridColumns(style);
}

// Kick on every beat, claps on two and four, open hi-hat on the off-beats.
void FourOnFloorPreset(StyleParams& style) {
    GridBlock& drums = Drums(style);
    MarkSteps(drums, {kKick}, "x...x...x...x...");
    MarkSteps(drums, {kClap}, "....x.......x...");
    MarkSteps(drums, {kOpenHat}, "..x...x...x...x.");
    MarkSteps(drums, {kClosedHat}, ".x.x.x.x.x.x.x.x");
}

// Short synth stabs around the beat.
void ClubStabsPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp}, "..x..x....x..x..");
    TieSteps(Chords(style),                             "...-.......-....");
    PropagateGridColumns(style);
}

// A sixteenth-note sequencer line on root, fifth and octave.
void TechnoPopSequencePreset(StyleParams& style) {
    GridBlock& chords = Chords(style);
    MarkCells(chords, {{kRoot, 0}, {kRootUp, 1}, {kFifth, 2}, {kRootUp, 3}, {kRoot, 4}, {kRootUp, 5}, {kFifth, 6}, {kThirdUp, 7},
                       {kRoot, 8}, {kRootUp, 9}, {kFifth, 10}, {kRootUp, 11}, {kRoot, 12}, {kRootUp, 13}, {kFifth, 14}});
    TieSteps(chords, "...............-");
    PropagateGridColumns(style);
}

// Off-beat synth chords and the octave-jumping bass in eighths.
void EuroBeatPreset(StyleParams& style) {
    MarkSteps(Chords(style), {kThird, kFifth, kRootUp, kThirdUp}, "..x...x..xx...x.");
    TieSteps(Chords(style),                                       "...-...-...-...-");
    MarkSteps(Bass(style), {kRoot}, "x...x...x...x...");
    MarkSteps(Bass(style), {kRootUp}, "..x...x...x...x.");
    TieSteps(Bass(style), ".-.-.-.-.-.-.-.-");
    PropagateGridColumns(style);
}

using PresetRoutine = void (*)(StyleParams&);

struct PresetEntry {
    GridPreset preset;
    PresetRoutine routine;
};

constexpr PresetEntry kPresets[] = {
    {GridPreset::Acoustic, AcousticPreset},
    {GridPreset::MysteryCave, MysteryCavePreset},
    {GridPreset::KeyboardPops, KeyboardPopsPreset},
    {GridPreset::RockEighths, RockEighthsPreset},
    {GridPreset::SkaOffbeat, SkaOffbeatPreset},
    {GridPreset::SkaDrums, SkaDrumsPreset},
    {GridPreset::NinetiesPops, NinetiesPopsPreset},
    {GridPreset::GlamStomp, GlamStompPreset},
    {GridPreset::JpopDuo, JpopDuoPreset},
    {GridPreset::EveningGirls, EveningGirlsPreset},
    {GridPreset::OkinawanPops, OkinawanPopsPreset},
    {GridPreset::SeventiesPops, SeventiesPopsPreset},
    {GridPreset::SymphonicRock, SymphonicRockPreset},
    {GridPreset::GuitarLounge, GuitarLoungePreset},
    {GridPreset::Bolero, BoleroPreset},
    {GridPreset::BrassBandMarch, BrassBandMarchPreset},
    {GridPreset::BonOdori, BonOdoriPreset},
    {GridPreset::ChinaTown, ChinaTownPreset},
    {GridPreset::TsugaruShamisen, TsugaruShamisenPreset},
    {GridPreset::EthnicGuitar, EthnicGuitarPreset},
    {GridPreset::GermanPolka, GermanPolkaPreset},
    {GridPreset::ReggaeSkank, ReggaeSkankPreset},
    {GridPreset::ReggaeOneDrop, ReggaeOneDropPreset},
    {GridPreset::MamboMontuno, MamboMontunoPreset},
    {GridPreset::CountryBoomChick, CountryBoomChickPreset},
    {GridPreset::ChaChaCha, ChaChaChaPreset},
    {GridPreset::Yodel, YodelPreset},
    {GridPreset::AgainstWar, AgainstWarPreset},
    {GridPreset::MouseTheme, MouseThemePreset},
    {GridPreset::SilkRoad, SilkRoadPreset},
    {GridPreset::Nostalgic, NostalgicPreset},
    {GridPreset::ForestMusic, ForestMusicPreset},
    {GridPreset::DreamWorld, DreamWorldPreset},
    {GridPreset::LightPops, LightPopsPreset},
    {GridPreset::FourOnFloor, FourOnFloorPreset},
    {GridPreset::ClubStabs, ClubStabsPreset},
    {GridPreset::TechnoPopSequence, TechnoPopSequencePreset},
    {GridPreset::EuroBeat, EuroBeatPreset},
};

}  // namespace

void ApplyGridPreset(GridPreset preset, StyleParams& style) {
    for (const PresetEntry& entry : kPresets) {
        if (entry.preset == preset) {
            entry.routine(style);
            return;
        }
    }
}

void ApplyGridPreset(const GridPresetDefinition& preset, StyleParams& style) {
    for (size_t b = 0; b < preset.writesBlock.size(); ++b) {
        if (preset.writesBlock[b]) style.rhythmGrid[b] = preset.record.rhythmGrid[b];
    }
    if (preset.setsMode) style.gridMode = preset.record.gridMode;
    if (preset.setsCarry) style.gridCarry = preset.record.gridCarry;
    if (preset.setsStrum) style.gridStrum = preset.record.gridStrum;
}

std::span<const GridPreset> AllGridPresets() {
    static const auto presets = [] {
        std::array<GridPreset, std::size(kPresets)> list{};
        for (size_t i = 0; i < list.size(); ++i) list[i] = kPresets[i].preset;
        return list;
    }();
    return presets;
}

}  // namespace tonkura
