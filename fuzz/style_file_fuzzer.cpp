// Feeds the style-file reader any text a user could leave in their styles folder. Every
// style it accepts must write out and read back as the same record, and nothing it is given
// may crash it or make it read past its bounds. The grid-preset reader, which shares the
// grid tables, gets the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "styles/StyleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    if (size > kMaxStyleFileBytes) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StyleFileContents contents = ReadStyleText(text, "fuzz.toml");
    if (contents.styles.size() > static_cast<size_t>(kMaxStylesPerFile)) std::abort();
    for (const StyleDefinition& style : contents.styles) {
        const StyleToWrite entry{style.slot, &style.record};
        const StyleFileContents again = ReadStyleText(WriteStyleText(-1, "fuzz", {&entry, 1}), "again.toml");
        if (!again.problems.empty() || again.styles.size() != 1) std::abort();
        StyleParams read = again.styles[0].record;
        read.patternData = style.record.patternData;
        if (!(read == style.record)) std::abort();
    }
    const GridPresetFileContents presets = ReadGridPresetText(text, "fuzz.toml");
    if (presets.presets.size() > static_cast<size_t>(kMaxGridPresets)) std::abort();
    return 0;
}
