/*
 * Turns termination signals into a readable pipe end and a flag, so the shutdown itself runs in an
 * ordinary loop. The handler receives no object pointer and therefore reaches the pipe through a
 * file-level variable.
 */
#include "CTerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace tonkura::frontend {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> gWriteFd{-1};
volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnTerminationSignal(int) {
    gReceived = 1;
    const int fd = gWriteFd.load();
    if (fd >= 0) {
        const char byte = 1;
        // Only async-signal-safe calls here; a full pipe already says enough.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

}  // namespace

CTerminationSignals::CTerminationSignals() {
    int fds[2];
    // Non-blocking, so a full pipe cannot hang the handler. Without a pipe both ends stay -1 and
    // only the flag records a signal.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFd_ = fds[0];
        writeFd_ = fds[1];
    }
    gReceived = 0;
    gWriteFd.store(writeFd_);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

CTerminationSignals::~CTerminationSignals() {
    // The handlers go first and the descriptor is withdrawn before closing, so a later signal does
    // not write to a closed number.
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    gWriteFd.store(-1);
    if (readFd_ >= 0) ::close(readFd_);
    if (writeFd_ >= 0) ::close(writeFd_);
}

bool CTerminationSignals::Received() const { return gReceived != 0; }

}  // namespace tonkura::frontend
