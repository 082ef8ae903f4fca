// Any bytes as the shortcut file a user may have edited by hand: the table read stays
// within its bound, and a table written back reads as itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "MidiFuzzSupport.h"
#include "app/Commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    fuzz::CQuietReportSink sink;
    const std::vector<ShortcutEntry> entries = DecodeShortcutFile(std::span(data, size));
    fuzz::Require(entries.size() <= kMaxShortcutEntries);
    // Written and read again, the file settles after one save.
    const std::vector<uint8_t> saved = EncodeShortcutFile(entries);
    fuzz::Require(saved.size() == 4 + entries.size() * kShortcutRecordSize);
    const std::vector<ShortcutEntry> reread = DecodeShortcutFile(saved);
    fuzz::Require(reread.size() == entries.size());
    fuzz::Require(EncodeShortcutFile(reread) == saved);
    return 0;
}
