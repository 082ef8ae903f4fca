#pragma once

namespace tonkura::frontend {

// SIGTERM, SIGINT and SIGHUP (a desktop session ending, Ctrl+C, a closed terminal) end
// the program as the exit key does, without the farewell wait. The handler only writes a
// byte to a pipe; the window or console loop watches its read end and shuts down there.
// One object at a time; the default handlers come back when it goes.
class CTerminationSignals {
public:
    CTerminationSignals();
    ~CTerminationSignals();
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // Readable once a signal has come; -1 when no pipe could be made.
    [[nodiscard]] int ReadFd() const { return readFd_; }
    [[nodiscard]] bool Received() const;

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

}  // namespace tonkura::frontend
