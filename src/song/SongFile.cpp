/*
 * Translates songs between memory and a binary file with fixed offsets. Saving tidies a copy, lays
 * it out in a zero-filled image and writes that atomically; opening reads the bytes, picks a
 * layout by the file's size and fills a new song. The extra texts travel as one zero-separated
 * stream through the lyric fields of cells with negative values, so writer and reader must visit
 * those cells in the same order. Parsing therefore holds the raw lyric fields back until the cells
 * are known. Repairs are reported as they happen, while refusals come back as a failed status.
 */
#include "song/SongFile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "chords/ChordTables.h"
#include "common/ByteCursor.h"
#include "common/Files.h"
#include "common/GeneralErrors.h"
#include "common/TextEncoding.h"
#include "song/SongErrors.h"

namespace tonkura {
namespace {

using RawField = std::array<uint8_t, kLyricField>;

constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";

// ------------------------------------------------------------------ writing

void PutText(std::vector<uint8_t>& image, size_t offset, size_t fieldSize, std::string_view utf8) {
    // One byte of the field is held back for the terminator. Neither it nor the padding is written
    // here: both are the zeros the image was created with, so a field must not be filled twice.
    const std::string cp932 = Utf8ToCp932Within(utf8, fieldSize - 1);
    std::copy(cp932.begin(), cp932.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutI32(std::vector<uint8_t>& image, size_t offset, int32_t value) {
    PutU32LittleEndian(image.data() + offset, static_cast<uint32_t>(value));
}

// The loop takes ASCII and full-width blanks in any mixture, one at a time from the end. A
// full-width space is three bytes in UTF-8 and must go as a whole; a text of nothing but blanks
// becomes empty.
std::string TrimTrailingBlanks(std::string text) {
    for (;;) {
        if (text.ends_with(' ')) {
            text.pop_back();
        } else if (text.ends_with(kFullWidthSpace)) {
            text.resize(text.size() - kFullWidthSpace.size());
        } else {
            return text;
        }
    }
}

// The offsets must stay in step with ReadAttributes. Reserved bytes are written back as they were
// read, so opening and saving a file does not lose them.
void PutAttributes(std::vector<uint8_t>& image, const SongAttributes& a) {
    const size_t at = kAttributesOffset;
    PutText(image, at + 0, kFirstTextField, a.firstText);
    PutText(image, at + 33, kSecondTextField, a.secondText);
    PutText(image, at + 64, kThirdTextField, a.thirdText);
    PutText(image, at + 97, kFourthTextField, a.fourthText);
    std::copy(a.reservedAt128.begin(), a.reservedAt128.end(), image.begin() + static_cast<std::ptrdiff_t>(at + 128));
    // The order is the file order: entry i lands at 192 + 4 * i, so style (1) is at 196, tempo (2)
    // at 200 and the last entry at 220.
    const std::array<int32_t, 8> numbers = {a.category,       a.style,          a.tempo,
                                            a.songInstrument, a.showLyricsText, a.soloInstrument,
                                            a.accompanimentInstrument, a.subAccompanimentInstrument};
    for (size_t i = 0; i < numbers.size(); ++i) PutI32(image, at + 192 + 4 * i, numbers[i]);
    std::copy(a.reservedAt224.begin(), a.reservedAt224.end(), image.begin() + static_cast<std::ptrdiff_t>(at + 224));
    PutText(image, at + 232, kFifthTextField, a.fifthText);
    image[at + 237] = a.famousFlag;
    std::copy(a.reservedAt238.begin(), a.reservedAt238.end(), image.begin() + static_cast<std::ptrdiff_t>(at + 238));
    PutText(image, at + 256, kTitleField, a.title);
    PutText(image, at + 289, kSixthTextField, a.sixthText);
}

// ------------------------------------------------------------------ reading

// A cut may leave a lone lead byte of a double-byte character: drop it.
std::string_view CutAtCharacterBoundary(std::string_view cp932) {
    // The walk has to begin at the start, because a trail byte can have a value from the lead
    // range and the last byte alone does not tell which it is. For 41 82 the walk stops at 1 and
    // keeps only 41; for 82 82 it steps over the pair and keeps both.
    size_t at = 0;
    while (at < cp932.size()) {
        const auto byte = static_cast<uint8_t>(cp932[at]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead && at + 1 >= cp932.size()) break;
        at += lead ? 2 : 1;
    }
    return cp932.substr(0, at);
}

// The text of a zero-terminated field; one with no terminator loses its last byte (it
// would have run into the next field) and counts as damaged.
std::string FieldText(const uint8_t* field, size_t size, bool& damaged) {
    std::string_view raw = TextOfField(reinterpret_cast<const char*>(field), size);
    if (raw.size() == size) {
        // The flag is set here but not cleared for a good field, so one flag can gather the result
        // of many fields.
        damaged = true;
        raw = raw.substr(0, size - 1);
    }
    return Cp932ToUtf8(CutAtCharacterBoundary(raw));
}

// The bytes of a file; parts of the file that are not there read as absent.
class CImage {
public:
    explicit CImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // The size is compared with what remains after the offset, as offset + size could wrap around.
    // With 100 bytes, 12 at offset 96 are refused because only 4 remain. At, I32 and Text do not
    // check, so callers ask here first, for a whole record at a time.
    [[nodiscard]] bool Has(size_t offset, size_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    [[nodiscard]] const uint8_t* At(size_t offset) const { return bytes_.data() + offset; }
    [[nodiscard]] int32_t I32(size_t offset) const { return static_cast<int32_t>(GetU32LittleEndian(At(offset))); }
    [[nodiscard]] std::string Text(size_t offset, size_t size, bool& damaged) const {
        return FieldText(At(offset), size, damaged);
    }

private:
    // A view only: the bytes belong to the caller and must outlive this object.
    std::span<const uint8_t> bytes_;
};

// Gathers damage from the attributes, chords, lyrics text and cell lyrics, so that ParseSongImage
// reports it once and not for every field.
struct ReadState {
    bool damagedText = false;
};

// The caller must have checked that the whole attribute block is there; nothing here tests the
// length again.
void ReadAttributes(const CImage& image, SongAttributes& a, ReadState& state) {
    const size_t at = kAttributesOffset;
    a.firstText = image.Text(at + 0, kFirstTextField, state.damagedText);
    a.secondText = image.Text(at + 33, kSecondTextField, state.damagedText);
    // A first byte of 0xDD means no text here. It is tested before the field is read, so such a
    // field does not count as damaged.
    a.thirdText = image.At(at + 64)[0] == 0xDD ? std::string() : image.Text(at + 64, kThirdTextField, state.damagedText);
    a.fourthText = image.Text(at + 97, kFourthTextField, state.damagedText);
    std::copy_n(image.At(at + 128), a.reservedAt128.size(), a.reservedAt128.begin());
    a.category = image.I32(at + 192);
    a.style = image.I32(at + 196);
    a.tempo = image.I32(at + 200);
    a.songInstrument = image.I32(at + 204);
    a.showLyricsText = image.I32(at + 208);
    a.soloInstrument = image.I32(at + 212);
    a.accompanimentInstrument = image.I32(at + 216);
    a.subAccompanimentInstrument = image.I32(at + 220);
    std::copy_n(image.At(at + 224), a.reservedAt224.size(), a.reservedAt224.begin());
    a.fifthText = image.Text(at + 232, kFifthTextField, state.damagedText);
    a.famousFlag = image.At(at + 237)[0];
    std::copy_n(image.At(at + 238), a.reservedAt238.size(), a.reservedAt238.begin());
    a.title = image.Text(at + 256, kTitleField, state.damagedText);
    a.sixthText = image.Text(at + 289, kSixthTextField, state.damagedText);

    // Values that damaged or very old files are known to hold.
    constexpr auto kFreedMemory = static_cast<int32_t>(0xFEEEFEEEu);
    // As a signed number this pattern is negative. Left in place, it would make the range check in
    // ParseSongImage report a bad style and reset category and style together; replaced here, it
    // raises no report and a good style survives a bad category.
    if (a.category == kFreedMemory) a.category = 0;
    if (a.style == kFreedMemory) a.style = 1;
    // Tempo and song instrument are put right without a report, unlike the category and style
    // checked later.
    if (a.tempo < kMinTempo || a.tempo > kMaxTempo) a.tempo = kDefaultFileTempo;
    if (a.songInstrument < 0 || a.songInstrument > 127) a.songInstrument = 0;
}

// Blanks run together into one space between words; none at the start, before a line
// break or at the end.
std::string TidyLyricsText(std::string_view text) {
    std::string tidy;
    bool pendingBlank = false;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text.substr(at).starts_with(kFullWidthSpace)) {
            pendingBlank = true;
            at += text[at] == ' ' ? 1 : kFullWidthSpace.size();
            continue;
        }
        const bool lineBreak = text[at] == '\r' || text[at] == '\n';
        if (pendingBlank && !lineBreak && !tidy.empty()) tidy += ' ';
        pendingBlank = false;
        tidy += text[at++];
    }
    return tidy;
}

// The "not a triplet" mark is valid in the third cell alone; in the first or second it counts as
// damage.
bool IsValidCell(int cell, int32_t value) {
    if (IsNote(value) || value == CELL_REST || value == CELL_HOLD) return true;
    return cell == 2 && value == CELL_NOT_TRIPLET;
}

// Texts beyond a song's own data are kept in the lyric fields of cells that start no
// note; these are the cells that carry them, in file order.
template <class Visit>
void ForEachNonNoteCell(const CSongData& song, Visit visit) {
    for (int e = 0; e < kEighthCapacity; ++e) {
        for (int c = 0; c < kCellsPerEighth; ++c) {
            // The sign decides, as in BuildSongImage, and the whole capacity is walked, not just
            // the measures in use. Changing either on one side only would shift the stream against
            // the cells.
            if (song.Cell(e, c) < 0) visit(e, c);
        }
    }
}

}  // namespace

CSongData TidiedForSaving(const CSongData& live) {
    CSongData song = live;
    song.Normalize();
    SongAttributes& a = song.attributes();
    // Pointers let the loop trim the copy's own strings in place. The fifth text is not in the
    // list and keeps its trailing blanks, as does the extra text at index 6 below.
    for (std::string* text : {&a.title, &a.firstText, &a.secondText, &a.thirdText, &a.fourthText, &a.sixthText}) {
        *text = TrimTrailingBlanks(*text);
    }
    auto& extras = song.extraTexts();
    for (size_t i = 0; i < extras.size(); ++i) {
        if (i != 6) extras[i] = TrimTrailingBlanks(extras[i]);
    }
    return song;
}

std::vector<uint8_t> BuildSongImage(const CSongData& live) {
    // The live song stays as the user left it: only the file is tidied.
    const CSongData song = TidiedForSaving(live);
    const SongAttributes& a = song.attributes();
    const auto& extras = song.extraTexts();
    std::string stream;
    // Each text ends with a zero even when it is empty, since the reader finds a text's index by
    // counting zeros. "AB", "" and "C" give 41 42 00 00 43 00.
    for (const std::string& extra : extras) {
        stream += Utf8ToCp932Within(extra, kExtraTextField - 1);
        stream += '\0';
    }

    std::vector<uint8_t> image(kSongFileSize, 0);
    for (int beat = 0; beat < kBeatCapacity; ++beat) {
        const size_t at = static_cast<size_t>(beat) * kBeatChordRecordSize;
        PutText(image, at, kChordNameField, song.Chord(beat).name);
        PutText(image, at + kChordNameField, kChordNameField, song.Chord(beat).secondName);
    }
    size_t streamAt = 0;
    for (int e = 0; e < kEighthCapacity; ++e) {
        const size_t at = kEighthsOffset + static_cast<size_t>(e) * kSongEighthRecordSize;
        const SongEighth& eighth = song.Eighth(e);
        for (size_t c = 0; c < kCellsPerEighth; ++c) {
            PutI32(image, at + 4 * c, eighth.cell[c]);
            const size_t lyricAt = at + 12 + kLyricField * c;
            // A note's field holds its own lyric with a terminator. Other cells take the next raw
            // piece of the stream with none, so a text may run on through several cells, and a
            // double-byte character may be split between two.
            if (eighth.cell[c] >= 0) {
                PutText(image, lyricAt, kLyricField, eighth.lyric[c]);
            } else if (streamAt < stream.size()) {
                // The last piece may be shorter than the field, whose remaining bytes stay zero.
                // If the cells run out first, the stream ends with them.
                const size_t count = std::min(kLyricField, stream.size() - streamAt);
                std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(streamAt), count,
                            image.begin() + static_cast<std::ptrdiff_t>(lyricAt));
                streamAt += count;
            }
        }
    }
    PutAttributes(image, a);
    PutI32(image, kTrailerOffset, song.measureCount());
    PutU16LittleEndian(image.data() + kTrailerOffset + 4, static_cast<uint16_t>(song.beatsPerMeasure()));
    // This half-word shares four bytes with the beats, which is why ParseSongImage reads the beats
    // as 16 bits.
    PutU16LittleEndian(image.data() + kTrailerOffset + 6, 1);
    PutI32(image, kTrailerOffset + 8, song.key());
    PutText(image, kLyricsTextOffset, kLyricsTextField, song.lyricsText());
    for (int beat = 0; beat < kBeatCapacity; ++beat) {
        image[kFirstBassOffset + static_cast<size_t>(beat)] = song.FirstBass(beat);
        image[kSecondBassOffset + static_cast<size_t>(beat)] = song.SecondBass(beat);
    }
    return image;
}

Status CSongData::Save(const std::string& path) const {
    // An empty path means the file the song already belongs to; with neither, saving fails before
    // anything is written. Saving to another path does not change the stored one.
    const std::string& target = path.empty() ? filePath_ : path;
    if (target.empty()) return Status::Failed(GeneralReport(kGeneFileNotFound));
    return WriteFileAtomically(target, BuildSongImage(*this));
}

// The layout is chosen by fileSize, while reads are bounded by the bytes actually passed, which
// may be fewer. A part that is absent keeps the values of a newly made song.
Result<CSongData> ParseSongImage(std::span<const uint8_t> bytes, uint64_t fileSize) {
    bytes = bytes.first(std::min(bytes.size(), kLargestSongFileSize));
    const CImage image(bytes);
    const bool oldest = fileSize == kOldestSongFileSize;
    const bool eightByteChords = oldest || fileSize == kEightByteChordFileSize;
    ReadState state;
    CSongData song;

    // Chords.
    for (int beat = 0; beat < kBeatCapacity; ++beat) {
        BeatChord& chord = song.MutableChord(beat);
        if (eightByteChords) {
            const size_t at = static_cast<size_t>(beat) * 8;
            if (!image.Has(at, 8)) break;
            bool cut = false;  // these names were 8 bytes with no room for a terminator
            chord.name = image.Text(at, 8, cut);
        } else {
            const size_t at = static_cast<size_t>(beat) * kBeatChordRecordSize;
            if (!image.Has(at, kBeatChordRecordSize)) break;
            chord.name = image.Text(at, kChordNameField, state.damagedText);
            chord.secondName = image.Text(at + kChordNameField, kChordNameField, state.damagedText);
        }
    }

    // Eighths, keeping the raw lyric fields until it is known which hold lyrics.
    std::vector<std::array<RawField, kCellsPerEighth>> rawLyrics(kEighthCapacity);
    // In the older layouts the chords take 1024 beats of 8 bytes, so the eighths begin at 8192.
    const size_t eighthsAt = eightByteChords ? 8192 : kEighthsOffset;
    for (int e = 0; e < kEighthCapacity; ++e) {
        SongEighth& eighth = song.MutableEighth(e);
        auto& raw = rawLyrics[static_cast<size_t>(e)];
        if (oldest) {
            const size_t at = eighthsAt + static_cast<size_t>(e) * 12;
            if (!image.Has(at, 12)) break;
            // The oldest layout has a single cell per eighth. Holding the second and marking the
            // third as no triplet makes that value last for the whole eighth.
            eighth.cell = {image.I32(at), CELL_HOLD, CELL_NOT_TRIPLET};
            std::copy_n(image.At(at + 4), kLyricField, raw[0].begin());
        } else {
            const size_t at = eighthsAt + static_cast<size_t>(e) * kSongEighthRecordSize;
            if (!image.Has(at, kSongEighthRecordSize)) break;
            for (size_t c = 0; c < kCellsPerEighth; ++c) {
                eighth.cell[c] = image.I32(at + 4 * c);
                std::copy_n(image.At(at + 12 + kLyricField * c), kLyricField, raw[c].begin());
            }
        }
    }

    if (!eightByteChords && image.Has(kAttributesOffset, kAttributesSize)) {
        ReadAttributes(image, song.attributes(), state);
    }

    // Trailer: measure count, beats, key. Some writers left it zero and kept the three
    // values where the attributes start.
    const size_t trailerAt = oldest ? 32768 : eightByteChords ? 81920 : kTrailerOffset;
    int32_t measureCount = 0;
    int32_t beats = 0;
    int32_t key = 0;
    if (image.Has(trailerAt, 12)) {
        measureCount = image.I32(trailerAt);
        // Only two bytes are beats. Read as 32 bits, a file written by BuildSongImage with 4 beats
        // would give 65540, because of the 1 stored next to them.
        beats = static_cast<int16_t>(GetU16LittleEndian(image.At(trailerAt + 4)));
        key = image.I32(trailerAt + 8);
    }
    if (measureCount <= 0) {
        const size_t fallbackAt = eightByteChords ? trailerAt : kAttributesOffset;
        if (image.Has(fallbackAt, 12)) {
            measureCount = image.I32(fallbackAt);
            // In this place the beats fill four bytes, so the key is again at offset 8.
            beats = image.I32(fallbackAt + 4);
            key = image.I32(fallbackAt + 8);
        }
    }
    if (fileSize >= kNoBassSongFileSize && image.Has(kLyricsTextOffset, kLyricsTextField)) {
        song.SetLyricsText(TidyLyricsText(image.Text(kLyricsTextOffset, kLyricsTextField, state.damagedText)));
    }
    if (fileSize >= kSongFileSize && image.Has(kFirstBassOffset, 2 * kBeatCapacity)) {
        for (int beat = 0; beat < kBeatCapacity; ++beat) {
            song.SetBass(beat, image.At(kFirstBassOffset)[beat], image.At(kSecondBassOffset)[beat]);
        }
    }
    // Any size from the current layout upwards counts as known, which covers the padded files.
    // Another size, such as 93000, is reported as incomplete but still parsed as far as its parts
    // are there; its bass bytes are skipped because it is below kSongFileSize.
    const bool knownSize = fileSize == kOldestSongFileSize || fileSize == kEightByteChordFileSize ||
                           fileSize == kNoLyricsSongFileSize || fileSize == kNoBassSongFileSize ||
                           fileSize >= kSongFileSize;
    if (!knownSize) ReportError(SongReport(kSongFileIncomplete));

    // A song that cannot be edited is refused rather than repaired into something else.
    // Failures are the caller's to say; the repairs below are said here, as they happen.
    if (measureCount <= 0) return Status::Failed(SongReport(kSongFileBadMeasureCount));
    // The beats must be checked before the next line divides by them. The 1024 beats of room allow
    // 256 measures of 4 beats or 341 of 3.
    if (beats != 3 && beats != 4) return Status::Failed(SongReport(kSongFileBadBeats));
    if (measureCount > kBeatCapacity / beats) return Status::Failed(SongReport(kSongFileBadMeasureCount));
    if (key < 0 || key >= kKeyCount) {
        ReportError(SongReport(kSongFileBadKey));
        key = 0;
    }
    song.SetShape(measureCount, beats, key);

    SongAttributes& a = song.attributes();
    // If either value is out of range both are reset, with one report for the pair.
    if (a.category < 0 || a.category >= kCategoryCount || a.style < kFirstStyle || a.style > kLastStyle) {
        ReportError(SongReport(kSongFileBadStyle));
        a.category = 0;
        a.style = 1;
    }

    // Extra texts: one stream over the lyric fields of the non-note cells, split at zeros.
    auto& extras = song.extraTexts();
    size_t extraIndex = 0;
    std::string current;
    // This must run before the cells are repaired, as a repair changes the very values that tell
    // stream fields from lyrics. The text being gathered lives outside the lambda, so it continues
    // from one cell to the next. The return leaves only the current cell; later cells return at
    // their first byte once all texts are filled.
    ForEachNonNoteCell(song, [&](int e, int c) {
        for (uint8_t byte : rawLyrics[static_cast<size_t>(e)][static_cast<size_t>(c)]) {
            if (extraIndex >= extras.size()) return;
            if (byte != 0) {
                // Bytes beyond the limit are dropped, but the scan goes on to the zero, so an
                // overlong text does not shift the ones after it.
                if (current.size() < kExtraTextField - 1) current += static_cast<char>(byte);
                continue;
            }
            const bool filler = !current.empty() && (static_cast<uint8_t>(current[0]) == 0xCC ||
                                                     static_cast<uint8_t>(current[0]) == 0xCD);
            extras[extraIndex++] = filler ? std::string() : Cp932ToUtf8(CutAtCharacterBoundary(current));
            current.clear();
        }
    });
    // A last text whose zero never came, because the cells ended first, is still kept.
    if (extraIndex < extras.size() && !current.empty()) extras[extraIndex] = Cp932ToUtf8(CutAtCharacterBoundary(current));

    // Lyrics of the cells that start notes; the cells themselves repaired.
    bool damagedCells = false;
    for (int e = 0; e < kEighthCapacity; ++e) {
        SongEighth& eighth = song.MutableEighth(e);
        for (size_t c = 0; c < kCellsPerEighth; ++c) {
            const RawField& raw = rawLyrics[static_cast<size_t>(e)][c];
            if (eighth.cell[c] >= 0 && !(raw[0] == 0xCD && raw[1] == 0xCD)) {
                eighth.lyric[c] = FieldText(raw.data(), kLyricField, state.damagedText);
            }
            if (!IsValidCell(static_cast<int>(c), eighth.cell[c])) {
                damagedCells = true;
                // The replacement is the neutral value of each position: no triplet for the third
                // cell, a continued sound or rest for the others.
                eighth.cell[c] = c == 2 ? CELL_NOT_TRIPLET : CELL_HOLD;
            }
        }
    }
    if (damagedCells) ReportError(SongReport(kSongFileBadCells));
    // Reported only now because the cell lyrics, read last, can still set the flag.
    if (state.damagedText) ReportError(SongReport(kSongFileUnterminatedText));

    // The added ninth was once written "9".
    for (int beat = 0; beat < song.BeatCount(); ++beat) {
        std::string& name = song.MutableChord(beat).name;
        // Finds a "9" directly after a root of one or two characters: "C9" gives 1 and becomes
        // "Cadd9", "Bb9" gives 2 and becomes "Bbadd9". A name already written "Cadd9" has no 9 at
        // either place and is left alone.
        const size_t rootLength = name.size() >= 2 && name[1] == '9' ? 1 : name.size() >= 3 && name[2] == '9' ? 2 : 0;
        if (rootLength > 0) name.replace(rootLength, std::string::npos, "add9");
    }
    song.SetKeyChord(key);
    return song;
}

// The measure count, beats and key matter only when the file is missing; an existing file brings
// its own.
Result<CSongData> OpenSongFile(const std::string& path, int measureCount, int beatsPerMeasure, int key) {
    if (!FileExists(path)) {
        CSongData song;
        if (Status made = song.Reset(measureCount, beatsPerMeasure, key); !made) return made;
        // The path is kept although nothing exists there yet, so that a later Save with an empty
        // path has a target.
        song.SetFilePath(path);
        return song;
    }
    Result<FileBytes> file = ReadFileUpTo(path, kLargestSongFileSize);
    if (!file) return file.status();
    Result<CSongData> song = ParseSongImage(file.value().bytes, file.value().fileSize);
    if (song) song.value().SetFilePath(path);
    return song;
}

}  // namespace tonkura
