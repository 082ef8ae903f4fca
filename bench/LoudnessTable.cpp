// Measures how loud every General MIDI program and every drum note sounds through the
// Debian soundfonts, at one velocity and volume, against the grand piano, and writes the
// table the engine's level model reads (src/engine/expression/InstrumentLoudnessData.inc).
//
//   loudness_table OUT.inc [FIRST.sf2 SECOND.sf2]
//
// Each program plays four notes alone in the middle of its register, each held two seconds:
// its strike is the level of a note's first 250 ms, its hold the level from 0.5 to 1 s and
// its late hold from 1.5 to 2 s while the key is still down (a struck or plucked tone
// fades through them, a bowed or blown one does not). Each drum note of the standard kit is struck alone: its strike only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/InstrumentRanges.h"
#include "fluidsynth/FluidSynthBackend.h"

namespace tonkura {
namespace {

constexpr uint32_t kRate = 22050;
constexpr uint32_t kDivision = 96;
constexpr uint32_t kTempo = 500000;            // 120 a minute: 192 ticks a second
constexpr uint32_t kTicksPerSecond = 192;
constexpr uint32_t kNoteSpacingTicks = 3 * kTicksPerSecond;
constexpr uint8_t kVelocity = 100;
constexpr uint8_t kVolume = 100;
constexpr int kFirstDrumNote = 27;
constexpr int kLastDrumNote = 87;
constexpr double kSilentDb = -60.0;

struct Window {
    double fromSeconds;
    double toSeconds;
};
constexpr Window kStrike = {0.0, 0.25};
constexpr Window kHold = {0.5, 1.0};
constexpr Window kLate = {1.5, 2.0};

// Four notes in the middle half of the register, where the band plays it.
std::array<int, 4> NotesOf(int program) {
    const NoteRange range = RangeOfProgram(program);
    const int span = range.highest - range.lowest;
    std::array<int, 4> notes{};
    for (size_t i = 0; i < notes.size(); ++i) {
        notes[i] = range.lowest + span * (3 + 2 * static_cast<int>(i)) / 12;
    }
    return notes;
}

PlaySong Notes(uint8_t channel, int program, const std::vector<int>& notes, uint32_t heldTicks) {
    PlaySong song;
    song.division = kDivision;
    song.AddTempo(0, kTempo);
    const auto status = [channel](uint8_t kind) { return static_cast<uint8_t>(kind | channel); };
    song.AddShort(0, status(0xB0), 7, kVolume);
    song.AddShort(0, status(0xB0), 11, 127);
    song.AddShort(0, status(0xB0), 91, 0);
    song.AddShort(0, status(0xB0), 93, 0);
    song.AddShort(0, status(0xC0), static_cast<uint8_t>(program));
    uint32_t tick = kTicksPerSecond / 2;
    for (const int note : notes) {
        song.AddShort(tick, status(0x90), static_cast<uint8_t>(note), kVelocity);
        song.AddShort(tick + heldTicks, status(0x80), static_cast<uint8_t>(note), 0);
        tick += kNoteSpacingTicks;
    }
    return song;
}

// Mean power of the window after each note's onset, in dB of full scale.
double WindowDb(const RenderedAudio& audio, size_t noteCount, Window window) {
    double sum = 0;
    size_t count = 0;
    const size_t frameValues = audio.channels;
    for (size_t n = 0; n < noteCount; ++n) {
        const double onset = 0.5 + 3.0 * static_cast<double>(n);
        const auto from = static_cast<size_t>((onset + window.fromSeconds) * audio.sampleRate) * frameValues;
        const auto to = static_cast<size_t>((onset + window.toSeconds) * audio.sampleRate) * frameValues;
        for (size_t i = from; i < to && i < audio.samples.size(); ++i) {
            sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
            ++count;
        }
    }
    if (count == 0 || sum <= 0) return -120.0;
    return 10.0 * std::log10(sum / static_cast<double>(count) / (32768.0 * 32768.0));
}

struct Measured {
    double strike;
    double hold;
    double late;
};

Measured MeasureSong(COfflineSynth& synth, const PlaySong& song, size_t notes) {
    const RenderedAudio audio = synth.Render(song, 1.0);
    return {WindowDb(audio, notes, kStrike), WindowDb(audio, notes, kHold), WindowDb(audio, notes, kLate)};
}

// Four notes where a melody sings, folded into the program's range: a lead plays there,
// and a plucked or struck tone fades much sooner high than in the middle.
std::array<int, 4> LeadNotesOf(int program) {
    std::array<int, 4> notes{64, 69, 74, 79};
    for (int& note : notes) note = FoldIntoRange(note, RangeOfProgram(program));
    return notes;
}

struct SoundfontLevels {
    double pianoDbfs = 0;
    std::array<Measured, 128> programs{};
    std::array<Measured, 128> leads{};
    std::array<double, kLastDrumNote - kFirstDrumNote + 1> drums{};
};

double Relative(double db, double piano) { return std::max(kSilentDb, db - piano); }

bool MeasureSoundfont(const std::string& path, SoundfontLevels& levels) {
    std::unique_ptr<COfflineSynth> synth = COfflineSynth::Create(path, kRate);
    if (!synth) return false;
    for (int program = 0; program < 128; ++program) {
        const std::array<int, 4> notes = NotesOf(program);
        levels.programs[static_cast<size_t>(program)] =
            MeasureSong(*synth, Notes(0, program, {notes.begin(), notes.end()}, 2 * kTicksPerSecond), notes.size());
    }
    for (int program = 0; program < 128; ++program) {
        const std::array<int, 4> notes = LeadNotesOf(program);
        levels.leads[static_cast<size_t>(program)] =
            MeasureSong(*synth, Notes(0, program, {notes.begin(), notes.end()}, 2 * kTicksPerSecond), notes.size());
    }
    levels.pianoDbfs = levels.programs[0].strike;
    for (auto* table : {&levels.programs, &levels.leads}) {
        for (Measured& measured : *table) {
            measured = {Relative(measured.strike, levels.pianoDbfs), Relative(measured.hold, levels.pianoDbfs),
                        Relative(measured.late, levels.pianoDbfs)};
        }
    }
    for (int note = kFirstDrumNote; note <= kLastDrumNote; ++note) {
        const Measured drum = MeasureSong(*synth, Notes(9, 0, {note}, kTicksPerSecond / 2), 1);
        levels.drums[static_cast<size_t>(note - kFirstDrumNote)] = Relative(drum.strike, levels.pianoDbfs);
    }
    return true;
}

void WriteTable(std::FILE* out, const std::vector<std::string>& paths, const std::vector<SoundfontLevels>& all) {
    std::fprintf(out, "// Generated by bench/LoudnessTable.cpp; regenerate with\n");
    std::fprintf(out, "//   build/release/bench/loudness_table src/engine/expression/InstrumentLoudnessData.inc\n");
    std::fprintf(out, "// Measured through:");
    for (const std::string& path : paths) std::fprintf(out, " %s", path.c_str());
    std::fprintf(out, "\n// (velocity %d, volume %d, no reverb or chorus, %u Hz).\n\n", kVelocity, kVolume, kRate);
    std::fprintf(out, "constexpr int kLoudnessFirstDrumNote = %d;\n", kFirstDrumNote);
    std::fprintf(out, "constexpr int kLoudnessLastDrumNote = %d;\n\n", kLastDrumNote);
    std::fprintf(out, "// The piano's strike in dB of full scale, a soundfont each.\n");
    std::fprintf(out, "constexpr double kPianoStrikeDbfs[kLoudnessSoundfonts] = {");
    for (size_t s = 0; s < all.size(); ++s) std::fprintf(out, "%s%.1f", s > 0 ? ", " : "", all[s].pianoDbfs);
    const auto programTable = [&](const char* name, const char* what, auto table) {
        std::fprintf(out, "};\n\n// Strike, hold and late hold of each program %s, dB against the piano's strike,\n", what);
        std::fprintf(out, "// a soundfont each.\nconstexpr MeasuredLoudness %s[128][kLoudnessSoundfonts] = {\n", name);
        for (size_t program = 0; program < 128; ++program) {
            std::fprintf(out, "    {");
            for (size_t s = 0; s < all.size(); ++s) {
                const Measured& measured = (all[s].*table)[program];
                std::fprintf(out, "%s{%.1f, %.1f, %.1f}", s > 0 ? ", " : "", measured.strike, measured.hold, measured.late);
            }
            std::fprintf(out, "},  // %zu\n", program);
        }
    };
    programTable("kProgramLoudness", "in the middle of its register", &SoundfontLevels::programs);
    programTable("kLeadLoudness", "where a melody sings", &SoundfontLevels::leads);
    std::fprintf(out, "};\n\n// Strike of each drum note of the standard kit, dB against the piano's strike.\n");
    std::fprintf(out, "constexpr double kDrumNoteLoudness[kLoudnessLastDrumNote - kLoudnessFirstDrumNote + 1][kLoudnessSoundfonts] = {\n");
    for (int note = kFirstDrumNote; note <= kLastDrumNote; ++note) {
        std::fprintf(out, "    {");
        for (size_t s = 0; s < all.size(); ++s) {
            std::fprintf(out, "%s%.1f", s > 0 ? ", " : "", all[s].drums[static_cast<size_t>(note - kFirstDrumNote)]);
        }
        std::fprintf(out, "},  // %d\n", note);
    }
    std::fprintf(out, "};\n");
}

}  // namespace
}  // namespace tonkura

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: loudness_table OUT.inc [FIRST.sf2 SECOND.sf2]\n");
        return 2;
    }
    const std::vector<std::string> paths = argc == 4 ? std::vector<std::string>{argv[2], argv[3]}
                                                     : std::vector<std::string>{"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                                                                "/usr/share/sounds/sf2/TimGM6mb.sf2"};
    std::vector<tonkura::SoundfontLevels> all(paths.size());
    for (size_t s = 0; s < paths.size(); ++s) {
        if (!tonkura::MeasureSoundfont(paths[s], all[s])) {
            std::fprintf(stderr, "loudness_table: cannot load %s\n", paths[s].c_str());
            return 1;
        }
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "loudness_table: cannot write %s\n", argv[1]);
        return 1;
    }
    tonkura::WriteTable(out, paths, all);
    return std::fclose(out) == 0 ? 0 : 1;
}
