#include "speech/CSharedText.h"

#include "common/TextEncoding.h"

namespace tonkura {
namespace {
// A runaway reporter must not grow the queue without bound; the window speaks only the
// latest texts anyway, since each cuts off the one before.
constexpr size_t kMaxWaitingTexts = 256;
}  // namespace

std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t length = Utf8CharLength(static_cast<unsigned char>(text[end]));
        if (end + length > maxBytes || end + length > text.size()) break;
        end += length;
    }
    return text.substr(0, end);
}

CSharedText::CSharedText(std::function<void()> notify) : notify_(std::move(notify)), sink_(*this) {}

CSharedText::~CSharedText() = default;

void CSharedText::Post(std::string_view text) {
    {
        std::lock_guard lock(mutex_);
        if (texts_.size() == kMaxWaitingTexts) texts_.pop_front();
        texts_.emplace_back(CutUtf8(text, kMaxTextBytes));
    }
    if (notify_) notify_();
}

std::optional<std::string> CSharedText::Fetch() {
    std::lock_guard lock(mutex_);
    if (texts_.empty()) return std::nullopt;
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

}  // namespace tonkura
