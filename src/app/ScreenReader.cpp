/*
 * Chooses the engine that speaks beside a screen reader and words the warning about keys the
 * reader takes. CScreenReaderVoice stands in front of another voice and collects texts until two
 * things have happened in either order: OnScreenReader has brought its first answer and Release
 * has lifted the hold. Each new answer may switch the back end through SwitchTo, unless the user
 * has chosen one in the voice list. OnChecked brings the later result of a switch and falls back
 * to the built-in voice when it failed.
 */
#include "app/ScreenReader.h"

#include <algorithm>

#include "app/KeyNames.h"
#include "common/Report.h"

namespace tonkura {
namespace {

// Labels for the extra last item of the voice list, which offers the back end not in use.
constexpr std::string_view kOtherBuiltIn = "内蔵の音声";
constexpr std::string_view kOtherService = "speech-dispatcherの音声";

// Modifiers must match in full, so Ctrl+Insert is not the same as Insert. The keypad flag is left
// to the caller.
bool SameKey(const ShortcutEntry& entry, const ScreenReaderKey& key) {
    return entry.virtualKey == key.virtualKey && (entry.ctrl != 0) == key.ctrl && (entry.shift != 0) == key.shift &&
           (entry.alt != 0) == key.alt;
}

// Whether the screen reader leaves this binding to the program.
bool Reaches(const ShortcutEntry& entry) {
    // A keypad key shares its code with the main key, so a binding to Enter still reaches the
    // program from the main Enter and counts as free.
    return std::none_of(KeysTakenByScreenReader().begin(), KeysTakenByScreenReader().end(),
                        [&entry](const ScreenReaderKey& key) { return !key.keypad && SameKey(entry, key); });
}

std::string KeyWords(const ShortcutEntry& entry) {
    std::string words;
    if (entry.ctrl != 0) words += "コントロール ";
    if (entry.alt != 0) words += "アルト ";
    if (entry.shift != 0) words += "シフト ";
    return words + SpokenKeyName(entry.virtualKey);
}

}  // namespace

// Built once and returned by reference, so the begin and end that Reaches takes from separate
// calls belong to the same vector.
const std::vector<ScreenReaderKey>& KeysTakenByScreenReader() {
    static const std::vector<ScreenReaderKey> keys = {
        {vk::kInsert, false, false, false, false, "インサート"},
        {vk::kInsert, false, true, false, false, "シフト インサート"},
        {vk::kReturn, false, false, false, true, "テンキーのエンター"},
    };
    return keys;
}

// Sorts what the reader takes into three lists: the keys themselves, commands with another key,
// and commands with none. A command bound to Insert and Ctrl+F1 is listed with "コントロール F1" as its
// alternative. The result is empty when no taken key is bound.
std::string ScreenReaderStartUpSentence(const std::vector<ShortcutEntry>& shortcuts) {
    std::string taken;
    std::string alternatives;
    std::string without;
    std::vector<uint32_t> named;
    const auto add = [](std::string& list, std::string_view item) {
        if (!list.empty()) list += "、";
        list += item;
    };
    for (const ScreenReaderKey& key : KeysTakenByScreenReader()) {
        bool bound = false;
        for (const ShortcutEntry& entry : shortcuts) {
            if (!SameKey(entry, key)) continue;
            // Set before the command is looked up, so the key is named as taken even if its
            // command is unknown or already listed.
            bound = true;
            const CommandInfo* command = FindCommand(entry.commandId);
            // A command bound to both Insert and Shift+Insert is described once.
            if (command == nullptr || std::find(named.begin(), named.end(), entry.commandId) != named.end()) continue;
            named.push_back(entry.commandId);
            std::string keys;
            for (const ShortcutEntry& other : shortcuts) {
                if (other.commandId != entry.commandId || !Reaches(other)) continue;
                if (!keys.empty()) keys += "か";
                keys += KeyWords(other);
            }
            if (keys.empty()) {
                add(without, command->description);
            } else {
                add(alternatives, command->description + "は" + keys);
            }
        }
        if (bound) add(taken, key.spokenName);
    }
    if (taken.empty()) return {};
    std::string sentence = taken + "はスクリーンリーダーが使います。";
    if (!alternatives.empty()) sentence += "代わりに、" + alternatives + "を使ってください。";
    if (!without.empty()) sentence += without + "には、ほかのキーがありません。";
    return sentence;
}

CScreenReaderVoice::CScreenReaderVoice(ISpeechOutput& voice, IVoiceBackEnds& backEnds, Hooks hooks)
    : voice_(voice), backEnds_(backEnds), hooks_(std::move(hooks)) {}

// Gives a report just for the first failure; later ones stay quiet until failureSaid_ is cleared.
// An empty result can therefore also mean a silent failure, and current_ tells which back end is
// in use.
std::optional<Report> CScreenReaderVoice::SwitchTo(VoiceBackEnd wanted) {
    if (wanted == current_) return std::nullopt;
    // The callback holds this, so the object must outlive any check still running. On failure
    // current_ stays, and a later call tries again.
    if (Status used = backEnds_.Use(wanted, [this](const Status& checked) { OnChecked(checked); }); !used) {
        if (failureSaid_) return std::nullopt;
        failureSaid_ = true;
        return used.report();
    }
    current_ = wanted;
    // The new engine speaks as the user set the old one.
    if (rate_) voice_.SetRate(*rate_);
    if (volume_) voice_.SetVolume(*volume_);
    if (hooks_.voicesChanged) hooks_.voicesChanged();
    return std::nullopt;
}

void CScreenReaderVoice::OnChecked(const Status& checked) {
    if (checked) {
        // The service's voices are known now.
        if (hooks_.voicesChanged) hooks_.voicesChanged();
        return;
    }
    // Records the return to the built-in voice without calling Use, and gives it the user's rate
    // and volume. The user's choice_ is left as it is.
    current_ = VoiceBackEnd::BuiltIn;
    if (rate_) voice_.SetRate(*rate_);
    if (volume_) voice_.SetVolume(*volume_);
    if (hooks_.voicesChanged) hooks_.voicesChanged();
    if (failureSaid_) return;
    failureSaid_ = true;
    Say(checked.report().message);
}

// Without a hook the text goes straight to voice_, past the waiting in Speak.
void CScreenReaderVoice::Say(const std::string& text) {
    if (hooks_.say) {
        hooks_.say(text);
    } else {
        voice_.Speak(text);
    }
}

void CScreenReaderVoice::OnScreenReader(bool running) {
    const bool first = !answered_;
    // The first answer passes even if it equals the initial value of running_, since the waiting
    // texts depend on it.
    if (!first && running == running_) return;
    answered_ = true;
    running_ = running;
    const VoiceBackEnd wanted =
        choice_ != VoiceBackEnd::Automatic ? choice_ : (running ? VoiceBackEnd::Service : VoiceBackEnd::BuiltIn);
    // Taken out before the switch, so whatever Speak queues meanwhile is added behind it. The
    // order spoken is waiting texts, failure, start-up sentence, then the newly queued.
    std::string text = waiting_.value_or(std::string());
    waiting_.reset();
    // Said with what waits, so the greeting is not cut off by it.
    if (const std::optional<Report> failure = SwitchTo(wanted)) text += failure->message;
    if (running && !startUpSaid_ && hooks_.startUpSentence) {
        startUpSaid_ = true;
        text += hooks_.startUpSentence();
    }
    // A change while the program runs says only what is new; nothing is repeated.
    waiting_ = text + waiting_.value_or(std::string());
    if (!held_) SayWaiting();
}

void CScreenReaderVoice::Release() {
    if (!held_) return;
    held_ = false;
    // If the answer is still to come, the texts stay and OnScreenReader says them.
    if (answered_) SayWaiting();
}

void CScreenReaderVoice::SayWaiting() {
    const std::string text = waiting_.value_or(std::string());
    // Cleared before speaking, so the same text cannot be said twice. Empty text is held back
    // because speaking it would silence the voice.
    waiting_.reset();
    if (!text.empty()) Say(text);
}

void CScreenReaderVoice::Speak(std::string_view text) {
    // Waiting texts are joined without a separator, so an empty one adds nothing and silences
    // nothing here.
    if (!answered_ || held_) {
        // Said together once the answer comes: one would otherwise cut the other off.
        waiting_ = waiting_.value_or(std::string()) + std::string(text);
        return;
    }
    voice_.Speak(text);
}

// The added item must stay last: SelectVoice recognises it by an index beyond the voices of the
// engine. With 3 voices, 0 to 2 pick a voice and 3 changes the back end.
std::vector<std::string> CScreenReaderVoice::VoiceNames() const {
    std::vector<std::string> names = voice_.VoiceNames();
    names.emplace_back(current_ == VoiceBackEnd::Service ? kOtherBuiltIn : kOtherService);
    return names;
}

void CScreenReaderVoice::SelectVoice(size_t index) {
    if (index < voice_.VoiceNames().size()) {
        voice_.SelectVoice(index);
        return;
    }
    // The last item: the user's own choice of back end, kept whatever the screen reader does.
    const VoiceBackEnd other = current_ == VoiceBackEnd::Service ? VoiceBackEnd::BuiltIn : VoiceBackEnd::Service;
    // Kept even if the switch below fails, so later answers from OnScreenReader ask for this back
    // end again.
    choice_ = other;
    if (hooks_.choiceMade) hooks_.choiceMade(other);
    // The user asked for this switch, so its failure is reported even if an earlier one was.
    failureSaid_ = false;
    // Through the error channel: the command's own answer comes first.
    if (const std::optional<Report> failure = SwitchTo(other)) ReportError(*failure);
}

// Remembered as well as passed on, like the volume, so that SwitchTo and OnChecked can hand it to
// the next engine.
void CScreenReaderVoice::SetRate(int rate) {
    rate_ = rate;
    voice_.SetRate(rate);
}

void CScreenReaderVoice::SetVolume(int volume) {
    volume_ = volume;
    voice_.SetVolume(volume);
}

}  // namespace tonkura
