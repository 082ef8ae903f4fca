/*
 * Names the ready-made step grids that a style row can list, so that rows refer to a grid without
 * spelling out its cells.
 */
#pragma once

#include <cstdint>

namespace tonkura {

// Named grid presets (GridPresets.cpp); None ends the list.
enum class GridPreset : int32_t {
    // Being first it is 0, so entries left out of a zero-filled list read as None.
    None,
    Acoustic,
    MysteryCave,
    KeyboardPops,
    RockEighths,
    SkaOffbeat,
    SkaDrums,
    NinetiesPops,
    GlamStomp,
    JpopDuo,
    EveningGirls,
    OkinawanPops,
    SeventiesPops,
    SymphonicRock,
    GuitarLounge,
    Bolero,
    BrassBandMarch,
    BonOdori,
    ChinaTown,
    TsugaruShamisen,
    EthnicGuitar,
    GermanPolka,
    ReggaeSkank,
    ReggaeOneDrop,
    MamboMontuno,
    CountryBoomChick,
    ChaChaCha,
    Yodel,
    AgainstWar,
    MouseTheme,
    SilkRoad,
    Nostalgic,
    ForestMusic,
    DreamWorld,
    LightPops,
    FourOnFloor,
    ClubStabs,
    TechnoPopSequence,
    EuroBeat,
};

}  // namespace tonkura
