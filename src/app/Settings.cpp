/*
 * Turns GuideSettings into the bytes of the settings file and back, and supplies the named choices
 * for drum sounds and reading modes. Saving fills a fixed-size record and, when a path cannot be
 * held there unchanged, appends both paths as a tail. Loading lays the file over a record made
 * from the defaults, checks the ranged fields, then lets an intact tail replace the paths. Both
 * directions share the header's offsets, so a layout change must reach the two together.
 */
#include "app/Settings.h"

#include <algorithm>
#include <cstring>
#include <optional>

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
// The cast undoes the one in PutI32, so a rate of -3, stored as FD FF FF FF, reads back as -3.
int32_t GetI32(std::span<const uint8_t, kSettingsFileSize> bytes, size_t offset) {
    return static_cast<int32_t>(GetU32(bytes, offset));
}

// The path as the record's field holds it, or nothing when it would not come back whole
// (too long, or a character the field's encoding lacks).
std::optional<std::string> FieldPath(std::string_view path) {
    std::string stored = Utf8ToCp932(path);
    // The >= keeps a byte for the terminator GetPath looks for, so at most 259 CP932 bytes fit.
    // Converting back and comparing catches characters the encoding lost.
    if (stored.size() >= kSettingsPathField || Cp932ToUtf8(stored) != path) return std::nullopt;
    return stored;
}

// Writes no terminator itself: it relies on the record being zeroed beforehand, as EncodeSettings
// does. A path that does not fit leaves its field zeroed.
void PutPath(SettingsBytes& bytes, size_t offset, std::string_view path) {
    const std::string stored = FieldPath(path).value_or(std::string());
    std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutTailPath(std::vector<uint8_t>& file, std::string_view path) {
    const auto size = static_cast<uint32_t>(path.size());
    for (size_t i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
    file.insert(file.end(), path.begin(), path.end());
}

// Takes one counted path off the front of tail, so the next call reads the following one. On
// false, path is untouched but tail may already have lost its count, so the caller must stop
// reading.
bool GetTailPath(std::span<const uint8_t>& tail, std::string& path) {
    if (tail.size() < 4) return false;
    uint32_t size = 0;
    for (size_t i = 0; i < 4; ++i) size |= static_cast<uint32_t>(tail[i]) << (8 * i);
    tail = tail.subspan(4);
    // The count comes from the file, so it is checked before assign and subspan use it.
    if (size > kMaxSettingsPathBytes || size > tail.size()) return false;
    path.assign(reinterpret_cast<const char*>(tail.data()), size);
    tail = tail.subspan(size);
    return true;
}

// A path field without its terminator is damaged: nothing of it can be trusted.
bool GetPath(std::span<const uint8_t, kSettingsFileSize> bytes, size_t offset, std::string& path) {
    const auto* field = reinterpret_cast<const char*>(bytes.data() + offset);
    // The search ends with the field, so a zero byte in the next field cannot pass as this one's
    // terminator.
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
    PutU32(bytes, settings_offset::kNotesOnly, settings.notesOnly ? 1 : 0);
    PutU32(bytes, settings_offset::kPitchFirst, settings.pitchFirst ? 1 : 0);
    // Carried over unread in both directions, so these bytes survive a load and save.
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
    // Notes outside 35 to 81 have no entry in DrumSoundItems, so 82, for example, gives the
    // default.
    const auto drum = [](int32_t note, int32_t fallback) {
        return note >= kMinDrumNote && note <= kMaxDrumNote ? note : fallback;
    };
    settings.restSound = drum(GetI32(bytes, settings_offset::kRestSound), defaults.restSound);
    settings.beatSound = drum(GetI32(bytes, settings_offset::kBeatSound), defaults.beatSound);
    const uint32_t plain = GetU32(bytes, settings_offset::kPlainArrangement);
    // Undoes the inversion made when saving: 0 turns expression on, 1 turns it off, and a value
    // such as 7 gives the default.
    settings.expression = plain <= 1 ? plain == 0 : defaults.expression;
    const uint32_t notesOnly = GetU32(bytes, settings_offset::kNotesOnly);
    settings.notesOnly = notesOnly <= 1 ? notesOnly == 1 : defaults.notesOnly;
    const uint32_t pitchFirst = GetU32(bytes, settings_offset::kPitchFirst);
    settings.pitchFirst = pitchFirst <= 1 ? pitchFirst == 1 : defaults.pitchFirst;
    std::copy_n(bytes.begin() + settings_offset::kReserved, settings.reserved.size(), settings.reserved.begin());
    return settings;
}

std::vector<uint8_t> EncodeSettingsFile(const GuideSettings& settings) {
    const SettingsBytes record = EncodeSettings(settings);
    std::vector<uint8_t> file(record.begin(), record.end());
    // One path that does not fit is enough to write both, since the reader expects two. A 300-byte
    // data folder and a 20-byte shortcut path make 672 + 4 + 304 + 24 = 1004 bytes.
    if (FieldPath(settings.dataFolder) && FieldPath(settings.shortcutFile)) return file;
    file.insert(file.end(), kSettingsPathTag.begin(), kSettingsPathTag.end());
    PutTailPath(file, settings.dataFolder);
    PutTailPath(file, settings.shortcutFile);
    return file;
}

GuideSettings DecodeSettingsFile(std::span<const uint8_t> bytes, const GuideSettings& defaults) {
    // Starting from the encoded defaults lets a short file replace only the bytes it has: one of
    // 528 bytes supplies rate, volume and both paths, and the reading mode onwards comes from the
    // defaults.
    SettingsBytes record = EncodeSettings(defaults);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    GuideSettings settings = DecodeSettings(record, defaults);
    if (bytes.size() <= kSettingsFileSize) return settings;
    std::span<const uint8_t> tail = bytes.subspan(kSettingsFileSize);
    // The size test comes first because std::equal would read past a tail shorter than the tag.
    if (tail.size() < kSettingsPathTag.size() ||
        !std::equal(kSettingsPathTag.begin(), kSettingsPathTag.end(), tail.begin())) {
        return settings;
    }
    tail = tail.subspan(kSettingsPathTag.size());
    std::string dataFolder;
    std::string shortcutFile;
    // Both paths are read into locals before either is applied, so damage in the second leaves the
    // first unused too.
    if (!GetTailPath(tail, dataFolder) || !GetTailPath(tail, shortcutFile)) return settings;
    // An empty tail path stands for one the record holds.
    if (!dataFolder.empty()) settings.dataFolder = std::move(dataFolder);
    if (!shortcutFile.empty()) settings.shortcutFile = std::move(shortcutFile);
    return settings;
}

const std::vector<ComboItem>& DrumSoundItems() {
    static const std::vector<ComboItem> items = [] {
        // The order carries the meaning: position plus 35 is the note, so names[2] gets note 37,
        // and 47 names cover 35 to 81 exactly.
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
    // Guards the index below, where note 35 is entry 0.
    if (note < kMinDrumNote || note > kMaxDrumNote) return {};
    return DrumSoundItems()[static_cast<size_t>(note - kMinDrumNote)].text;
}

const std::vector<ComboItem>& ReadingModeItems() {
    // The numbers are the values readingMode stores; a third mode would also need the mode test in
    // DecodeSettings widened.
    static const std::vector<ComboItem> items = {{"全部読む", 0}, {"省略して読む", 1}};
    return items;
}

}  // namespace tonkura
