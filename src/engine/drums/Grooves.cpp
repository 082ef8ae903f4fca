/*
 * Holds drum grooves as text charts and plays the one it is given over the whole song. Each chart
 * line pairs a percussion note with a string of marks, one mark a step. PlayGroove picks the chart
 * by metre and feel, then repeats it measure by measure, turning marks into velocities with
 * VelocityOf. Straight charts use 24-tick steps, four to a beat; swung charts use 32-tick steps,
 * three to a beat. A chart's length must therefore match its metre: 16 or 12 marks in four, 12 or
 * 9 in three.
 */
#include "engine/drums/Grooves.h"

#include <algorithm>
#include <iterator>

namespace tonkura {
namespace {

// General MIDI percussion notes the charts use.
enum Drum : int {
    kKick = 36,
    kSideStick = 37,
    kSnare = 38,
    kClap = 39,
    kFloorTom = 41,
    kClosedHat = 42,
    kPedalHat = 44,
    kOpenHat = 46,
    kCrash = 49,
    kRide = 51,
    kCowbell = 56,
    kOpenConga = 63,
};

// 40: rock eight-beat.
constexpr GrooveLine kRockFour[] = {
    {kKick, "X.......x.x....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
// Twelve steps of 24 ticks fill a 288-tick bar, with beats on steps 0, 4 and 8. The snare on three
// is softer than on two, 80 against 100.
constexpr GrooveLine kRockThree[] = {
    {kKick, "X..........."}, {kSnare, "....X...x..."}, {kClosedHat, "x.x.x.x.x.x."}};
// Also twelve marks, but of 32 ticks, so the beats fall on steps 0, 3, 6 and 9. The hat leaves out
// the middle triplet of each beat, which makes the shuffle.
constexpr GrooveLine kRockSwungFour[] = {
    {kKick, "X.....x.x..."}, {kSnare, "...X.....X.."}, {kClosedHat, "x.xx.xx.xx.x"}};
// Nine steps of 32 ticks fill the same 288 ticks as twelve of 24.
constexpr GrooveLine kRockSwungThree[] = {
    {kKick, "X........"}, {kSnare, "...X..x.."}, {kClosedHat, "x.xx.xx.x"}};

// 41: pop sixteen-beat.
constexpr GrooveLine kPopFour[] = {{kKick, "X......x..x....."},
                                   {kSnare, "....X.......X..."},
                                   {kClosedHat, "xoxoxoxoxoxoxo.o"},
                                   {kOpenHat, "..............x."}};
// The second kick, on step 7, comes a sixteenth before beat three. With no open hat in this chart,
// the closed hat runs through without a gap.
constexpr GrooveLine kPopThree[] = {
    {kKick, "X......x...."}, {kSnare, "....X...x..."}, {kClosedHat, "xoxoxoxoxoxo"}};
// The hat plays all three triplets of a beat at 80, 45 and 80.
constexpr GrooveLine kPopSwungFour[] = {
    {kKick, "X.....x.x..."}, {kSnare, "...X.....X.."}, {kClosedHat, "xoxxoxxoxxox"}};
// The kick keeps only beat one here, and the snare takes two and three.
constexpr GrooveLine kPopSwungThree[] = {
    {kKick, "X........"}, {kSnare, "...X..X.."}, {kClosedHat, "xoxxoxxox"}};

// 42: four on the floor, claps on the backbeat, open hats on the off-beats.
constexpr GrooveLine kFloorFour[] = {{kKick, "X...X...X...X..."},
                                     {kClap, "....x.......x..."},
                                     {kClosedHat, "xo.oxo.oxo.oxo.o"},
                                     {kOpenHat, "..x...x...x...x."}};
// The closed hat rests on steps 2, 6 and 10, just where the open hat sounds, so the two never
// strike together.
constexpr GrooveLine kFloorThree[] = {
    {kKick, "X...X...X..."}, {kClap, "....x...x..."}, {kClosedHat, "xo.oxo.oxo.o"}, {kOpenHat, "..x...x...x."}};
// The off-beat moves to the last triplet: the open hat sounds 64 ticks into each beat instead of
// 48.
constexpr GrooveLine kFloorSwungFour[] = {
    {kKick, "X..X..X..X.."}, {kClap, "...x.....x.."}, {kClosedHat, "x..x..x..x.."}, {kOpenHat, "..x..x..x..x"}};
// The four-beat swung chart cut down by one beat.
constexpr GrooveLine kFloorSwungThree[] = {
    {kKick, "X..X..X.."}, {kClap, "...x..x.."}, {kClosedHat, "x..x..x.."}, {kOpenHat, "..x..x..x"}};

// 43: electro pop: four on the floor with a snare backbeat and eighth hats.
constexpr GrooveLine kElectroFour[] = {{kKick, "X...X...X...X..."},
                                       {kSnare, "....X.......X..."},
                                       {kClap, "............x..x"},
                                       {kClosedHat, "x.x.x.x.x.x.x.x."}};
// Leaves out the clap, which in four marks steps 12 and 15 of the last beat.
constexpr GrooveLine kElectroThree[] = {
    {kKick, "X...X...X..."}, {kSnare, "....X...X..."}, {kClosedHat, "x.x.x.x.x.x."}};

// 44: swing on the ride, the hi-hat's foot on two and four, feathered kick.
constexpr GrooveLine kSwingFour[] = {{kRide, "x...x.x.x...x.x."},
                                     {kPedalHat, "....x.......x..."},
                                     {kKick, "o...o...o...o..."},
                                     {kSnare, "..........o....."}};
// One full kick on the first beat replaces the soft quarters of the chart in four.
constexpr GrooveLine kSwingThree[] = {
    {kRide, "x...x.x.x..."}, {kPedalHat, "....x...x..."}, {kKick, "X..........."}, {kSnare, "..........o."}};
// Ride strokes on steps 5 and 11 are the last triplets of beats two and four, leading into three
// and one. The soft snare on step 8 does the same before beat four.
constexpr GrooveLine kSwingSwungFour[] = {
    {kRide, "x..x.xx..x.x"}, {kPedalHat, "...x.....x.."}, {kKick, "o..o..o..o.."}, {kSnare, "........o..."}};
// The soft snare sits on the bar's last triplet and leads into the next bar.
constexpr GrooveLine kSwingSwungThree[] = {
    {kRide, "x..x.xx.."}, {kPedalHat, "...x..x.."}, {kKick, "X........"}, {kSnare, "........o"}};

// 45: a brushed ballad: ride quarters, snare swishes and a soft backbeat.
constexpr GrooveLine kBrushFour[] = {{kKick, "x.......x......."},
                                     {kSnare, "o.o.x.o.o.o.x.o."},
                                     {kRide, "x...x...x...x..."},
                                     {kPedalHat, "....x.......x..."}};
// The snare plays every eighth, at 45 except for the 80 on beats two and three.
constexpr GrooveLine kBrushThree[] = {
    {kKick, "x..........."}, {kSnare, "o.o.x.o.x.o."}, {kRide, "x...x...x..."}, {kPedalHat, "....x...x..."}};
// The soft snare strokes fall on beats one and three and on the last triplet of each beat.
constexpr GrooveLine kBrushSwungFour[] = {
    {kKick, "x.....x....."}, {kSnare, "o.ox.oo.ox.o"}, {kRide, "x..x..x..x.."}, {kPedalHat, "...x.....x.."}};
// Same snare idea in three: 80 on beats two and three, 45 on one and on the last triplets.
constexpr GrooveLine kBrushSwungThree[] = {
    {kKick, "x........"}, {kSnare, "o.ox.ox.o"}, {kRide, "x..x..x.."}, {kPedalHat, "...x..x.."}};

// 46: shuffle with a backbeat: a shuffled ride, or a train beat when straight.
constexpr GrooveLine kShuffleFour[] = {
    {kKick, "X.......x......."}, {kSnare, "..o.X.o...o.X.o."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
// Plain backbeat only; the soft snare strokes of the chart in four are left out.
constexpr GrooveLine kShuffleThree[] = {
    {kKick, "X..........."}, {kSnare, "....X...X..."}, {kClosedHat, "x.x.x.x.x.x."}};
// The kick plays every beat, at 100 on one and three and 80 on two and four. The ride takes over
// from the closed hat, whose foot marks the backbeat.
constexpr GrooveLine kShuffleSwungFour[] = {
    {kKick, "X..x..X..x.."}, {kSnare, "...X.....X.."}, {kRide, "x.xx.xx.xx.x"}, {kPedalHat, "...x.....x.."}};
// The kick keeps only the first beat here.
constexpr GrooveLine kShuffleSwungThree[] = {
    {kKick, "X........"}, {kSnare, "...X..X.."}, {kRide, "x.xx.xx.x"}, {kPedalHat, "...x..x.."}};

// 47: a march: bass drum on one and three, snare figure, hand cymbals on the backbeat.
constexpr GrooveLine kMarchFour[] = {
    {kKick, "X.......X......."}, {kSnare, "X.oox.x.X.oox.x."}, {kCrash, "....x.......x..."}};
// The two soft sixteenths on steps 2 and 3 lead into beat two. This groove has no swung charts, so
// it plays these 24-tick steps even with triplet feel.
constexpr GrooveLine kMarchThree[] = {{kKick, "X..........."}, {kSnare, "X.oox.x.x.x."}, {kCrash, "....x...x..."}};

// 48: reggae one drop: kick and rim together on three, hats on the eighths.
constexpr GrooveLine kOneDropFour[] = {{kKick, "........X......."},
                                       {kSideStick, "........x......."},
                                       {kClosedHat, "x.x.x.x.x.x.x.x."},
                                       {kOpenHat, "..............x."}};
// Step 8 is beat three, at tick 192; beats one and two have no kick.
constexpr GrooveLine kOneDropThree[] = {
    {kKick, "........X..."}, {kSideStick, "........x..."}, {kClosedHat, "x.x.x.x.x.x."}};
// Step 6 of 32 ticks is again tick 192, so the drop stays on beat three.
constexpr GrooveLine kOneDropSwungFour[] = {
    {kKick, "......X....."}, {kSideStick, "......x....."}, {kClosedHat, "x.xx.xx.xx.x"}};
// The drop is on the last beat of the bar, as in the straight chart in three.
constexpr GrooveLine kOneDropSwungThree[] = {
    {kKick, "......X.."}, {kSideStick, "......x.."}, {kClosedHat, "x.xx.xx.x"}};

// 49: bossa nova: the kick's heartbeat, side stick on the clave, eighth hats.
constexpr GrooveLine kBossaFour[] = {
    {kKick, "X..xX..xX..xX..x"}, {kSideStick, "x..x..x...x..x.."}, {kClosedHat, "xoxoxoxoxoxoxoxo"}};
// The kick pairs each beat with the sixteenth before the next one. The side stick falls every
// three sixteenths, at ticks 0, 72 and 144, then rests for the remainder of the bar.
constexpr GrooveLine kBossaThree[] = {
    {kKick, "X..xX..xX..x"}, {kSideStick, "x..x..x....."}, {kClosedHat, "xoxoxoxoxoxo"}};

// 50: Latin rock: backbeat kit with cowbell on the beats and an open conga answer.
constexpr GrooveLine kLatinRockFour[] = {{kKick, "X.....x.x.....x."},
                                         {kSnare, "....X.......X..."},
                                         {kClosedHat, "x.x.x.x.x.x.x.x."},
                                         {kCowbell, "x...x...x...x..."},
                                         {kOpenConga, "..x...x..x..x.x."}};
// Cowbell on the beats and conga on the eighths between them interlock without striking together.
constexpr GrooveLine kLatinRockThree[] = {{kKick, "X.....x....."},
                                          {kSnare, "....X...X..."},
                                          {kClosedHat, "x.x.x.x.x.x."},
                                          {kCowbell, "x...x...x..."},
                                          {kOpenConga, "..x...x...x."}};

// 51: two-beat (country, polka): kick on one and three, snare on two and four.
constexpr GrooveLine kTwoBeatFour[] = {
    {kKick, "X.......X......."}, {kSnare, "..o.X.o...o.X.o."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
// The hat thins out to quarters, one on each beat.
constexpr GrooveLine kTwoBeatThree[] = {
    {kKick, "X..........."}, {kSnare, "....X...X..."}, {kClosedHat, "x...x...x..."}};
// Both kicks are at full velocity, matching the snare.
constexpr GrooveLine kTwoBeatSwungFour[] = {
    {kKick, "X.....X....."}, {kSnare, "...X.....X.."}, {kClosedHat, "x.xx.xx.xx.x"}};
// The hat marks the beats only, unlike the shuffled hat in four.
constexpr GrooveLine kTwoBeatSwungThree[] = {{kKick, "X........"}, {kSnare, "...X..X.."}, {kClosedHat, "x..x..x.."}};

// 52: waltz: kick on one, side stick on two and three.
constexpr GrooveLine kWaltzFour[] = {
    {kKick, "X.......x......."}, {kSideStick, "....x.......x..."}, {kClosedHat, "x.o.x.o.x.o.x.o."}};
// The hat alternates 80 on the beat with 45 on the eighth after it.
constexpr GrooveLine kWaltzThree[] = {
    {kKick, "X..........."}, {kSideStick, "....x...x..."}, {kClosedHat, "x.o.x.o.x.o."}};
// The soft hat stroke moves to the last triplet of the beat, 64 ticks in.
constexpr GrooveLine kWaltzSwungFour[] = {
    {kKick, "X.....x....."}, {kSideStick, "...x.....x.."}, {kClosedHat, "x.ox.ox.ox.o"}};
// One kick, then side stick on steps 3 and 6, beats two and three.
constexpr GrooveLine kWaltzSwungThree[] = {{kKick, "X........"}, {kSideStick, "...x..x.."}, {kClosedHat, "x.ox.ox.o"}};

// 53: hip-hop: a heavy kick, a fat backbeat, straight or swung hats.
constexpr GrooveLine kHipHopFour[] = {
    {kKick, "X.....x...x....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
// The second kick, on step 6, is the eighth after beat two.
constexpr GrooveLine kHipHopThree[] = {
    {kKick, "X.....x....."}, {kSnare, "....X...X..."}, {kClosedHat, "x.x.x.x.x.x."}};
// The 80 kick on step 8 is the last triplet of beat three, just ahead of the snare.
constexpr GrooveLine kHipHopSwungFour[] = {
    {kKick, "X.....X.x..."}, {kSnare, "...X.....X.."}, {kClosedHat, "x.xx.xx.xx.x"}};
// The second kick shares beat three with the snare.
constexpr GrooveLine kHipHopSwungThree[] = {
    {kKick, "X.....x.."}, {kSnare, "...X..X.."}, {kClosedHat, "x.xx.xx.x"}};

// 54: festival rock: a rock kit with the floor tom as taiko between the beats.
constexpr GrooveLine kFestivalFour[] = {{kKick, "X..x..x.X......."},
                                        {kSnare, "....X.......X..."},
                                        {kFloorTom, "..x...x...x.x.x."},
                                        {kClosedHat, "x.x.x.x.x.x.x.x."}};
// The floor tom fills the eighths between the beats, at ticks 48, 144 and 240, so it never meets
// the snare.
constexpr GrooveLine kFestivalThree[] = {
    {kKick, "X..x........"}, {kSnare, "....X...X..."}, {kFloorTom, "..x...x...x."}, {kClosedHat, "x.x.x.x.x.x."}};

// 55: a soft ballad: kick on one and three, side stick on the backbeat, light hats.
constexpr GrooveLine kSoftFour[] = {
    {kKick, "X.......x......."}, {kSideStick, "....x.......x..."}, {kClosedHat, "x.o.x.o.x.o.x.o."}};
// Same marks as the waltz chart in three, but a separate array: a change to one does not reach the
// other.
constexpr GrooveLine kSoftThree[] = {
    {kKick, "X..........."}, {kSideStick, "....x...x..."}, {kClosedHat, "x.o.x.o.x.o."}};
// Matches the swung waltz in four mark for mark.
constexpr GrooveLine kSoftSwungFour[] = {
    {kKick, "X.....x....."}, {kSideStick, "...x.....x.."}, {kClosedHat, "x.ox.ox.ox.o"}};
// Matches the swung waltz in three, so grooves 52 and 55 play alike in every metre and feel.
constexpr GrooveLine kSoftSwungThree[] = {{kKick, "X........"}, {kSideStick, "...x..x.."}, {kClosedHat, "x.ox.ox.o"}};

// After the number and the description come the charts in the order four, three, swung four, swung
// three. An empty swung chart makes PlayGroove keep the straight one under triplet feel. Numbers
// must be unique, because FindGroove stops at the first match. The entries hold views of the
// arrays above rather than copies.
constexpr Groove kGrooves[] = {
    {40, "rock eight-beat: kick on one and three, snare on two and four, eighth hats; a shuffle with triplet feel",
     kRockFour, kRockThree, kRockSwungFour, kRockSwungThree},
    {41, "pop sixteen-beat: syncopated kick, backbeat, sixteenth hats with an open hat", kPopFour, kPopThree,
     kPopSwungFour, kPopSwungThree},
    {42, "four on the floor: kick on every beat, claps on the backbeat, open hats on the off-beats", kFloorFour,
     kFloorThree, kFloorSwungFour, kFloorSwungThree},
    {43, "electro pop: four on the floor, snare backbeat, eighth hats", kElectroFour, kElectroThree, {}, {}},
    {44, "swing: the ride's ding-ding-a-ding, hi-hat foot on two and four, feathered kick", kSwingFour, kSwingThree,
     kSwingSwungFour, kSwingSwungThree},
    {45, "brushed ballad: ride quarters, snare swishes with a soft backbeat", kBrushFour, kBrushThree, kBrushSwungFour,
     kBrushSwungThree},
    {46, "shuffle with a backbeat on a shuffled ride; a train beat when straight", kShuffleFour, kShuffleThree,
     kShuffleSwungFour, kShuffleSwungThree},
    {47, "march: bass drum on one and three, snare figure, hand cymbals on the backbeat", kMarchFour, kMarchThree, {},
     {}},
    {48, "reggae one drop: kick and rim together on three, hats on the eighths", kOneDropFour, kOneDropThree,
     kOneDropSwungFour, kOneDropSwungThree},
    {49, "bossa nova: the kick's heartbeat, side stick on the clave, eighth hats", kBossaFour, kBossaThree, {}, {}},
    {50, "Latin rock: backbeat kit, cowbell on the beats, open conga answers", kLatinRockFour, kLatinRockThree, {}, {}},
    {51, "two-beat: kick on one and three, snare on two and four (in three: kick on one, snare on two and three)",
     kTwoBeatFour, kTwoBeatThree, kTwoBeatSwungFour, kTwoBeatSwungThree},
    {52, "waltz: kick on one, side stick on two and three, light hats", kWaltzFour, kWaltzThree, kWaltzSwungFour,
     kWaltzSwungThree},
    {53, "hip-hop: heavy kick, fat backbeat, straight or swung hats", kHipHopFour, kHipHopThree, kHipHopSwungFour,
     kHipHopSwungThree},
    {54, "festival rock: rock kit with the floor tom as taiko between the beats", kFestivalFour, kFestivalThree, {}, {}},
    {55, "soft ballad: kick on one and three, side stick on the backbeat, light hats", kSoftFour, kSoftThree,
     kSoftSwungFour, kSoftSwungThree},
};

int VelocityOf(char mark) {
    switch (mark) {
        case 'X': return 100;
        case 'x': return 80;
        case 'o': return 45;
        // Any other mark is a rest, including a mistyped one: a capital 'O' would be silent
        // without a report.
        default: return 0;
    }
}

}  // namespace

std::span<const Groove> DrumGrooves() { return kGrooves; }

// The pointer refers to the static table, so the caller must not free it; an unlisted number gives
// null.
const Groove* FindGroove(int number) {
    const auto found = std::find_if(std::begin(kGrooves), std::end(kGrooves),
                                    [number](const Groove& groove) { return groove.number == number; });
    return found == std::end(kGrooves) ? nullptr : &*found;
}

void PlayGroove(PatternContext& context, const Groove& groove) {
    const bool three = context.TimeClass() == 1;
    // Straight charts are the starting choice, paired with 24-tick steps.
    std::span<const GrooveLine> lines = three ? groove.three : groove.four;
    int stepTicks = 24;
    if (context.Triplet()) {
        const std::span<const GrooveLine> swung = three ? groove.swungThree : groove.swungFour;
        // Chart and step length must change together: twelve swung marks played at 24 ticks would
        // fill only 288 of a 384-tick bar.
        if (!swung.empty()) {
            lines = swung;
            stepTicks = 32;
        }
    }
    const int measure = context.MeasureTicks();
    int64_t songTicks = 0;
    // The song's length is the sum of its markers; chord borders and section ends play no other
    // part, so the groove stays locked to the bar.
    for (const ScoreEvent& marker : context.markers()) songTicks += marker.duration;
    // Steps are written in time order across the lines, as the note writer wants them.
    const int stepsPerMeasure = measure / stepTicks;
    for (int64_t bar = 0; bar < songTicks; bar += measure) {
        for (int step = 0; step < stepsPerMeasure; ++step) {
            const int64_t tick = bar + int64_t{step} * stepTicks;
            // The last bar may be cut short: a 960-tick song with 384-tick measures starts its
            // third bar at 768 and stops it at step 8.
            if (tick >= songTicks) break;
            for (const GrooveLine& line : lines) {
                // A line shorter than the measure is silent for the steps it lacks; marks beyond
                // the measure are never reached.
                if (static_cast<size_t>(step) >= line.steps.size()) continue;
                const int velocity = VelocityOf(line.steps[static_cast<size_t>(step)]);
                // Half a step, 12 or 16 ticks, ends each hit before the next step can strike the
                // same note.
                if (velocity > 0) context.out.NoteAt(tick, line.note, velocity, stepTicks / 2);
            }
        }
    }
}

}  // namespace tonkura
