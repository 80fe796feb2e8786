#pragma once

// Work given to Qt's thread pool reaches its worker through the pool's queue,
// which a lock inside Qt orders; ThreadSanitizer cannot see that lock (Qt is
// not built with it) and would take everything the starter made for the work
// as unordered with the worker. The starter calls HandOverToPool() once the
// work is made, just before giving it to the pool, and the work calls
// TakeOverFromPool() first, so that the sanitizer still checks the work's own
// locks. Both do nothing in other builds.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define QRV_POOL_HANDOFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#define QRV_POOL_HANDOFF 1
#endif
#endif

namespace platform {

#if defined(QRV_POOL_HANDOFF)
inline char PoolHandoffPoint;
inline void HandOverToPool() {
    __tsan_release(&PoolHandoffPoint);
}
inline void TakeOverFromPool() {
    __tsan_acquire(&PoolHandoffPoint);
}
#else
inline void HandOverToPool() {}
inline void TakeOverFromPool() {}
#endif

} // namespace platform
