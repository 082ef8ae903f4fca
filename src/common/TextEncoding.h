#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tonkura {

// Texts are UTF-8 inside the program; Shift-JIS (code page 932) only in the files that
// store it. Conversions never fail: a byte sequence that is not CP932 becomes U+FFFD,
// and a character that CP932 cannot hold becomes "?".
[[nodiscard]] std::string Cp932ToUtf8(std::string_view cp932);
[[nodiscard]] std::string Utf8ToCp932(std::string_view utf8);

// The CP932 form of the text, cut before the first character that would not fit in
// maxBytes: a character is never cut in half.
[[nodiscard]] std::string Utf8ToCp932Within(std::string_view utf8, size_t maxBytes);

// The longest prefix of the UTF-8 text whose CP932 form fits in maxBytes.
[[nodiscard]] std::string FitUtf8ToCp932Bytes(std::string_view utf8, size_t maxBytes);

// Length in bytes of the UTF-8 character that starts with this byte (1 for a stray byte).
[[nodiscard]] size_t Utf8CharLength(unsigned char lead);

// The bytes of a fixed-size text field up to its first zero byte (or the whole field).
[[nodiscard]] std::string_view TextOfField(const char* field, size_t size);

}  // namespace tonkura
