#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tonkura {

// How a MusicXML score is told apart without reading it, so that choosing a file does not
// load the score reader.
// True for the names a MusicXML score goes by: .musicxml, .mxl and .xml, in any case.
[[nodiscard]] bool IsMusicXmlName(std::string_view path);
// True for bytes that begin as a compressed score (a zip archive) or as XML.
[[nodiscard]] bool LooksLikeMusicXml(std::span<const uint8_t> bytes);

}  // namespace tonkura
