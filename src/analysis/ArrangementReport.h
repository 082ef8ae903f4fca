#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/ArrangedFile.h"
#include "analysis/IOfflineRenderer.h"
#include "common/Status.h"
#include "song/CSongData.h"

namespace tonkura {

// What a part is to the measurement: the lead (the melody and the solo line: a song's notes
// with words go to the one, those without to the other), the accompaniment (every other
// pitched part) or the drums (the kit, and unpitched programs such as a woodblock).
enum class PartRole { Lead, Accompaniment, Drums };

// The channels of the engine's parts (status-byte channels).
inline constexpr int kReportMelodyChannel = 1;
inline constexpr int kReportSoloChannel = 15;
inline constexpr int kReportDrumChannel = 9;

struct PartReport {
    int channel = 0;
    PartRole role = PartRole::Accompaniment;
    int program = -1;
    int onsets = 0;
    double chordToneShare = 1.0;       // of onsets, graces aside; a chord starting within the next eighth counts
    double chordOrScaleShare = 1.0;    // of onsets, graces aside
    double clashShare = 0.0;           // of sounding time (for a lead: of its time on chord tones)
    int outOfRange = 0;
    int offGrid = 0;
    int longNotes = 0;                 // longer than two measures
    int velocities = 0;                // distinct velocities
    int patterns = 0;                  // distinct one-measure patterns
    std::optional<double> levelUnderMelodyDb;  // the melody's median level minus the part's (a struck part's at its strokes)
};

// The leads ("the melody") rendered alone against everything else rendered alone.
struct LevelReport {
    double medianMelodyOverRestDb = 0.0;  // over the melody's frames
    double buriedShare = 0.0;             // frames where the rest is 6 dB or more louder
    double melodyDbfs = -120.0;           // medians over the frames where each sounds
    double restDbfs = -120.0;
    double peakDbfs = -120.0;             // of melody and rest added
    int frames = 0;
};

struct ArrangementFileReport {
    std::vector<PartReport> parts;
    // The file as a whole: the accompaniment's onsets and sounding time pooled.
    double accompanimentChordToneShare = 1.0;
    double accompanimentChordOrScaleShare = 1.0;
    double accompanimentClashShare = 0.0;
    double melodyClashShare = 0.0;  // of the leads' time on their chord tones
    int outOfRange = 0;
    int offGrid = 0;
    int longNotes = 0;
    int heldCutShort = 0;  // written notes of a beat or more that the leads do not sound to the end
    int heldNotes = 0;
    double singleVelocityAccompanimentShare = 0.0;  // accompaniment parts with one velocity
    std::optional<LevelReport> level;
    std::vector<int> quietParts;  // channels more than 20 dB under the leads
};

struct ReportOptions {
    IOfflineRenderer* renderer = nullptr;  // none: no levels
    bool partLevels = false;               // also render each part alone (one render a part)
    double frameSeconds = 0.1;
};

// Measures an arranged file against the song it was made from: the song gives the chord
// of every beat, the key and the written melody. The file's first measure is the song's.
[[nodiscard]] Result<ArrangementFileReport> MeasureArrangement(const CSongData& song, std::span<const uint8_t> fileBytes,
                                                    const ReportOptions& options = {});
[[nodiscard]] ArrangementFileReport MeasureArrangement(const CSongData& song, const ArrangedFile& file,
                                            const ReportOptions& options = {});

// Levels of the melody against the rest, from the two renders (frames of frameSeconds).
// melodyFrames marks the frames where a melody note sounds.
[[nodiscard]] LevelReport CompareLevels(const OfflineAudio& melody, const OfflineAudio& rest,
                                        const std::vector<bool>& melodyFrames, double frameSeconds);

// The report as JSON text (one object; the style's name when given).
[[nodiscard]] std::string ReportJson(const ArrangementFileReport& report, const std::string& style = {});

}  // namespace tonkura
