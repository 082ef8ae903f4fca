/*
 * Builds the whole WAVE image in memory, a 44-byte header followed by the samples, then hands it
 * to WriteFileAtomically in one piece. The cursor `at` moves through a buffer sized up front, so
 * the header fields must be written in exactly this order.
 */
#include "player/WavFile.h"

#include <vector>

#include "common/ByteCursor.h"
#include "common/Files.h"

namespace tonkura {

Status WriteWavFile(const std::string& path, std::span<const int16_t> samples, uint32_t sampleRate,
                    uint16_t channels, uint16_t bitsPerSample) {
    // Only 8 selects one byte per sample; other depths are written, and declared in the header, as
    // 16 bits.
    const uint32_t bytesPerSample = bitsPerSample == 8 ? 1u : 2u;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * bytesPerSample);
    std::vector<uint8_t> file(44 + dataBytes);
    uint8_t* at = file.data();
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(text[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    PutU32LittleEndian(at, 36 + dataBytes);
    at += 4;
    tag("WAVE");
    tag("fmt ");
    PutU32LittleEndian(at, 16);
    PutU16LittleEndian(at + 4, 1);
    PutU16LittleEndian(at + 6, channels);
    PutU32LittleEndian(at + 8, sampleRate);
    PutU32LittleEndian(at + 12, sampleRate * channels * bytesPerSample);
    PutU16LittleEndian(at + 16, static_cast<uint16_t>(channels * bytesPerSample));
    PutU16LittleEndian(at + 18, bitsPerSample == 8 ? uint16_t{8} : uint16_t{16});
    at += 20;
    tag("data");
    PutU32LittleEndian(at, dataBytes);
    at += 4;
    for (int16_t sample : samples) {
        // Narrowing keeps the high byte and shifts it to unsigned: -32768 gives 0, 0 gives 128,
        // 32767 gives 255.
        if (bytesPerSample == 1) {
            *at++ = static_cast<uint8_t>((sample >> 8) + 128);
        } else {
            PutU16LittleEndian(at, static_cast<uint16_t>(sample));
            at += 2;
        }
    }
    return WriteFileAtomically(path, file);
}

}  // namespace tonkura
