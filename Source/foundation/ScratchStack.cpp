#include "foundation/ScratchStack.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace Quorvane {

// Constant-initialised, so the block may be created from any static initialiser.
constinit uint8_t* ScratchStack::mpBegin = nullptr;
constinit uint8_t* ScratchStack::mpTop = nullptr;

namespace {

using CleanUp = void (*)(void*);
constexpr uint64_t kRecordHeader = 16; // function pointer, payload size

void RunPendingAtExit() { ScratchStack::RunPending(); }

} // namespace

void ScratchStack::Init() {
    if (mpBegin != nullptr) return;
    void* memory =
        mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) {
        std::fputs("Quorvane: cannot reserve the 8 MiB scratch block\n", stderr);
        std::terminate();
    }
    mpBegin = static_cast<uint8_t*>(memory);
    mpTop = mpBegin + kSize;
    // The block itself is left mapped at exit: code running after this handler may
    // still borrow it, and the process hands it back anyway.
    std::atexit(RunPendingAtExit);
}

void ScratchStack::RunPending() {
    if (mpBegin == nullptr) return;
    uint8_t* const end = mpBegin + kSize;
    for (uint64_t guard = 0; mpTop != end && guard < 0xFFFFFFFFu; ++guard) {
        CleanUp cleanUp;
        uint64_t bytes;
        std::memcpy(&cleanUp, mpTop, sizeof(cleanUp));
        std::memcpy(&bytes, mpTop + 8, sizeof(bytes));
        cleanUp(mpTop + kRecordHeader);
        mpTop += kRecordHeader + bytes;
    }
}

uint8_t* ScratchStack::Begin() {
    Init();
    return mpBegin;
}

uint8_t* ScratchStack::Top() {
    Init();
    return mpTop;
}

uint64_t ScratchStack::FreeRoom() {
    Init();
    return static_cast<uint64_t>(mpTop - mpBegin);
}

bool ScratchStack::Push(void (*cleanUp)(void* payload), const void* payload, uint64_t bytes) {
    Init();
    const uint64_t rounded = (bytes + 15) & ~uint64_t(15);
    if (bytes > kSize || kRecordHeader + rounded > FreeRoom()) return false;
    uint8_t* record = mpTop - kRecordHeader - rounded;
    std::memcpy(record, &cleanUp, sizeof(cleanUp));
    std::memcpy(record + 8, &rounded, sizeof(rounded));
    if (bytes != 0) std::memcpy(record + kRecordHeader, payload, bytes);
    mpTop = record;
    return true;
}

} // namespace Quorvane
