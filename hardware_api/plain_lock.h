#pragma once

// Internal: a lock that needs neither construction at run time nor
// destruction, so it works from load to the very end of the process (the
// standard mutex of the Windows toolchain has a destructor).

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace nimra::flat {

class TPlainLock {
public:
    constexpr TPlainLock() = default;
    TPlainLock(const TPlainLock&) = delete;
    TPlainLock& operator=(const TPlainLock&) = delete;
#if defined(_WIN32)
    void lock() noexcept { AcquireSRWLockExclusive(&FLock); }
    void unlock() noexcept { ReleaseSRWLockExclusive(&FLock); }

private:
    SRWLOCK FLock = SRWLOCK_INIT;
#else
    void lock() noexcept { pthread_mutex_lock(&FLock); }
    void unlock() noexcept { pthread_mutex_unlock(&FLock); }

private:
    pthread_mutex_t FLock = PTHREAD_MUTEX_INITIALIZER;
#endif
};

}  // namespace nimra::flat
