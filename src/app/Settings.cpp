#include "app/Settings.h"

#include <algorithm>
#include <cstring>

#include "common/TextEncoding.h"

namespace tonkura {
namespace {

void PutU32(SettingsBytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
void PutI32(SettingsBytes& bytes, size_t offset, int32_t value) { PutU32(bytes, offset, static_cast<uint32_t>(value)); }

uint32_t GetU32(std::span<const uint8_t, kSettingsFileSize> bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}
int32_t GetI32(std::span<const uint8_t, kSettingsFileSize> bytes, size_t offset) {
    return static_cast<int32_t>(GetU32(bytes, offset));
}

void PutPath(SettingsBytes& bytes, size_t offset, std::string_view path) {
    const std::string stored = Utf8ToCp932Within(path, kSettingsPathField - 1);
    std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A path field without its terminator is damaged: nothing of it can be trusted.
bool GetPath(std::span<const uint8_t, kSettingsFileSize> bytes, size_t offset, std::string& path) {
    const auto* field = reinterpret_cast<const char*>(bytes.data() + offset);
    if (std::memchr(field, 0, kSettingsPathField) == nullptr) return false;
    path = Cp932ToUtf8(TextOfField(field, kSettingsPathField));
    return true;
}

}  // namespace

SettingsBytes EncodeSettings(const GuideSettings& settings) {
    SettingsBytes bytes{};
    PutI32(bytes, settings_offset::kRate, settings.speechRate);
    PutI32(bytes, settings_offset::kVolume, settings.speechVolume);
    PutPath(bytes, settings_offset::kDataFolder, settings.dataFolder);
    PutPath(bytes, settings_offset::kShortcutFile, settings.shortcutFile);
    PutU32(bytes, settings_offset::kReadingMode, settings.readingMode);
    PutI32(bytes, settings_offset::kChordDelay, settings.chordDelayInMs);
    PutI32(bytes, settings_offset::kRestSound, settings.restSound);
    PutI32(bytes, settings_offset::kBeatSound, settings.beatSound);
    PutU32(bytes, settings_offset::kPlainArrangement, settings.expression ? 0 : 1);
    std::copy(settings.reserved.begin(), settings.reserved.end(), bytes.begin() + settings_offset::kReserved);
    return bytes;
}

GuideSettings DecodeSettings(std::span<const uint8_t, kSettingsFileSize> bytes, const GuideSettings& defaults) {
    GuideSettings settings = defaults;
    // A damaged value must not start a blind user with a silent or unusable voice.
    const int32_t rate = GetI32(bytes, settings_offset::kRate);
    settings.speechRate = rate >= kMinSpeechRate && rate <= kMaxSpeechRate ? rate : defaults.speechRate;
    const int32_t volume = GetI32(bytes, settings_offset::kVolume);
    settings.speechVolume = volume >= 0 && volume <= kMaxSpeechVolume ? volume : defaults.speechVolume;
    if (!GetPath(bytes, settings_offset::kDataFolder, settings.dataFolder)) settings.dataFolder = defaults.dataFolder;
    if (!GetPath(bytes, settings_offset::kShortcutFile, settings.shortcutFile)) {
        settings.shortcutFile = defaults.shortcutFile;
    }
    const uint32_t mode = GetU32(bytes, settings_offset::kReadingMode);
    settings.readingMode = mode <= 1 ? mode : defaults.readingMode;
    const int32_t delay = GetI32(bytes, settings_offset::kChordDelay);
    settings.chordDelayInMs = delay >= 0 && delay <= kMaxChordDelayInMs ? delay : defaults.chordDelayInMs;
    const auto drum = [](int32_t note, int32_t fallback) {
        return note >= kMinDrumNote && note <= kMaxDrumNote ? note : fallback;
    };
    settings.restSound = drum(GetI32(bytes, settings_offset::kRestSound), defaults.restSound);
    settings.beatSound = drum(GetI32(bytes, settings_offset::kBeatSound), defaults.beatSound);
    const uint32_t plain = GetU32(bytes, settings_offset::kPlainArrangement);
    settings.expression = plain <= 1 ? plain == 0 : defaults.expression;
    std::copy_n(bytes.begin() + settings_offset::kReserved, settings.reserved.size(), settings.reserved.begin());
    return settings;
}

const std::vector<ComboItem>& DrumSoundItems() {
    static const std::vector<ComboItem> items = [] {
        constexpr std::array<std::string_view, 47> names = {
            "ﾊﾞｽﾄﾞﾗ",       "ｴﾚｸﾄﾘｯｸﾊﾞｽﾄﾞﾗ", "ｻｲﾄﾞｽﾃｨｯｸ",     "ｽﾈｱ",           "ﾊﾝﾄﾞｸﾗｯﾌﾟ",
            "ｴﾚｸﾄﾘｯｸｽﾈｱ",   "ﾛｰﾌﾛｱﾀﾑ",        "ﾊｲﾊｯﾄ",         "ﾊｲﾌﾛｱﾀﾑ",       "ﾍﾟﾀﾞﾙﾊｲﾊｯﾄ",
            "ﾛｰﾀﾑ",         "ｵｰﾌﾟﾝﾊｲﾊｯﾄ",     "ﾛｰﾐｯﾄﾞﾀﾑ",      "ﾊｲﾐｯﾄﾞﾀﾑ",      "ｸﾗｯｼｭｼﾝﾊﾞﾙ1",
            "ﾊｲﾀﾑ",         "ﾗｲﾄﾞｼﾝﾊﾞﾙ1",     "ﾄﾞﾗ",           "ﾗｲﾄﾞﾍﾞﾙ",       "ﾀﾝﾊﾞﾘﾝ",
            "Sｽﾌﾟﾗｯｼｭｼﾝﾊﾞﾙ", "ｶｳﾍﾞﾙ",         "ｸﾗｯｼｭｼﾝﾊﾞﾙ2",   "ﾋﾞﾌﾞﾗｽﾗｯﾌﾟ",    "ﾗｲﾄﾞｼﾝﾊﾞﾙ2",
            "ﾊｲﾎﾞﾝｺﾞ",      "ﾛｰﾎﾞﾝｺﾞ",        "ﾐｭｰﾄﾊｲｺﾝｶﾞ",    "ｵｰﾌﾟﾝﾊｲｺﾝｶﾞ",   "ﾛｰｺﾝｶﾞ",
            "ﾊｲﾃｨﾝﾊﾞﾙ",     "ﾛｰﾃｨﾝﾊﾞﾙ",       "ﾊｲｱｺﾞｺﾞ",       "ﾛｰｱｺﾞｺﾞ",       "ｶﾊﾞｻ",
            "ﾏﾗｶｽ",         "短いﾎｲｯｽﾙ",      "長いﾎｲｯｽﾙ",     "短いｷﾞﾛ",       "長いｷﾞﾛ",
            "ｸﾞﾚﾊﾞｽ",       "ﾊｲｳｯﾄﾞﾌﾞﾛｯｸ",    "ﾛｰｳｯﾄﾞﾌﾞﾛｯｸ",   "ﾐｭｰﾄｸｲｶ",       "ｵｰﾌﾟﾝｸｲｶ",
            "ﾐｭｰﾄﾄﾗｲｱﾝｸﾞﾙ", "ｵｰﾌﾟﾝﾄﾗｲｱﾝｸﾞﾙ"};
        std::vector<ComboItem> list;
        for (size_t i = 0; i < names.size(); ++i) {
            list.push_back({std::string(names[i]), kMinDrumNote + static_cast<int>(i)});
        }
        return list;
    }();
    return items;
}

std::string_view DrumSoundName(int note) {
    if (note < kMinDrumNote || note > kMaxDrumNote) return {};
    return DrumSoundItems()[static_cast<size_t>(note - kMinDrumNote)].text;
}

const std::vector<ComboItem>& ReadingModeItems() {
    static const std::vector<ComboItem> items = {{"全部読む", 0}, {"省略して読む", 1}};
    return items;
}

}  // namespace tonkura
