/*
 * Draws a random figure as triples of a length and two voices, and packs figures into a record's
 * pattern bytes and back. The draw is one loop that adds triples until their lengths reach the
 * target given by feel and meter, with forced runs and pending stable tones carried from one
 * triple to the next. The order and number of generator calls decide the result, so moving or
 * skipping one changes the numbers drawn after it.
 */
#include "styles/DrawFigure.h"

namespace tonkura {
namespace {

// The lengths, twelve of 2 and one of 8, add up to 32, the target of time class 0 outside feel 3.
constexpr std::array<FigureTriple, 13> kFixedFigure = {{
    {2, 4, 1}, {2, 8, 5}, {2, -1, -1}, {2, 8, -1}, {2, 6, -1}, {2, 4, 1}, {8, -1, -1},
    {2, 4, 1}, {2, 4, -1}, {2, 8, -1}, {2, -1, -1}, {2, 8, 5}, {2, 6, -1},
}};

// The figure's length in steps for the record's feel and meter; 0 for none.
int FigureTarget(const StyleParams& style) {
    // Feel 3 takes three quarters of the other lengths: 24 for 32 and 18 for 24.
    if (style.rhythmFeel == 3) {
        if (style.timeClass == 0) return 24;
        if (style.timeClass == 1) return 18;
        return 0;
    }
    switch (style.timeClass) {
        case 0: return 32;
        case 1: return 24;
        case 2: return 28;
        default: return 0;
    }
}

bool IsStable(int voice) { return voice == 4 || voice == 6 || voice == 8; }

}  // namespace

std::vector<FigureTriple> DrawFigure(const StyleParams& style, CRandom& random) {
    // Drawn before the target is looked at, so the generator moves on even when the figure comes
    // out empty.
    const int doubleOdds = random.Between(2, 4);
    const int runOdds = random.Between(4, 8);
    // From triple number cycle on, lengths and first voices come from k % cycle: with cycle 4,
    // triple 5 starts from triple 1.
    const int cycle = random.Between(1, 2) == 1 ? random.Between(4, 8) : random.Between(4, 32);
    const int target = FigureTarget(style);

    std::vector<FigureTriple> figure;
    figure.reserve(kMaxFigureTriples);
    auto stable = [&random] { return 4 + 2 * random.Between(0, 2); };
    int total = 0;
    int twos = 0;
    int ones = 0;
    int step = 0;
    bool firstPending = true;
    bool ending = false;
    bool midPending = true;

    for (int k = 0; total < target && k < kMaxFigureTriples; ++k) {
        const FigureTriple* previous = k > 0 ? &figure.back() : nullptr;
        // Runs of forced lengths.
        if (random.Between(1, 3) == 1 && twos == 0 && ones == 0) {
            twos = 3;
        } else if (random.Between(1, runOdds) == 1 && twos == 0 && ones == 0 && total % 2 == 0) {
            ones = 4;
            step = random.Between(1, 2) == 1 ? -1 : 1;
        }

        int length = 0;
        if (k >= cycle) {
            length = figure[static_cast<size_t>(k % cycle)].length;
            if (length <= 0) length = 1;
        } else if (twos > 0) {
            length = 2;
            --twos;
        } else if (ones > 0) {
            length = 1;
            --ones;
        } else if (random.Between(1, 2) == 1) {
            length = 2;
        } else if (random.Between(1, 2) == 1) {
            length = random.Between(1, 4);
        } else {
            length = 4 * random.Between(1, 2);
        }
        // After an odd second voice an even length turns odd, 2 to 3; a later draw makes it 4 half
        // the time.
        if (previous != nullptr && previous->secondVoice >= 0 && previous->secondVoice % 2 == 1 && length % 2 == 0) {
            ++length;
        }
        if (random.Between(1, doubleOdds) == 1 && length < 3) length *= 2;
        if (length % 2 == 1 && random.Between(1, 2) == 1) ++length;
        total += length;
        // Cuts the triple at 32 steps: 30 + 4 gives 34, so the length drops by 2.
        if (total >= 32) {
            ending = true;
            length -= total - 32;
        }

        int first = -1;
        if (k >= cycle) {
            first = figure[static_cast<size_t>(k % cycle)].firstVoice;
        } else if (random.Between(1, 3) == 1 && twos == 0 && ones == 0) {
            // The run counters were already lowered for this triple, so the last one of a run
            // counts as free here.
            first = previous == nullptr || !IsStable(previous->firstVoice) ? stable() : -1;
        } else if (previous != nullptr && random.Between(1, 6) == 1) {
            first = previous->firstVoice;
        } else {
            if (firstPending || ending) {
                first = stable();
                firstPending = false;
            } else if (midPending && total >= 16) {
                first = stable();
                midPending = false;
            } else if (length >= 4 || previous == nullptr || previous->firstVoice == -1) {
                first = stable();
            } else if (random.Between(1, 4) == 1) {
                first = stable();
            } else if (ones > 0) {
                first = previous->firstVoice + step;
            } else {
                first = previous->firstVoice + random.Between(0, 4) - 2;
            }
            // Steps outside 0..11 land a little inside the range, not on its edge.
            if (first < 0) first = 2;
            if (first > 11) first = 9;
        }
        if ((first == 0 || first == 3 || first == 7 || first == 10) && length >= 2 && twos != 1) ++first;
        // Together with the same test on the second voice, this makes an odd length sound both
        // voices.
        if (length % 2 == 1 && first == -1) first = 4;

        int second = -1;
        // Three codes lower, three times in four: 8 gives 5, while 2 gives no note.
        if (first != -1 && random.Between(1, 4) != 1) second = first - 3 < 0 ? -1 : first - 3;
        if (length % 2 == 1 && second == -1) second = 6;

        figure.push_back({length, first, second});
    }
    return figure;
}

void StoreFigure(std::span<const FigureTriple> figure, std::array<uint8_t, kPatternDataBytes>& data) {
    data.fill(0);
    size_t at = 0;
    for (const FigureTriple& triple : figure) {
        for (const int32_t number : {triple.length, triple.firstVoice, triple.secondVoice}) {
            if (at >= data.size()) return;  // a full figure keeps its 96 bytes and no terminator
            // -1 becomes 0xFF, which ReadFigure turns back into -1.
            data[at++] = static_cast<uint8_t>(number & 0xFF);
        }
    }
}

std::vector<FigureTriple> ReadFigure(const std::array<uint8_t, kPatternDataBytes>& data) {
    std::vector<FigureTriple> figure;
    auto voice = [](uint8_t byte) { return byte == 0xFF ? -1 : static_cast<int32_t>(byte); };
    for (size_t at = 0; at + 3 <= data.size() && data[at] != 0; at += 3) {
        figure.push_back({static_cast<int32_t>(data[at]), voice(data[at + 1]), voice(data[at + 2])});
    }
    return figure;
}

std::span<const FigureTriple> FixedFigure() { return kFixedFigure; }

}  // namespace tonkura
