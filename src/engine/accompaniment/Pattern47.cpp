#include <array>

#include "engine/StepGrid.h"
#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {
namespace {

// The grid a chord reads: one block, or blocks 0 and 4 joined into 32 columns.
struct GridView {
    const GridBlock* first;
    const GridBlock* second;  // set when joined

    [[nodiscard]] bool Cell(int row, int column) const {
        const GridBlock* block = first;
        if (second != nullptr && column >= kGridColumns) {
            block = second;
            column -= kGridColumns;
        }
        column %= kGridColumns;
        return block->cells[static_cast<size_t>(row)][static_cast<size_t>(column)] == 1;
    }
    [[nodiscard]] bool Tie(int column) const {
        const GridBlock* block = first;
        if (second != nullptr && column >= kGridColumns) {
            block = second;
            column -= kGridColumns;
        }
        column %= kGridColumns;
        return block->tieFlags[static_cast<size_t>(column)] == 1;
    }
};

int CycleWidth(PatternContext& context) {
    const bool triplet = context.Triplet();
    switch (context.TimeClass()) {
        case 0: return triplet ? 12 : 16;
        case 1: return triplet ? 9 : 12;
        case 2: return triplet ? 9 : 14;
        default: context.Report(engine_error::kMeterAndSteps); return 2;
    }
}

constexpr int kVelocity[] = {64};
constexpr int kStepLength[] = {15};
constexpr int kTripletStepLength[] = {23};
constexpr int kStrumGap[] = {2};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"step_length", 1, 24, kStepLength},
    {"triplet_step_length", 1, 32, kTripletStepLength},
    {"strum_gap", 0, 12, kStrumGap},
};

// The section of chord entry k, from the marker list (one marker an entry).
int SectionOf(const PatternContext& context, size_t k) {
    const ScoreList& markers = context.markers();
    if (k < markers.size()) return markers[k].tag[0];
    return static_cast<int>(k / 4);
}

}  // namespace

// The style's own rhythm grid: at each step the marked rows sound the chord's tones of
// their tone codes; a tie flag on the next column holds the notes on through it.
std::span<const KnobDeclaration> Accompaniment47Knobs() { return kKnobs; }

void PlayAccompaniment47(PatternContext& context) {
    const StyleParams& style = context.style();
    const bool second = context.channel == 7;
    const int mode = second ? 0 : style.gridMode;
    const bool triplet = context.Triplet();
    int width = CycleWidth(context);
    if (mode == 1) width *= 2;
    const size_t side = second ? 1 : 0;
    const bool carry = style.gridCarry[side] == 1;
    const bool strum = style.gridStrum[side] == 1;
    const auto& rowValues = style.rhythmGrid[kGridAccompaniment].rowValues;
    const int stepTicks = triplet ? 32 : 24;
    const int sounding = triplet ? context.knobs["triplet_step_length"] : context.knobs["step_length"];
    const int velocity = context.knobs["velocity"];
    const int strumGap = context.knobs["strum_gap"];

    const GridBlock& block0 = style.rhythmGrid[second ? kGridSecondAccompaniment : kGridAccompaniment];
    const GridBlock& block4 = style.rhythmGrid[kGridAccompanimentB];
    bool useSecondBlock = false;

    int64_t chordStart = 0;
    int64_t stepIndex = 0;
    int64_t heldFrom = -1;  // start of the notes being held, or -1
    int running = 0;         // sounding ticks held so far
    bool writeAtNextStep = false;
    std::array<int, kGridRows> tones{};

    const auto spans = context.spans();
    for (size_t k = 0; k < spans.size(); ++k) {
        const ChordSpan& span = spans[k];
        GridView grid{&block0, nullptr};
        if (mode == 1) grid.second = &block4;
        if (mode == 2 && useSecondBlock) grid.first = &block4;

        const int steps = !triplet ? span.length / 24 : (span.length % 96 == 0 ? span.length / 32 : span.length / 48);
        if (!carry) stepIndex = 0;
        for (int i = 0; i < steps; ++i, ++stepIndex) {
            const int column = static_cast<int>(stepIndex % width);
            const int64_t stepStart = chordStart + int64_t{i} * stepTicks;
            if (heldFrom < 0) heldFrom = stepStart;
            size_t count = 0;
            for (int row = 0; row < kGridRows; ++row) {
                if (grid.Cell(row, column)) tones[count++] = ResolveToneCode(span, rowValues[static_cast<size_t>(row)], false);
            }
            running += sounding;  // each step adds its sounding part; the gaps stay silent
            const bool last = i == steps - 1;
            const bool tieNext = grid.Tie(static_cast<int>((stepIndex + 1) % width));
            if (tieNext && !writeAtNextStep && !(last && mode == 0)) {
                continue;  // held on: the next step's column decides the notes
            }
            writeAtNextStep = false;
            if (count == 0) {
                context.out.SilenceAt(heldFrom, running);
            } else {
                int duration = running;
                for (size_t n = 0; n < count; ++n) {
                    context.out.NoteAt(heldFrom + (strum ? int64_t{strumGap} * static_cast<int64_t>(n) : 0), tones[n], velocity,
                                       duration);
                    if (strum) duration -= strumGap;
                }
            }
            heldFrom = -1;
            running = 0;
        }
        // Modes 1 and 2 hold a tie over into the next chord and write at its first step.
        if (heldFrom >= 0) writeAtNextStep = true;
        chordStart += span.length;
        if (mode == 2 && k + 1 < spans.size() && SectionOf(context, k) != SectionOf(context, k + 1)) {
            useSecondBlock = !useSecondBlock;
        }
    }
}

}  // namespace tonkura
