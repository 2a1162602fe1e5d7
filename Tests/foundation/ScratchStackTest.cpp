// The scratch block: its size, borrowing its free room, and the clean-up records that
// run at exit, last pushed first.
#include "foundation/ScratchStack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Quorvane::ScratchStack;

namespace {

// Collects payloads in the order they ran. It outlives each test, so a test that reads it clears
// it first.
std::vector<std::string> gRan;

// Reads the payload as text, so a pushed size must include the NUL: 6 for "first", 14 for "second
// record".
void Record(void* payload) { gRan.push_back(static_cast<const char*>(payload)); }

} // namespace

TEST(ScratchStack, StartsEmptyWithEightMiBOfFreeRoom) {
    EXPECT_EQ(ScratchStack::kSize, 8u * 1024 * 1024);
    EXPECT_EQ(ScratchStack::Top(), ScratchStack::Begin() + ScratchStack::kSize);
    EXPECT_EQ(ScratchStack::FreeRoom(), ScratchStack::kSize);
}

TEST(ScratchStack, FreeRoomCanBeBorrowedAsATextBuffer) {
    uint8_t* buffer = ScratchStack::Begin();
    std::memset(buffer, 'x', ScratchStack::FreeRoom());
    // Ends the text in the last free byte, so the length proves that every byte before it was
    // writable.
    buffer[ScratchStack::FreeRoom() - 1] = 0;
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(buffer)), ScratchStack::kSize - 1);
}

TEST(ScratchStack, RunPendingRunsRecordsLastPushedFirstAndEmptiesTheStack) {
    gRan.clear();
    ScratchStack::RunPending(); // nothing pending: nothing runs
    EXPECT_TRUE(gRan.empty());
    ASSERT_TRUE(ScratchStack::Push(Record, "first", 6));
    ASSERT_TRUE(ScratchStack::Push(Record, "second record", 14));
    // Each record costs 16 bytes plus its payload rounded up to 16; 6 and 14 both round to 16,
    // making 64 in all.
    EXPECT_EQ(ScratchStack::FreeRoom(), ScratchStack::kSize - (16 + 16) - (16 + 16));
    ScratchStack::RunPending();
    EXPECT_EQ(gRan, (std::vector<std::string>{"second record", "first"}));
    EXPECT_EQ(ScratchStack::FreeRoom(), ScratchStack::kSize);
}

TEST(ScratchStack, PushRefusesARecordLargerThanTheFreeRoom) {
    std::vector<char> big(ScratchStack::kSize, 0);
    // The payload alone would fill the block, leaving no room for the record's own 16 bytes.
    EXPECT_FALSE(ScratchStack::Push(Record, big.data(), big.size()));
    EXPECT_EQ(ScratchStack::FreeRoom(), ScratchStack::kSize);
}
