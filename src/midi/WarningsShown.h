#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tonkura {

// The once-only warnings an object (a track of a song) has already given, so that each is
// given once per object and objects on different threads never silence each other. It is
// copied with its object and starts empty when the object is cleared.
class CWarningsShown {
public:
    // True the first time the code is raised for this object. When more kinds than it can
    // hold have been given, later ones are always given.
    bool FirstTime(uint32_t code) {
        const auto end = shown_.begin() + static_cast<std::ptrdiff_t>(count_);
        if (std::find(shown_.begin(), end, code) != end) return false;
        if (count_ < shown_.size()) shown_[count_++] = code;
        return true;
    }
    void Reset() { count_ = 0; }

private:
    std::array<uint32_t, 16> shown_{};
    size_t count_ = 0;
};

}  // namespace tonkura
