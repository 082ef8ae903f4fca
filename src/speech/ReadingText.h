#pragma once

#include <string>
#include <string_view>

namespace tonkura {

// Gives the katakana reading of Japanese text (kanji and kana words); what it cannot read
// it passes through unchanged.
class IKanaReader {
public:
    virtual ~IKanaReader() = default;
    [[nodiscard]] virtual std::string Katakana(std::string_view text) = 0;
};

// The text a kana-only synthesizer can read: full-width letters, digits and symbols and
// half-width katakana are made standard first; numbers are read as numbers (１６分音符 as
// ジュウロクブオンプ), chord names and Latin letters by their spoken names, then the reader
// reads the Japanese words. Kanji the reader cannot read and symbols without a reading
// are dropped; Japanese punctuation stays for the pauses.
[[nodiscard]] std::string MakeReading(std::string_view text, IKanaReader* reader);

// Parts of the above, for the tests and for engines that read kanji themselves.
[[nodiscard]] std::string NormalizeWidth(std::string_view text);
[[nodiscard]] std::string NumberReading(std::string_view digits);
// The spoken name of a chord name ("C#m7" → シーシャープマイナーセブンス) or of a quality
// suffix alone ("m7b5"); empty when the text is neither.
[[nodiscard]] std::string ChordReading(std::string_view text);
[[nodiscard]] bool HasKanjiOrDigit(std::string_view text);

}  // namespace tonkura
