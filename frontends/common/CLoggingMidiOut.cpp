/*
 * Writes each message as one line: seconds since construction, then its bytes in hex.
 */
#include "CLoggingMidiOut.h"

namespace tonkura::frontend {

void CLoggingMidiOut::Log(std::span<const uint8_t> bytes) {
    if (log_ == nullptr) return;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    // Held for the whole line, so messages from several threads cannot mix.
    std::lock_guard lock(mutex_);
    std::fprintf(log_, "%.3f", elapsed.count());
    for (uint8_t byte : bytes) std::fprintf(log_, " %02X", byte);
    std::fputc('\n', log_);
    std::fflush(log_);
}

}  // namespace tonkura::frontend
