#include "engine/drums/DrumPatterns.h"

#include <iterator>
#include <vector>

#include "engine/drums/Grooves.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
constexpr PatternEntry kPatterns[] = {
    {1, PlayDrum1},
    {2, PlayDrum2},
    {3, PlayDrum3},
    {4, PlayDrum4},
    {5, PlayDrum5},
    {6, PlayDrum6},
    {7, PlayDrum7},
    {8, PlayDrum8},
    {9, PlayDrum9},
    {10, PlayDrum10},
    {11, PlayDrum11},
    {12, PlayDrum12},
    {13, PlayDrum13},
    {14, PlayDrum14},
    {15, PlayDrum15},
    {16, PlayDrum16},
    {17, PlayDrum17},
    {18, PlayDrum18},
    {19, PlayDrum19},
    {20, PlayDrum20},
    {21, PlayDrum21},
    {22, PlayDrum22},
    {23, PlayDrum23},
    {24, PlayDrum24},
    {25, PlayDrum25},
    {26, PlayDrum26},
    {27, PlayDrum27},
    {28, PlayDrum28},
    {29, PlayDrum29},
    {30, PlayDrum30},
    {31, PlayDrum31},
    {32, PlayDrum32},
    {33, PlayDrum33},
    {34, PlayDrum34},
    {35, PlayDrum35},
    {36, PlayDrum36},
    {37, PlayDrum37},
    {38, PlayDrum38},
    {39, PlayDrum39},
    {40, PlayGrooveNumber<40>},
    {41, PlayGrooveNumber<41>},
    {42, PlayGrooveNumber<42>},
    {43, PlayGrooveNumber<43>},
    {44, PlayGrooveNumber<44>},
    {45, PlayGrooveNumber<45>},
    {46, PlayGrooveNumber<46>},
    {47, PlayGrooveNumber<47>},
    {48, PlayGrooveNumber<48>},
    {49, PlayGrooveNumber<49>},
    {50, PlayGrooveNumber<50>},
    {51, PlayGrooveNumber<51>},
    {52, PlayGrooveNumber<52>},
    {53, PlayGrooveNumber<53>},
    {54, PlayGrooveNumber<54>},
    {55, PlayGrooveNumber<55>},
};

// What each pattern plays, a line each (for listings).
constexpr std::pair<int, std::string_view> kLines[] = {
    {1, "eighth-note kick, snare and hat backbeat; at low density a side stick in the first half of the song, the snare after"},
    {2, "an eight-beat rock groove with a double kick and an open hat every other measure; a shuffle with triplet feel"},
    {3, "a sixteen-beat funk groove with syncopated kicks; a half-time shuffle with triplet feel"},
    {4, "thirty-two codes drawn at random (hat, kick, snare, their pairs, silence) for the song"},
    {5, "bossa nova: kick on and before the beat, side stick on the clave"},
    {6, "reggae one drop: hats on the eighths, kick and snare together on the third beat"},
    {7, "a march with snare strokes and rolls between kick and hat"},
    {8, "disco: kick and snare on the beats, open hats across the bar lines"},
    {9, "samba: kick and hat on every beat and its last sixteenth, side stick accents"},
    {10, "agogo bells, sixteenths above density 100, eighths otherwise"},
    {11, "swing on the ride with feathered kicks (triplet feel); even eighths on the ride otherwise"},
    {12, "a side-stick ballad, straight or in triplets"},
    {13, "a sixteen-beat pop groove with an open hat on each beat's off-beat sixteenth"},
    {14, "the default sixteen-beat groove with drawn fills"},
    {15, "built per chord entry: kick and snare beats, a kick on the and of three, a tom fill at a section's end"},
    {16, "a slow eight-beat with rests; hats only above density 100"},
    {17, "kick and hat with open hats, no snare; kick, side stick and hats with triplet feel"},
    {18, "a half-time feel built per chord entry, a tom roll at a section's end"},
    {19, "a blues shuffle (triplet feel); a straight eight-beat with a double kick otherwise"},
    {20, "a half-time hip-hop groove, straight or swung"},
    {21, "thirty-two codes drawn at random among the first 31 sounds, on eighths"},
    {22, "silence with 0 to 8 random hits a chord entry"},
    {23, "a seventy-step program: seven measures of rock groove in three shapes and a tom fill into a cymbal"},
    {24, "a sixteen-beat ballad with rests; a six-eight ballad with side stick in triplet feel"},
    {25, "four on the floor with open hats on the off-beats"},
    {26, "a Latin groove with side stick on the clave and a tom answer"},
    {27, "festival drums built per chord entry: floor tom, bongo and agogo, a floor-tom roll at a section's end"},
    {28, "the style's own drum grid"},
    {29, "a sixty-four-step cycle of silences with son-clave claves, kick, snare and woodblock"},
    {30, "bells built per chord entry: bell tree, triangles, jingle bell, a vibraslap at a section's end"},
    {31, "a tom groove circling the three toms over the kick"},
    {32, "jazz-rock on the ride with snare backbeats"},
    {33, "kick and snare together with tambourine and cowbell accents"},
    {34, "tambourine sixteenths over kick and snare, cowbell pairs"},
    {35, "a broken electronic groove of kick-and-hat and snare-and-cowbell hits"},
    {36, "claves, conga and low kick: a shuffle (triplet feel), sixteenths with bell tree (density > 100), eighths otherwise"},
    {37, "taiko: the floor tom alone on and before the beats"},
    {38, "a sparse figure: kick, hat and claves, the snare on the third beat"},
    {39, "figures a beat (kick and hat, snare, kick and open hat, tom fill); a kick on entries off the beat grid"},
};

}  // namespace

std::span<const PatternEntry> DrumPatterns() { return kPatterns; }
std::span<const std::pair<int, std::string_view>> DrumPatternLines() {
    // The grooves' lines live beside their charts.
    static const std::vector<std::pair<int, std::string_view>> lines = [] {
        std::vector<std::pair<int, std::string_view>> all(std::begin(kLines), std::end(kLines));
        for (const Groove& groove : DrumGrooves()) all.emplace_back(groove.number, groove.line);
        return all;
    }();
    return lines;
}

}  // namespace tonkura
