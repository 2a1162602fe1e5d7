// Hooks into AddressSanitizer for the engine's own allocators: the pool and the slot
// pools mark the memory they hold but have not handed out, so that ASan reports use
// after release and overflows inside them. Without ASan every call compiles to nothing.
#pragma once

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ASAN 1
#endif
#endif

#if defined(QUORVANE_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
// Functions that read and write the allocators' own bookkeeping inside poisoned memory.
#define QUORVANE_NO_ASAN __attribute__((no_sanitize_address))
#else
#define QUORVANE_NO_ASAN
#endif

namespace Quorvane {

inline constexpr bool kAddressSanitizer =
#if defined(QUORVANE_ASAN)
    true;
#else
    false;
#endif

// Marks bytes as not to be touched by the program (sizes in bytes).
inline void AsanPoison(const void* p, uint64_t bytes) {
#if defined(QUORVANE_ASAN)
    if (bytes != 0) ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

// Marks bytes as usable again.
inline void AsanUnpoison(const void* p, uint64_t bytes) {
#if defined(QUORVANE_ASAN)
    if (bytes != 0) ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

// Tells the leak checker to search memory it does not know as heap (the pool's
// mapping) for pointers to heap blocks.
inline void AsanRegisterLeakRoot(const void* p, uint64_t bytes) {
#if defined(QUORVANE_ASAN)
    __lsan_register_root_region(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

} // namespace Quorvane
