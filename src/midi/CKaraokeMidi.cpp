/*
 * Reads a MIDI file into a single-track song and picks up the XF information and lyrics chunks
 * that follow the track. Load and LoadBytes empty the song, fill data_ and hand over to
 * ReadKaraoke, which parses data_ in file order, each chunk starting where the one before it
 * ended. LyricsText works on the lyrics track kept there, HasXfChords on the song's own track. The
 * two chord helpers need no loaded song.
 */
#include "midi/CKaraokeMidi.h"

#include <array>
#include <cstring>

#include "common/TextEncoding.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"

namespace tonkura {
namespace {

constexpr size_t kWorkingTextLimit = 64 * 1024;

// Lead bytes of Shift-JIS pairs. A second byte can equal an ASCII sign, as in 0x83 0x5B, where
// 0x5B is also '[', so pairs must be recognised before markers.
bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Asks for the tag and four more bytes of chunk header. The position is checked first so that the
// subtraction cannot wrap.
bool TagAt(std::span<const uint8_t> bytes, size_t position, const char* tag) {
    return position <= bytes.size() && bytes.size() - position >= 8 && std::memcmp(bytes.data() + position, tag, 4) == 0;
}

// Says why the file is not a karaoke file, unless the caller only asked whether it is one.
void NotKaraoke(bool* isKaraoke) {
    if (isKaraoke != nullptr) {
        *isKaraoke = false;
    } else {
        ReportKaraoke(kXfdtNotKaraoke);
    }
}

}  // namespace

CKaraokeMidi::CKaraokeMidi() : CMidiFormat0(kStandardCapacity) {}

bool CKaraokeMidi::Load(const std::string& path, bool* isKaraoke) {
    MakeEmpty();
    if (!LoadFile(path) || data_.empty()) return false;
    return ReadKaraoke(isKaraoke);
}

bool CKaraokeMidi::LoadBytes(std::span<const uint8_t> bytes, bool* isKaraoke) {
    MakeEmpty();
    if (!SetData(bytes) || data_.empty()) return false;
    return ReadKaraoke(isKaraoke);
}

// With isKaraoke given, a false result with the flag still true means the header, the merge or the
// division stopped the reading; with the flag false, no XFIH chunk was found. A missing XFKM chunk
// clears the flag but still returns true.
bool CKaraokeMidi::ReadKaraoke(bool* isKaraoke) {
    if (isKaraoke != nullptr) *isKaraoke = true;
    infoBytes_.clear();
    lyricsTrack_.reset();
    infoTrack_.reset();
    std::optional<MidiFileHeader> header = ParseMidiHeader(data_);
    if (!header || header->format != 0) {
        if (isKaraoke == nullptr) {
            ReportKaraoke(kXfdtNotKaraoke);
            return false;
        }
        // Any other file is brought into one track first and read as that.
        CMidiFormat1 song(capacity_);
        if (!song.ReadFromBytes(data_, true)) return false;
        CMidiFormat0 merged(capacity_);
        song.MergeInto(merged);
        merged.ToEvents();
        if (!merged.Serialize()) return false;
        // The merged song replaces the loaded bytes, so the parsing below has a single layout to
        // deal with.
        data_.assign(merged.Data().begin(), merged.Data().end());
        header = ParseMidiHeader(data_);
        if (!header) return false;
    }
    if (header->trackCount != 1) {
        ReportFormat0(kM0dtBadTrackCount);
        return false;
    }
    if (!IsTicksDivision(header->division)) {
        ReportFormat0(kM0dtBadDivision);
        return false;
    }
    division_ = header->division;
    size_t position = header->chunksAt;
    if (TagAt(data_, position, "MTrk")) {
        CMidiTrack track(capacity_);
        const ChunkRead read = ReadTrackChunk(data_, position, track);
        track_ = std::move(track);
        state_ = SongState::Events;
        ToNotes();
        position += read.consumed;
        // With nothing consumed the next chunk's start is unknown; moving to the end makes the
        // XFIH test below fail.
        if (read.consumed == 0) position = data_.size();
    } else {
        NotKaraoke(isKaraoke);
    }
    if (!TagAt(data_, position, "XFIH")) {
        NotKaraoke(isKaraoke);
        return false;
    }
    CMidiTrack info(capacity_);
    const ChunkRead infoRead = ReadTrackChunk(data_, position, info);
    // The copy starts at the tag itself. It is empty when nothing was consumed, and then no lyrics
    // chunk is looked for.
    infoBytes_.assign(data_.begin() + static_cast<std::ptrdiff_t>(position),
                      data_.begin() + static_cast<std::ptrdiff_t>(position + infoRead.consumed));
    infoTrack_ = std::move(info);
    position += infoRead.consumed;
    if (infoRead.consumed > 0 && TagAt(data_, position, "XFKM")) {
        CMidiTrack lyrics(capacity_);
        (void)ReadTrackChunk(data_, position, lyrics);
        lyricsTrack_ = std::move(lyrics);
    } else {
        NotKaraoke(isKaraoke);
    }
    return true;
}

bool CKaraokeMidi::ChangeDivision(int32_t newDivision) {
    // The lyrics are rescaled first, with division_ as the old division, before the base class
    // changes the song.
    if (lyricsTrack_ && lyricsTrack_->form() == TrackForm::Events) {
        lyricsTrack_->ToNotes();
        lyricsTrack_->Rescale(division_, newDivision, false);
        lyricsTrack_->ToEvents();
    }
    return CMidiFormat0::ChangeDivision(newDivision);
}

bool CKaraokeMidi::HasXfChords() const {
    for (const CMidiEvent& event : track_.Events()) {
        const auto raw = event.Raw();
        if (event.IsMeta(kMetaSequencerSpecific) && raw.size() > 2 && raw[0] == 0x43 && raw[1] == 0x7B &&
            raw[2] == 0x01) {
            return true;
        }
    }
    return false;
}

// The low four bits are 1 to 7 for C to B; the high four are 0 to 6 for three flats to three
// sharps, 3 being natural. 0x21 gives 0 - 1 + 12 = 11; the added 12 keeps the sum from going
// negative. A half outside its range adds 0.
int32_t CKaraokeMidi::XfChordRoot(uint8_t root) {
    static constexpr std::array<int32_t, 8> kLetters = {0, 0, 2, 4, 5, 7, 9, 11};
    const int32_t letter = (root & 0x0F) <= 7 ? kLetters[root & 0x0F] : 0;
    const int32_t accidental = (root >> 4) <= 6 ? (root >> 4) - 3 : 0;
    return (letter + accidental + 12) % 12;
}

std::string_view CKaraokeMidi::XfChordName(uint8_t type) {
    static constexpr std::array<std::string_view, 35> kNames = {
        "Maj",      "Maj6",       "Maj7",    "Maj7(#11)", "Maj(9)",   "Maj7(9)", "Maj6(9)", "aug",    "min",
        "min6",     "min7",       "min7b5",  "min(9)",    "min7(9)",  "min7(11)", "minMaj7", "minMaj7(9)",
        "dim",      "dim7",       "7th",     "7sus4",     "7b5",      "7(9)",    "7(#11)",  "7(13)",  "7(b9)",
        "7(b13)",   "7(#9)",      "Maj7aug", "7aug",      "1+8",      "1+5",     "sus4",    "1+2+5",  "cc"};
    // The type is the table index, so the order of the names must stay as it is.
    return type < kNames.size() ? kNames[type] : std::string_view();
}

std::optional<std::string> CKaraokeMidi::LyricsText() const {
    if (!lyricsTrack_) return std::nullopt;
    // The lyrics are Shift-JIS: a double-byte character is always copied whole, so its
    // second byte is never taken for a marker.
    std::string working;
    for (const CMidiEvent& event : lyricsTrack_->Events()) {
        if (!event.IsMeta(kMetaLyric)) continue;
        const std::string_view text = event.Text();
        for (size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<uint8_t>(text[i]);
            const size_t width = IsLeadByte(byte) && i + 1 < text.size() ? 2 : 1;
            // The extra 1 covers '/', which is one byte read but two written, so working stays
            // within the limit and no pair is split.
            if (working.size() + width + 1 > kWorkingTextLimit) break;
            if (byte == '/') {
                working += "\r\n";
            } else {
                working.append(text.substr(i, width));
            }
            i += width - 1;
        }
    }
    static const std::array<std::string, 3> kMarkers = {Utf8ToCp932("<イントロ"), Utf8ToCp932("<エンディング"),
                                                        Utf8ToCp932("<間奏")};
    std::string out;
    const std::string_view view = working;
    // Runs on the joined text, so a marker spread over several lyric events is still found.
    for (size_t i = 0; i < view.size(); ++i) {
        const auto byte = static_cast<uint8_t>(view[i]);
        if (IsLeadByte(byte) && i + 1 < view.size()) {
            out.append(view.substr(i, 2));
            ++i;
            continue;
        }
        switch (byte) {
            case '<': {
                bool marker = false;
                for (const std::string& name : kMarkers) {
                    if (view.substr(i).starts_with(name)) {
                        // Stops on the last byte of the name, as the loop adds one more; text
                        // after the name is kept.
                        i += name.size() - 1;
                        marker = true;
                        break;
                    }
                }
                // The check for empty output keeps the text from opening with blank lines.
                if (!marker && !out.empty()) out += "\r\n\r\n";
                break;
            }
            case '^': out += ' '; break;
            case '[': out += '('; break;
            case ']': out += ')'; break;
            default: out += static_cast<char>(byte); break;
        }
    }
    return Cp932ToUtf8(out);
}

}  // namespace tonkura
