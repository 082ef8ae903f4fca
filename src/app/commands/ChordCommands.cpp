/*
 * Turns command ids into edits of the song's chords and of the chord delay setting. The chord
 * handlers share one function, which replaces the root, replaces the quality or steps through the
 * quality table, and keeps the parts it was not asked to change. It takes the position from the
 * guide, writes the song, then speaks and plays the new chord.
 */
#include <algorithm>
#include <array>
#include <string>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/ChordSounds.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/Position.h"
#include "chords/ChordTables.h"
#include "chords/ChordText.h"

namespace tonkura {
namespace {

// Quality index of commands 1553..1561.
constexpr std::array<int, 9> kQualityOfCommand = {0, 1, 2, 3, 4, 6, 13, 7, 8};

// An index of -1 keeps that part of the chord, and a step of 0 leaves the quality table alone.
void ChangeChord(CGuideDlg& guide, int rootIndex, int qualityIndex, int qualityStep) {
    CSongData& song = guide.Song();
    const int r = guide.CurrentRow();
    if (r % kRowsPerBeat != 0) {
        guide.SpeakText("コードの変更はハクのオモテの先頭のセルでしかできません。");
        return;
    }
    const int k = r / kRowsPerBeat;
    const std::string old = song.Chord(k).name;
    // "Skip" goes on with the chord before it: that is the chord being changed.
    std::string sounding = old;
    // The search runs back beat by beat, across measures; if it finds skips down to beat 0, the
    // key's chord is used.
    for (int j = k - 1; sounding == kChordSkip && j >= 0; --j) sounding = song.Chord(j).name;
    if (sounding == kChordSkip) sounding = song.keyChordName();
    SplitChord parts = SplitChordText(sounding);
    if (rootIndex >= 0) parts.root = std::string(kRootNames[static_cast<size_t>(rootIndex)]);
    if (qualityIndex >= 0) parts.rest = std::string(kChordQualities[static_cast<size_t>(qualityIndex)].suffix);
    // A quality that is not in the table has no neighbours, so it stays as it is.
    if (qualityStep != 0) {
        const auto found = std::find_if(kChordQualities.begin(), kChordQualities.end(),
                                        [&parts](const ChordQuality& q) { return q.suffix == parts.rest; });
        if (found != kChordQualities.end()) {
            const auto index = static_cast<int>(found - kChordQualities.begin());
            // Adding the count keeps the remainder from going negative: index 0 with step -1 gives
            // the last quality.
            const int next = (index + qualityStep + kQualityCount) % kQualityCount;
            parts.rest = std::string(kChordQualities[static_cast<size_t>(next)].suffix);
        }
    }
    const std::string chord = parts.root + parts.rest;
    // First beat of the next measure: with 4 beats and k = 5 it is 8, so at most beats 5 to 7
    // change. The loop compares with the name as stored, so a run of skips is filled as a run.
    const int end = song.beatsPerMeasure() * (k / song.beatsPerMeasure() + 1);
    for (int j = k; j < end && song.Chord(j).name == old; ++j) song.MutableChord(j).name = chord;
    guide.SpeakText(ChordSpokenName(song, k));
    guide.Sounds().PlayChord(ChordTonesOf(chord), false);
}

void ChangeChordDelay(CGuideDlg& guide, int step) {
    GuideSettings& settings = guide.MutableSettings();
    settings.chordDelayInMs = std::clamp(settings.chordDelayInMs + step, 0, kMaxChordDelayInMs);
    guide.Window().SetChordDelay(settings.chordDelayInMs);
    guide.ApplySoundSettings();
    guide.SpeakText(std::to_string(settings.chordDelayInMs) + "ミリ秒");
}

}  // namespace

void RegisterChordCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.AddRange(1537, 1548,
                      [&guide](uint32_t id) { ChangeChord(guide, static_cast<int>(id - 1537), -1, 0); });
    // For example, 1559 takes entry 6 of the table, which is quality 13.
    registry.AddRange(1553, 1561,
                      [&guide](uint32_t id) { ChangeChord(guide, -1, kQualityOfCommand[id - 1553], 0); });
    registry.Add(1562, [&guide](uint32_t) { ChangeChord(guide, -1, -1, 1); });
    registry.Add(1563, [&guide](uint32_t) { ChangeChord(guide, -1, -1, -1); });
    registry.Add(1569, [&guide](uint32_t) { ChangeChordDelay(guide, 1); });
    registry.Add(1570, [&guide](uint32_t) { ChangeChordDelay(guide, -1); });
}

}  // namespace tonkura
