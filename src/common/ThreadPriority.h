#pragma once

namespace tonkura {

// Asks the system to run the calling thread before ordinary work (real-time round-robin
// scheduling at a modest priority), so that a busy machine does not delay what must be on
// time. False where the user may not have it; the thread then runs as before.
bool RaiseCurrentThreadPriority();

}  // namespace tonkura
