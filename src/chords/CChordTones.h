#pragma once

#include <cstdint>
#include <string_view>

namespace tonkura {

// The four tones sounded when a chord is auditioned, read from its name.
// An unknown root or quality gives -1 for every tone.
class CChordTones {
public:
    explicit CChordTones(std::string_view name);

    [[nodiscard]] int RootIndex() const { return root_; }
    [[nodiscard]] int QualityRow() const { return row_; }
    [[nodiscard]] int RootTone() const { return Tone(0); }
    [[nodiscard]] int Third() const { return Tone(1); }
    [[nodiscard]] int Fifth() const { return Tone(2); }
    [[nodiscard]] int FourthTone() const { return Tone(3); }

    // One byte a tone, root tone highest, -1 as 255: the form posted for playing.
    [[nodiscard]] uint32_t Packed() const;

private:
    [[nodiscard]] int Tone(int which) const;
    int root_ = -1;
    int row_ = -1;
};

}  // namespace tonkura
