#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "speech/ReadingText.h"

namespace tonkura {

// Katakana readings from the morphological analyser and its dictionary. When the
// dictionary cannot be loaded, Create reports and gives nothing; the caller reads without.
class CMecabReader final : public IKanaReader {
public:
    static std::unique_ptr<CMecabReader> Create();
    ~CMecabReader() override;
    [[nodiscard]] std::string Katakana(std::string_view text) override;

private:
    struct Impl;
    explicit CMecabReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tonkura
