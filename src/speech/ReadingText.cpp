/*
 * Turns mixed Japanese and Latin text into kana and pause marks that a synthesizer can read.
 * MakeReading drives the work: NormalizeWidth reduces the character variants, a first pass
 * replaces digits, chord names, Latin words and some symbols by their katakana, the optional
 * reader handles the rest, and a last pass filters out what is neither kana nor a pause. Text is
 * handled as code points, with Decode and Append converting from and to UTF-8. The helpers share
 * no state apart from constant tables, and an empty result from ChordReading or QualityName means
 * no match, so the caller tries the next reading.
 */
#include "speech/ReadingText.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tonkura {
namespace {

// --- UTF-8 code points

std::vector<char32_t> Decode(std::string_view text) {
    // Broken input does not stop the decoding: a bad lead byte, a sequence cut off by the end or a
    // wrong continuation byte gives one U+FFFD and moves on by a single byte, so the next good
    // character is found again. The byte count is enough room, as a character takes at least one
    // byte.
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The lead byte keeps its low payload bits and each further byte adds six: あ is E3 81 82,
        // so 3, then 0xC1, then 0x3042.
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3Fu);
        }
        out.push_back(valid ? c : U'\uFFFD');
        i += valid ? length : 1;
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsKanji(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           c == U'々' || c == U'〆';
}
bool IsKana(char32_t c) { return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLatin(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// Half-width katakana U+FF61..U+FF9F in order, as full-width forms.
constexpr std::u32string_view kHalfWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

// From カ to チ plain and voiced kana alternate in Unicode, so an even offset plus one is the voiced
// form: キ at offset 2 gives ギ. The small ッ then shifts the order, so ツ, テ and ト are named one by
// one. The ハ row goes in threes. 0 means that the mark does not combine.
char32_t Voiced(char32_t c) {
    if ((c >= U'カ' && c <= U'ト' && (c - U'カ') % 2 == 0) || (c >= U'ハ' && c <= U'ホ' && (c - U'ハ') % 3 == 0)) {
        return c + 1;
    }
    if (c == U'ツ') return U'ヅ';
    if (c == U'テ') return U'デ';
    if (c == U'ト') return U'ド';
    if (c == U'ウ') return U'ヴ';
    return 0;
}
char32_t SemiVoiced(char32_t c) {
    if (c >= U'ハ' && c <= U'ホ' && (c - U'ハ') % 3 == 0) return c + 2;
    return 0;
}

// --- numbers

constexpr std::array<std::string_view, 10> kDigitNames = {"ゼロ", "イチ", "ニ",   "サン", "ヨン",
                                                          "ゴ",   "ロク", "ナナ", "ハチ", "キュウ"};

// Reading of 1..9999 with the sound changes of hundreds and thousands.
std::string BelowTenThousand(unsigned value) {
    // The value must stay below 10000, as the thousands digit indexes a table of ten. Zero digits
    // add nothing, so 0 gives an empty string, and a single ten is ジュウ without イチ: 3816 becomes
    // サンゼン, ハッピャク, ジュウ, ロク.
    std::string out;
    const unsigned thousands = value / 1000, hundreds = value / 100 % 10, tens = value / 10 % 10, ones = value % 10;
    if (thousands > 0) {
        static constexpr std::array<std::string_view, 10> kThousands = {
            "", "セン", "ニセン", "サンゼン", "ヨンセン", "ゴセン", "ロクセン", "ナナセン", "ハッセン", "キュウセン"};
        out += kThousands[thousands];
    }
    if (hundreds > 0) {
        static constexpr std::array<std::string_view, 10> kHundreds = {
            "", "ヒャク", "ニヒャク", "サンビャク", "ヨンヒャク", "ゴヒャク", "ロッピャク", "ナナヒャク", "ハッピャク", "キュウヒャク"};
        out += kHundreds[hundreds];
    }
    if (tens > 0) {
        if (tens > 1) out += kDigitNames[tens];
        out += "ジュウ";
    }
    if (ones > 0) out += kDigitNames[ones];
    return out;
}

// --- Latin letters and words

constexpr std::array<std::string_view, 26> kLetterNames = {
    "エー", "ビー",   "シー",   "ディー", "イー", "エフ",   "ジー",       "エイチ",   "アイ",
    "ジェー", "ケー", "エル",   "エム",   "エヌ", "オー",   "ピー",       "キュー",   "アール",
    "エス", "ティー", "ユー",   "ブイ",   "ダブリュー", "エックス", "ワイ",       "ゼット"};

// The word must be in lower case, since LatinRun lowers the run before it compares.
struct WordReading {
    std::string_view word;
    std::string_view reading;
};
// Words the program's own sentences use, read as words rather than letter by letter.
constexpr WordReading kWords[] = {
    {"midi", "ミディ"},     {"musicxml", "ミュージックエックスエムエル"}, {"ok", "オーケー"},         {"error", "エラー"},     {"tonkura", "トンクラ"},
    {"jpop", "ジェイポップ"}, {"pops", "ポップス"},      {"rock", "ロック"},      {"jazz", "ジャズ"},
    {"rest", "レスト"},      {"can't", "キャント"},      {"open", "オープン"},    {"mixer", "ミキサー"},
    {"device", "デバイス"},  {"skip", "スキップ"},       {"enter", "エンター"},   {"space", "スペース"},
    {"shift", "シフト"},     {"ctrl", "コントロール"},   {"alt", "アルト"},       {"tab", "タブ"},
    {"home", "ホーム"},      {"end", "エンド"},          {"delete", "デリート"},  {"insert", "インサート"},
    {"escape", "エスケープ"}, {"esc", "エスケープ"},     {"page", "ページ"},      {"up", "アップ"},
    {"down", "ダウン"},      {"press", "プレス"},        {"poly", "ポリ"},        {"event", "イベント"},
};

struct QualityReading {
    std::string_view suffix;
    std::string_view reading;
};
// Chord qualities with their spoken names, longest suffixes first where one begins another.
constexpr QualityReading kQualities[] = {
    {"augM7", "オーギュメントメジャーセブンス"}, {"aug7", "オーギュメントセブンス"},
    {"aug", "オーギュメント"},                   {"dim7", "ディミニッシュセブンス"},
    {"dim", "ディミニッシュ"},                   {"m7b5", "マイナーセブンスフラットヒィフス"},
    {"mM7", "マイナーメジャーセブンス"},         {"madd9", "マイナーアッドナインス"},
    {"m7", "マイナーセブンス"},                  {"m6", "マイナーシックス"},
    {"m", "マイナー"},                           {"M7", "メジャーセブンス"},
    {"7sus4", "セブンスサスフォー"},             {"7<b5>", "セブンスフラットヒィフス"},
    {"7b5", "セブンスフラットヒィフス"},         {"7", "セブンス"},
    {"sus4", "サスフォー"},                      {"6", "シックス"},
    {"add9", "アッドナインス"},                  {"<b5>", "フラットヒィフス"},
    {"maj7", "メジャーセブンス"},                {"M", "メジャー"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Compares the whole suffix, upper and lower case apart, so m7 does not match the start of m7b5
// and M7 stays major. Empty when the table has no such quality.
std::string QualityName(std::string_view suffix) {
    if (suffix.empty()) return {};
    for (const QualityReading& quality : kQualities) {
        if (quality.suffix == suffix) return std::string(quality.reading);
    }
    return {};
}

// Consecutive digits are taken together as one number while letters are named singly: B12 is ビー
// and ジュウニ. Characters without a name here, such as an apostrophe, are skipped.
std::string LettersAndNumbers(std::string_view run) {
    std::string out;
    for (size_t i = 0; i < run.size();) {
        const char c = run[i];
        if (c >= '0' && c <= '9') {
            size_t end = i;
            while (end < run.size() && run[end] >= '0' && run[end] <= '9') ++end;
            out += NumberReading(run.substr(i, end - i));
            i = end;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out += kLetterNames[static_cast<size_t>(c - 'A')];
        if (c >= 'a' && c <= 'z') out += kLetterNames[static_cast<size_t>(c - 'a')];
        if (c == '#') out += "シャープ";
        if (c == '+') out += "プラス";
        ++i;
    }
    return out;
}

// A run of Latin letters, digits and chord signs, read as a chord, a known word or letters.
std::string LatinRun(std::string_view run) {
    // The chord is tried first and in the original case, because Am and AM differ; lowering comes
    // after it. A lone letter is no chord and falls through to its letter name.
    if (std::string chord = ChordReading(run); !chord.empty()) return chord;
    const std::string lower = Lower(run);
    for (const WordReading& word : kWords) {
        if (word.word == lower) return std::string(word.reading);
    }
    return LettersAndNumbers(run);
}

// The # is needed for C#, the angle brackets for the bracketed b5 suffix and the apostrophe for
// can't; a + ends the run and gets its reading from SymbolReading.
bool IsRunChar(char32_t c) { return IsLatin(c) || IsDigit(c) || c == U'#' || c == U'\'' || c == U'<' || c == U'>'; }

// Readings of symbols that carry meaning; other symbols are dropped.
std::string_view SymbolReading(char32_t c) {
    switch (c) {
        case U'%': return "パーセント";
        case U'&': return "アンド";
        case U'+': return "プラス";
        case U'=': return "イコール";
        case U'♯': return "シャープ";
        case U'♭': return "フラット";
        default: return {};
    }
}

// Keeps pauses: Japanese and ASCII sentence marks become 、 or 。 and brackets a pause.
char32_t Pause(char32_t c) {
    switch (c) {
        case U'。': case U'.': case U'！': case U'!': case U'？': case U'?': return U'。';
        case U'、': case U',': case U'，': case U':': case U';': case U'\n': return U'、';
        case U'「': case U'」': case U'『': case U'』': case U'（': case U'）': case U'(': case U')':
        case U'[': case U']': case U'【': case U'】': case U'・': case U' ': case U'\t': case U'/': case U'-':
            return U' ';
        default: return 0;
    }
}

}  // namespace

std::string NormalizeWidth(std::string_view text) {
    const std::vector<char32_t> in = Decode(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // Full-width signs follow ASCII order at a fixed distance: １ is 0xFF11, and 0xFF11 -
            // 0xFF01 + 0x21 is 0x31, the digit 1.
            c = c - 0xFF01 + 0x21;
        } else if (c == 0x3000) {
            c = U' ';
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            c = kHalfWidthKana[c - 0xFF61];
            // Half-width text writes the voicing mark as its own character, so ｶ and ﾞ must be
            // joined into one ガ; the extra step skips the mark that was used up.
            if (i + 1 < in.size() && (in[i + 1] == 0xFF9E || in[i + 1] == 0xFF9F)) {
                const char32_t combined = in[i + 1] == 0xFF9E ? Voiced(c) : SemiVoiced(c);
                if (combined != 0) {
                    c = combined;
                    ++i;
                }
            }
            // A mark left over, at the start or after a kana it cannot change, has no sound of its
            // own.
            if (c == U'゛' || c == U'゜') continue;
        }
        Append(out, c);
    }
    return out;
}

std::string NumberReading(std::string_view digits) {
    // Expects ASCII digits, since their distance from '0' indexes kDigitNames. An empty string
    // counts as zero, like 000.
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    if (first == digits.size()) return std::string(kDigitNames[0]);
    // Leading zeros and numbers past what anyone says as a number are read digit by digit.
    if (first > 0 || digits.size() - first > 12) {
        // So 007 becomes ゼロゼロナナ rather than ナナ.
        std::string out;
        for (char d : digits) out += kDigitNames[static_cast<size_t>(d - '0')];
        return out;
    }
    uint64_t value = 0;
    for (char d : digits) value = value * 10 + static_cast<uint64_t>(d - '0');
    std::string out;
    // With at most 12 digits the value splits into three groups below 10000, which is what
    // BelowTenThousand needs. A group of zero is left out with its unit: 10500 has 1 and 500, so
    // it reads イチマンゴヒャク.
    const auto oku = static_cast<unsigned>(value / 100000000);
    const auto man = static_cast<unsigned>(value / 10000 % 10000);
    const auto rest = static_cast<unsigned>(value % 10000);
    if (oku > 0) out += BelowTenThousand(oku) + "オク";
    if (man > 0) out += BelowTenThousand(man) + "マン";
    if (rest > 0) out += BelowTenThousand(rest);
    return out;
}

std::string ChordReading(std::string_view text) {
    if (text.empty()) return {};
    if (text[0] >= 'A' && text[0] <= 'G') {
        std::string out(kLetterNames[static_cast<size_t>(text[0] - 'A')]);
        size_t at = 1;
        if (at < text.size() && text[at] == '#') {
            out += "シャープ";
            ++at;
        } else if (at < text.size() && text[at] == 'b') {
            out += "フラット";
            ++at;
        }
        const std::string_view suffix = text.substr(at);
        if (suffix.empty()) return at > 1 ? out : std::string();  // a lone letter is a letter
        const std::string quality = QualityName(suffix);
        // An unknown suffix rejects the root as well, which keeps a word such as Door from being
        // read as a D chord.
        return quality.empty() ? std::string() : out + quality;
    }
    // A suffix on its own, but not a plain number or a single letter, which read as themselves.
    if (text.size() < 2 || (text[0] >= '0' && text[0] <= '9' && text.size() < 3)) return {};
    // Plain numbers of three or more digits also get here, but no quality consists of several
    // digits, so 128 comes back empty and is read as a number.
    return QualityName(text);
}

bool HasKanjiOrDigit(std::string_view text) {
    // The text has not been through NormalizeWidth here, so full-width digits need their own
    // range.
    for (char32_t c : Decode(text)) {
        if (IsKanji(c) || IsDigit(c) || (c >= 0xFF10 && c <= 0xFF19)) return true;
    }
    return false;
}

std::string MakeReading(std::string_view text, IKanaReader* reader) {
    const std::vector<char32_t> in = Decode(NormalizeWidth(text));
    // First pass: numbers, chord names and Latin words become katakana, so the reader sees
    // only Japanese.
    std::string prepared;
    prepared.reserve(text.size() * 2);
    for (size_t i = 0; i < in.size();) {
        const char32_t c = in[i];
        if (IsRunChar(c)) {
            size_t end = i;
            std::string run;
            while (end < in.size() && IsRunChar(in[end])) Append(run, in[end++]);
            // 分音符 after a number is "bu": 16分音符 = ジュウロクブオンプ, and 4 there is "shi".
            const bool noteValue = end + 2 < in.size() && in[end] == U'分' && in[end + 1] == U'音' && in[end + 2] == U'符';
            if (noteValue && run.find_first_not_of("0123456789") == std::string::npos) {
                prepared += run == "4" ? std::string("シ") : NumberReading(run);
                prepared += "ブオンプ";
                // The three characters are covered by ブオンプ, so the reader must not see them again.
                end += 3;
            } else if (end < in.size() && in[end] == U'.' && end + 1 < in.size() && IsDigit(in[end + 1]) &&
                       run.find_first_not_of("0123456789") == std::string::npos) {
                // Digits after the point are read singly: 3.14 gives サンテン, イチ, ヨン. A point without
                // a digit after it stays in the text and becomes a pause.
                prepared += NumberReading(run) + "テン";
                ++end;
                while (end < in.size() && IsDigit(in[end])) prepared += kDigitNames[in[end++] - U'0'];
            } else {
                prepared += LatinRun(run);
            }
            i = end;
            continue;
        }
        if (const std::string_view symbol = SymbolReading(c); !symbol.empty()) {
            prepared += symbol;
        } else {
            Append(prepared, c);
        }
        ++i;
    }

    // Without a reader the kanji are still in the text and the last pass drops them.
    const std::string read = reader != nullptr ? reader->Katakana(prepared) : prepared;

    // Last pass: only kana, the long-vowel mark and pauses go to the synthesizer.
    std::string out;
    out.reserve(read.size());
    // Starting as true keeps spaces from opening the result.
    bool lastWasPause = true;
    for (char32_t c : Decode(read)) {
        if (IsKana(c) || c == U'ー') {
            Append(out, c);
            lastWasPause = false;
        } else if (const char32_t pause = Pause(c); pause != 0) {
            // Neighbouring weak pauses merge into one space: （ア） イ becomes ア イ.
            if (pause == U' ') {
                if (!lastWasPause) out += ' ';
                lastWasPause = true;
            } else {
                while (!out.empty() && out.back() == ' ') out.pop_back();
                // A stronger mark replaces the spaces before it, and lastWasPause suppresses those
                // after it.
                Append(out, pause);
                lastWasPause = true;
            }
        }
        // Anything else (kanji the reader did not know, stray symbols) has no reading.
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace tonkura
