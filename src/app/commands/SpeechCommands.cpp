/*
 * Registers the commands that adjust speech and the two guide drum sounds. Most handlers follow
 * one path: change the value in the dialog's settings, show it in the window, pass it to the
 * speech or sound output where one needs it, then speak a confirmation. The settings are shared by
 * reference, so a change is visible to the rest of the program as soon as it is written.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"

namespace tonkura {
namespace {

void ChangeDrumSound(CGuideDlg& guide, bool rest, int step) {
    GuideSettings& settings = guide.MutableSettings();
    // The reference picks which of the two settings the rest of the function changes; the same
    // flag must then pick the matching window list.
    int32_t& value = rest ? settings.restSound : settings.beatSound;
    value = std::clamp(value + step, kMinDrumNote, kMaxDrumNote);
    if (rest) {
        guide.Window().SetRestSoundItems(DrumSoundItems(), value);
    } else {
        guide.Window().SetBeatSoundItems(DrumSoundItems(), value);
    }
    // Applied before the drum is played, so the new setting is in force by the time the user hears
    // its name and sound.
    guide.ApplySoundSettings();
    guide.SpeakText(DrumSoundName(value));
    guide.Sounds().PlayDrum(value);
}

void StepRate(CGuideDlg& guide, int step) {
    GuideSettings& settings = guide.MutableSettings();
    // At either limit the value stays the same, yet the window, the speech output and the spoken
    // confirmation are all gone through again.
    settings.speechRate = std::clamp(settings.speechRate + step, kMinSpeechRate, kMaxSpeechRate);
    guide.Window().SetRate(settings.speechRate);
    guide.Speech().SetRate(settings.speechRate);
    guide.SpeakText(step < 0 ? "読み上げ速度を遅くしました。" : "読み上げ速度を速くしました。");
}

void StepVolume(CGuideDlg& guide, int step) {
    GuideSettings& settings = guide.MutableSettings();
    settings.speechVolume = std::clamp(settings.speechVolume + step, 0, kMaxSpeechVolume);
    guide.Window().SetVolume(settings.speechVolume);
    // The window and the speech output are each told separately; leaving one out would let it
    // drift from the stored setting.
    guide.Speech().SetVolume(settings.speechVolume);
    guide.SpeakText(step < 0 ? "読み上げ音量を小さくしました。" : "読み上げ音量を大きくしました。");
}

void NextVoice(CGuideDlg& guide) {
    ISpeechOutput& speech = guide.Speech();
    const std::vector<std::string> names = speech.VoiceNames();
    if (names.empty()) {
        guide.SpeakText("選べるボイスがありません。");
        return;
    }
    // Wraps after the last voice: with three voices and index 2 selected, (2 + 1) % 3 gives 0.
    // With none selected it starts at the first. The empty list has to be ruled out above, or this
    // would divide by zero and index nothing.
    const size_t next = speech.SelectedVoice() ? (*speech.SelectedVoice() + 1) % names.size() : 0;
    speech.SelectVoice(next);
    guide.Window().SetVoiceItems(names, static_cast<int>(next));
    guide.SpeakText(names[next] + "に変更しました。");
}

void ToggleNotesOnly(CGuideDlg& guide) {
    GuideSettings& settings = guide.MutableSettings();
    settings.notesOnly = !settings.notesOnly;
    guide.SpeakText(settings.notesOnly ? "音だけモードをオンにしました。" : "音だけモードをオフにしました。");
}

void TogglePitchFirst(CGuideDlg& guide) {
    GuideSettings& settings = guide.MutableSettings();
    settings.pitchFirst = !settings.pitchFirst;
    guide.SpeakText(settings.pitchFirst ? "音の高さを先に読み上げます。" : "位置を先に読み上げます。");
}

void NextReadingMode(CGuideDlg& guide) {
    GuideSettings& settings = guide.MutableSettings();
    // Any mode other than 0 goes back to 0, so the value written is 0 or 1, which also serves as
    // the index of the selected item in the window's list.
    settings.readingMode = settings.readingMode == 0 ? 1 : 0;
    guide.Window().SetReadingModeItems(ReadingModeItems(), static_cast<int>(settings.readingMode));
    guide.SpeakText("読み上げ方法を変更しました。");
}

}  // namespace

void RegisterSpeechCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(2049, [&guide](uint32_t) { guide.SpeakText(""); });
    registry.Add(2056, [&guide](uint32_t) { guide.RepeatLast(); });
    registry.Add(2050, [&guide](uint32_t) { NextVoice(guide); });
    registry.Add(2051, [&guide](uint32_t) { StepRate(guide, -1); });
    registry.Add(2052, [&guide](uint32_t) { StepRate(guide, 1); });
    registry.Add(2054, [&guide](uint32_t) { StepVolume(guide, -1); });
    registry.Add(2055, [&guide](uint32_t) { StepVolume(guide, 1); });
    registry.Add(2053, [&guide](uint32_t) { NextReadingMode(guide); });
    registry.Add(2057, [&guide](uint32_t) { ToggleNotesOnly(guide); });
    registry.Add(2058, [&guide](uint32_t) { TogglePitchFirst(guide); });
    // The guide sounds of the rest and the beat.
    registry.Add(785, [&guide](uint32_t) { ChangeDrumSound(guide, true, 1); });
    registry.Add(786, [&guide](uint32_t) { ChangeDrumSound(guide, true, -1); });
    registry.Add(787, [&guide](uint32_t) { ChangeDrumSound(guide, false, 1); });
    registry.Add(788, [&guide](uint32_t) { ChangeDrumSound(guide, false, -1); });
}

}  // namespace tonkura
