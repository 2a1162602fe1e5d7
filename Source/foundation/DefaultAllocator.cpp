#include "foundation/DefaultAllocator.h"

#include "foundation/PoolAllocator.h"

#include <sys/mman.h>

#include <cstdio>
#include <exception>
#include <new>

namespace Quorvane {

namespace {

// The pool object lives in static storage that is never destroyed, and the pointer
// is constant-initialised: usable from any static initialiser or destructor, whatever
// the order of translation units.
alignas(PoolAllocator) unsigned char gPoolStorage[sizeof(PoolAllocator)];
constinit PoolAllocator* gpPool = nullptr;

} // namespace

void DefaultAllocator<void>::InitPool() {
    if (gpPool != nullptr) return;
    // Reserved without committing: pages cost memory only once they are touched.
    void* memory = mmap(nullptr, kPoolSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
    if (memory == MAP_FAILED) {
        std::fputs("Quorvane: cannot reserve the 1 GiB memory pool\n", stderr);
        std::terminate();
    }
    auto* pool = ::new (static_cast<void*>(gPoolStorage)) PoolAllocator();
    pool->Init(memory, kPoolSize, true);
    gpPool = pool;
}

PoolAllocator& DefaultAllocator<void>::GetPool() {
    InitPool();
    return *gpPool;
}

void* DefaultAllocator<void>::Alloc(uint64_t size, uint64_t align) {
    if (gpPool == nullptr) InitPool();
    return gpPool->Alloc(size, align);
}

void DefaultAllocator<void>::Free(void* p) {
    if (p == nullptr) return;
    gpPool->Free(p);
}

} // namespace Quorvane
