// Placeholder until the pool lands: forwards to the system allocator.
#include "foundation/DefaultAllocator.h"

#include <cstdlib>
#include <new>

namespace Quorvane {

void* DefaultAllocator<void>::Alloc(uint64_t size, uint64_t align) {
    if (size == 0) return nullptr;
    if (align < 16) align = 16;
    void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    return p;
}

void DefaultAllocator<void>::Free(void* p) { std::free(p); }

} // namespace Quorvane
