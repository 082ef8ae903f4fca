/*
 * Splits text into words with the analyser and joins their pronunciations into one string. A word
 * without a pronunciation passes through as written, so the result can still hold kanji or Latin
 * letters. A reader is built only once its tagger has loaded, so the other methods use the tagger
 * unchecked.
 */
#include "CMecabReader.h"

#include <mecab.h>

#include <string_view>

#include "speech/CSpeechCommon.h"

namespace tonkura {

struct CMecabReader::Impl {
    mecab_t* tagger = nullptr;
    std::mutex mutex;  // a tagger is not safe to share between threads
};

std::unique_ptr<CMecabReader> CMecabReader::Create() {
    auto impl = std::make_unique<Impl>();
    impl->tagger = mecab_new2("");
    if (impl->tagger == nullptr) {
        ReportError(SpeechReport(kSpchNoEngine));
        return nullptr;
    }
    return std::unique_ptr<CMecabReader>(new CMecabReader(std::move(impl)));
}

CMecabReader::CMecabReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CMecabReader::~CMecabReader() { mecab_destroy(impl_->tagger); }

std::string CMecabReader::Katakana(std::string_view text) {
    const std::string input(text);
    // Held for the whole walk, since the nodes belong to the tagger and its next parse reuses
    // them.
    std::lock_guard lock(impl_->mutex);
    std::string out;
    out.reserve(text.size() * 2);
    for (const mecab_node_t* node = mecab_sparse_tonode(impl_->tagger, input.c_str()); node != nullptr;
         node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        const std::string_view surface(node->surface, node->length);
        // The dictionary's features are comma-separated; the ninth is the pronunciation
        // (は as a particle is ワ), which is what a synthesizer wants.
        std::string_view feature = node->feature != nullptr ? node->feature : "";
        std::string_view reading;
        // Each pass drops one field, eight in all; an entry with only seven runs out, leaving the
        // reading empty, and the word itself is used.
        for (int field = 0; field < 8 && !feature.empty(); ++field) {
            const size_t comma = feature.find(',');
            feature = comma == std::string_view::npos ? std::string_view() : feature.substr(comma + 1);
        }
        reading = feature.substr(0, feature.find(','));
        if (reading.empty() || reading == "*") {
            out += surface;
        } else {
            out += reading;
        }
    }
    return out;
}

}  // namespace tonkura
