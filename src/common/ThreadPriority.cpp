#include "common/ThreadPriority.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace tonkura {

bool RaiseCurrentThreadPriority() {
#if defined(__linux__)
    // Below the sound server's own threads, which must never wait for ours.
    sched_param parameters{};
    parameters.sched_priority = 10;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) == 0;
#else
    return false;
#endif
}

}  // namespace tonkura
