/*
 * Turns numeric step codes into percussion notes and lays them out over one chord entry.
 * PlayDrumSteps gets the kit from KitOf, then for each regular step takes a velocity offset from
 * StepVelocityOffset and passes both to WriteDrumCode, which writes through the context's note
 * writer. Ticks are absolute song positions, 96 to a beat, and the caller moves the start from
 * entry to entry.
 */
#include <algorithm>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// Sets other than 1, 3 and 4 get the default kit unchanged. Set 4 keeps the default notes and only
// raises the kick from 90 to 127.
DrumKit KitOf(const StyleParams& style) {
    const int set = style.instrument[9];
    DrumKit kit{36, 90, 40, 42, set};
    if (set == 1) {
        kit.kick = 35;
        kit.snare = 38;
    } else if (set == 3) {
        kit.kick = 66;
        kit.snare = 65;
        kit.hiHat = 69;
    }
    if (set == 4) kit.kickVelocity = 127;
    return kit;
}

// Odd steps land on -25 to -10 and even ones on -10 to 9, so a base velocity of 40 becomes 15 to
// 30 or 30 to 49.
int StepVelocityOffset(PatternContext& context, int step) {
    if (context.Triplet()) return -context.Draw(1, 10);
    if (step % 2 == 1) return -context.Draw(10, 25);
    return 10 - context.Draw(1, 20);
}

void WriteDrumCode(PatternContext& context, const DrumKit& kit, int code, int64_t tick, int length, int offset) {
    // A step of one tick still gets a duration of 1 rather than 0.
    const int duration = std::max(length - 1, 1);
    // Clamped because an offset can push a soft base out of range: code 44's hat at 10 with offset
    // -25 would be -15 and is written as 1. In MIDI a note-on with velocity 0 means note-off.
    auto hit = [&](int note, int velocity) { context.out.NoteAt(tick, note, std::clamp(velocity, 1, 127), duration); };
    auto random = [&](int low, int high) { return context.Draw(low, high); };
    const bool set3 = kit.soundSet == 3;
    switch (code) {
        case 1: hit(kit.hiHat, 40 + offset); break;
        case 2: hit(kit.kick, kit.kickVelocity); break;
        case 3: hit(kit.snare, 80); break;
        case 4: hit(kit.snare, 80); hit(kit.hiHat, 40); break;
        case 5: hit(kit.kick, kit.kickVelocity); hit(kit.hiHat, 40); break;
        case 6: context.out.SilenceAt(tick, duration); break;
        case 7: hit(50, 80); break;
        case 8: hit(47, 80); break;
        case 9: hit(45, 80); break;
        case 10: hit(54, 80); break;
        case 11: hit(62, 80); break;
        case 12: hit(63, 80); break;
        case 13: hit(64, 80); break;
        case 14: hit(52, 70); break;
        case 15: hit(set3 ? 70 : 46, 50); break;
        case 16: hit(60, 60); break;
        case 17: hit(67, 60); break;
        case 18: hit(68, 60); break;
        case 19: hit(75, 70); break;
        case 20: hit(76, 80); break;
        // Outside set 3 the note is drawn between 51 and 59; set 3 uses 79 and takes no draw for
        // it.
        case 21: hit(set3 ? 79 : (random(1, 2) == 1 ? 51 : 59), 30 + random(1, 40)); break;
        case 22: hit(kit.kick, 70 + random(0, 30)); hit(set3 ? 79 : 51, 30 + random(1, 40)); break;
        case 23: hit(kit.kick, 70 + random(0, 30)); hit(set3 ? 79 : 59, 30 + random(1, 40)); break;
        case 24: hit(37, 90); break;
        case 25: hit(80, 60 + offset); break;
        case 26: hit(random(1, 2) == 1 ? 17 : 18, std::min(80 + offset, 127)); break;
        case 27: hit(41, 100); break;
        case 28: hit(41, 100); hit(67, 60); break;
        case 29: hit(60, 60); hit(67, 40 - random(0, 20)); break;
        case 30: hit(60, 60); hit(67, 60); hit(41, 100 - random(0, 30)); break;
        case 31: hit(58, 64 + offset); break;
        case 32:
            hit(59, 64 + offset);
            // A 48-tick step puts the second stroke 24 ticks in, for 23 ticks.
            context.out.NoteAt(tick + length / 2, 59, std::clamp(64 + offset, 1, 127), std::max(length / 2 - 1, 1));
            break;
        case 33: hit(kit.kick, 60 + random(0, 40)); hit(kit.snare, 60 + random(0, 40)); break;
        case 34: hit(54, 60 + random(0, 40)); hit(kit.snare, 60 + random(0, 40)); break;
        case 35: hit(kit.kick, 60 + random(0, 40)); hit(56, 60 + random(0, 40)); break;
        case 36: hit(54, 90); hit(kit.hiHat, 40); break;
        case 37: hit(kit.kick, 60 + random(0, 40)); hit(kit.hiHat, 30 + random(0, 30)); break;
        case 38: hit(kit.snare, 60 + random(0, 40)); hit(56, 40 + random(0, 40)); break;
        case 39: hit(54, 50 + random(0, 40)); hit(56, 40 + random(0, 40)); break;
        case 40: hit(84, 90); break;
        case 41: hit(81, 60 + offset); break;
        case 42: hit(83, 60 + offset); break;
        case 43: hit(kit.hiHat, 40); hit(75, 70); break;
        case 44: hit(kit.hiHat, 10 + offset); hit(62, 127); break;
        case 45: hit(kit.kick, kit.kickVelocity); hit(kit.hiHat, 40); hit(75, 70); break;
        case 46: hit(kit.hiHat, 40); hit(62, 80); hit(75, 70); break;
        case 47: hit(kit.hiHat, 40); hit(35, 80); hit(79, 40 + random(0, 40)); break;
        case 48: hit(71, 90 + offset); hit(kit.hiHat, 40); hit(35, 80); hit(78, 40 + random(0, 40)); break;
        default: context.Report(engine_error::kUnknownDrumCode); break;
    }
}

void PlayDrumSteps(PatternContext& context, int64_t start, int length, std::span<const int> codes, int stepTicks,
                   bool offBeatStart) {
    // An empty code list or a zero step would divide by zero below.
    if (codes.empty() || stepTicks <= 0 || length <= 0) return;
    const DrumKit kit = KitOf(context.style());
    int steps = length / stepTicks;
    // An entry shorter than one step still plays one code, cut to the entry: 20 ticks with 48-tick
    // steps give a single 20-tick step.
    if (steps == 0) steps = 1;
    int index = 0;
    int64_t tick = start;
    // A start of 144 leaves 48 modulo 96 and counts as off the beat; 192 does not.
    if (offBeatStart && start % 96 == 48 && length >= 48) {
        WriteDrumCode(context, kit, codes[0], tick, 47, -context.Draw(10, 25));
        // The first regular step is the silence the off-beat note leaves.
        index = 1;
    }
    for (int i = index; i < steps; ++i) {
        // 200 ticks in 48-tick steps make four steps, the last starting at 144 and lasting 56.
        const int stepLength = i == steps - 1 ? length - i * stepTicks : stepTicks;
        const int offset = StepVelocityOffset(context, i);
        // Codes are picked by step number, so after an off-beat start the regular steps go on from
        // the second code.
        WriteDrumCode(context, kit, codes[static_cast<size_t>(i) % codes.size()], start + int64_t{i} * stepTicks,
                      stepLength, offset);
    }
}

}  // namespace tonkura
