/*
 * Judges whether something may be a MusicXML score, from the name's ending or from the first
 * bytes; neither test parses the content.
 */
#include "import/MusicXmlNames.h"

#include <algorithm>
#include <string>

namespace tonkura {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                                                       [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

}  // namespace

bool IsMusicXmlName(std::string_view path) {
    // A path without a dot gives an empty ending, which matches nothing; "Song.MXL" becomes
    // ".mxl".
    std::string lower(path.substr(path.rfind('.') == std::string_view::npos ? path.size() : path.rfind('.')));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower == ".musicxml" || lower == ".mxl" || lower == ".xml";
}

bool LooksLikeMusicXml(std::span<const uint8_t> bytes) {
    if (StartsWith(bytes, "PK\x03\x04")) return true;
    // The UTF-8 mark is skipped before white space. Input that ends there gives false.
    size_t at = StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    return at < bytes.size() && bytes[at] == '<';
}

}  // namespace tonkura
