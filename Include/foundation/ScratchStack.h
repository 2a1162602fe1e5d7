// The 8 MiB scratch block beside the pool: a downward-growing stack of clean-up records
// run at exit, whose free room (Begin() up to Top()) any code may borrow as a temporary
// buffer for the length of one call. The graphics code reads shader sources into it.
#pragma once

#include <cstdint>

namespace Quorvane {

class ScratchStack {
public:
    static constexpr uint64_t kSize = uint64_t(8) << 20; // bytes

    // Creates the block and registers the exit handler that runs the pending records;
    // the accessors below do this on first use.
    static void Init();
    // Pops and runs every pending record, the last pushed first.
    static void RunPending();

    // Start of the block; the free room runs from here up to Top().
    static uint8_t* Begin();
    // Lowest byte in use; Begin() + kSize when the stack is empty.
    static uint8_t* Top();
    // Bytes of free room that may be borrowed.
    static uint64_t FreeRoom();

    // Pushes a record whose clean-up function is called at exit with a copy of the
    // payload (bytes, rounded up to 16 on the stack). False when it does not fit.
    static bool Push(void (*cleanUp)(void* payload), const void* payload, uint64_t bytes);

private:
    static uint8_t* mpBegin;
    static uint8_t* mpTop;
};

} // namespace Quorvane
