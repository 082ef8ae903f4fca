/*
 * Converts text between UTF-8 and CP932 with iconv and measures it for fields of limited size.
 * Each thread opens its own two converters on first use and keeps them until it ends. Decoding
 * runs over whole stretches and restarts after a bad byte, while encoding goes character by
 * character, so that one unmappable character costs a single "?" and a byte limit falls between
 * characters.
 */
#include "common/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tonkura {
namespace {

// One converter per direction and thread: iconv_t keeps shift state and is not shareable.
class CConverter {
public:
    CConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~CConverter() {
        if (Valid()) iconv_close(handle_);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    [[nodiscard]] bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; stops at an invalid or unmappable input sequence.
    // Returns false when it stopped early; in and out advance over what was done.
    bool Convert(std::string_view& in, std::string& out) {
        // Puts the converter back in its initial shift state, which a call that stopped early may
        // have left changed.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[256];
        while (!in.empty()) {
            char* inPointer = const_cast<char*>(in.data());
            size_t inLeft = in.size();
            char* outPointer = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft);
            out.append(buffer, static_cast<size_t>(outPointer - buffer));
            in.remove_prefix(in.size() - inLeft);
            // E2BIG only means that the buffer is full: the rest is converted on the next turn.
            // Other errors leave the view at the offending sequence.
            if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t handle_;
};

CConverter& FromCp932() {
    thread_local CConverter converter("UTF-8", "CP932");
    return converter;
}

CConverter& ToCp932() {
    thread_local CConverter converter("CP932", "UTF-8");
    return converter;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The CP932 bytes of one UTF-8 character ("?" when CP932 has none).
std::string EncodeCharacter(std::string_view character) {
    std::string out;
    // The view was passed by value, so Convert advances a copy and the caller's position stays
    // put.
    if (!ToCp932().Valid() || !ToCp932().Convert(character, out) || out.empty()) return "?";
    return out;
}

}  // namespace

size_t Utf8CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Continuation bytes end here too; a length of at least 1 keeps the callers' loops moving.
    return 1;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    bool ascii = true;
    for (char c : cp932) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(cp932);
    CConverter& converter = FromCp932();
    while (!cp932.empty()) {
        // Convert has already appended the good part and advanced past it. The bytes 41 81 give
        // "A", then one mark for the lone lead byte. Without a converter each byte is marked.
        if (converter.Valid() && converter.Convert(cp932, out)) break;
        // An invalid or incomplete sequence: mark it and go on after its first byte.
        out += kReplacementCharacter;
        cp932.remove_prefix(1);
    }
    return out;
}

std::string Utf8ToCp932Within(std::string_view utf8, size_t maxBytes) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        // The minimum keeps a character cut off at the end of the text inside the view.
        const size_t length = std::min(Utf8CharLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        const std::string encoded =
            (length == 1 && static_cast<unsigned char>(character[0]) < 0x80) ? std::string(character)
                                                                              : EncodeCharacter(character);
        // Stops instead of trying shorter characters further on, so the result stays a prefix:
        // with one byte left, a two-byte character ends the text.
        if (out.size() + encoded.size() > maxBytes) break;
        out += encoded;
        at += length;
    }
    return out;
}

std::string Utf8ToCp932(std::string_view utf8) { return Utf8ToCp932Within(utf8, std::string::npos); }

std::string FitUtf8ToCp932Bytes(std::string_view utf8, size_t maxBytes) {
    size_t used = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t length = std::min(Utf8CharLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        const size_t encodedLength =
            (length == 1 && static_cast<unsigned char>(character[0]) < 0x80) ? 1 : EncodeCharacter(character).size();
        if (used + encodedLength > maxBytes) break;
        used += encodedLength;
        at += length;
    }
    // The limit counts CP932 bytes, but the original UTF-8 is returned, which may be longer than
    // maxBytes.
    return std::string(utf8.substr(0, at));
}

std::string_view TextOfField(const char* field, size_t size) {
    size_t length = 0;
    while (length < size && field[length] != '\0') ++length;
    // The view points into the field, which must outlive it.
    return {field, length};
}

}  // namespace tonkura
