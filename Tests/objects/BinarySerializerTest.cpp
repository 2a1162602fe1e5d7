/*
 * Checks byte by byte how values pass between memory and a file through << and >>. The member
 * pointers mpWrite and mpRead choose the routine for each value, so the byte order can change in
 * the middle of a file. A read that cannot be filled gives zero and sets the end flag. Written
 * data replaces the target only when the file is completed. The fixture gives each test its own
 * folder and mutes the logger meanwhile.
 */
#include "objects/BinarySerializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/LoggerSystem.h"
#include "support/TempDir.h"

using Quorvane::BinarySerializer;
using QuorvaneTest::TempDir;

namespace {

class BinarySerializerTest : public ::testing::Test {
protected:
    // The logger is one shared instance, so the old output is kept and put back in TearDown.
    // Otherwise later tests would stay mute.
    void SetUp() override { mPreviousOutput = Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr); }
    void TearDown() override { Quorvane::LoggerSystem::GetInstance()->SetOutput(mPreviousOutput); }

    std::string PathOf(const char* name) const { return (mDir.Path() / name).string(); }

    TempDir mDir;
    Quorvane::LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

// Appends one char at a time, so zero bytes are kept, which a C string literal would end at.
std::string Bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += static_cast<char>(value);
    return text;
}

} // namespace

TEST_F(BinarySerializerTest, PlainWriteKeepsMemoryOrderAndReversedWriteReversesIt) {
    const uint32_t value = 0x04030201u; // bytes 01 02 03 04 in memory on this machine
    {
        BinarySerializer serial(PathOf("out.bin").c_str(), BinarySerializer::eMode_Write);
        ASSERT_TRUE(serial.IsOpen());
        serial << value;
        // Affects only values written from here on. The first four bytes already went out in
        // memory order.
        serial.mpWrite = &BinarySerializer::ReversedWrite;
        serial << value;
    }
    EXPECT_EQ(mDir.Read("out.bin"), Bytes({1, 2, 3, 4, 4, 3, 2, 1}));
}

TEST_F(BinarySerializerTest, ReversedReadStoresTheBytesReadInReverseOrder) {
    // The same four bytes stand twice, so both results come from equal input: 0x44332211 in memory
    // order, 0x11223344 reversed.
    mDir.Write("in.bin", Bytes({0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}));
    BinarySerializer serial(PathOf("in.bin").c_str(), BinarySerializer::eMode_Read);
    uint32_t plain = 0, reversed = 0;
    serial >> plain;
    serial.mpRead = &BinarySerializer::ReversedRead;
    serial >> reversed;
    EXPECT_EQ(plain, 0x44332211u);
    EXPECT_EQ(reversed, 0x11223344u);
    // All eight bytes are used up, yet the flag is clear: reaching the end does not set it, only a
    // read that finds too little.
    EXPECT_FALSE(serial.IsEnd());
}

TEST_F(BinarySerializerTest, ThreeBytePixelWrittenReversedIsStoredBlueGreenRed) {
    struct Pixel {
        uint8_t r, g, b;
    };
    {
        BinarySerializer serial(PathOf("pixel.bin").c_str(), BinarySerializer::eMode_Write);
        serial.mpWrite = &BinarySerializer::ReversedWrite;
        // The struct goes out as one block of three bytes, so reversing swaps whole fields: 10,
        // 20, 30 becomes 30, 20, 10.
        serial << Pixel{10, 20, 30};
    }
    EXPECT_EQ(mDir.Read("pixel.bin"), Bytes({30, 20, 10}));
}

TEST_F(BinarySerializerTest, ReadsPastTheEndYieldZeroAndSetTheEndFlag) {
    mDir.Write("short.bin", Bytes({7}));
    BinarySerializer serial(PathOf("short.bin").c_str(), BinarySerializer::eMode_Read);
    uint8_t first = 0;
    serial >> first;
    EXPECT_EQ(first, 7);
    EXPECT_FALSE(serial.IsEnd());
    // Values other than 0 going in show that the failed reads really store zero. The second one
    // starts when the end flag is already set.
    uint16_t next = 0xBEEF, later = 0xBEEF;
    serial >> next >> later;
    EXPECT_EQ(next, 0);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(serial.IsEnd());
}

TEST_F(BinarySerializerTest, ShortReadZeroesTheWholeValueInBothByteOrders) {
    // Three bytes where four are asked for: no half-filled value comes back.
    for (const bool reversed : {false, true}) {
        mDir.Write("three.bin", Bytes({0x7F, 0x7F, 0x7F}));
        BinarySerializer serial(PathOf("three.bin").c_str(), BinarySerializer::eMode_Read);
        if (reversed) serial.mpRead = &BinarySerializer::ReversedRead;
        // With all bits set beforehand, a byte left untouched would show as FF and a byte taken
        // from the file as 7F.
        uint32_t value = 0xFFFFFFFFu;
        serial >> value;
        EXPECT_EQ(value, 0u) << (reversed ? "reversed" : "plain");
        EXPECT_TRUE(serial.IsEnd());
    }
}

TEST_F(BinarySerializerTest, MissingFileReadsZeroWithTheEndFlagSet) {
    BinarySerializer serial(PathOf("none.bin").c_str(), BinarySerializer::eMode_Read);
    EXPECT_FALSE(serial.IsOpen());
    float value = 3.0f;
    serial >> value;
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(serial.IsEnd());
}

TEST_F(BinarySerializerTest, WriteReplacesTheOldFileOnlyWhenComplete) {
    const std::string path = PathOf("image.bin");
    mDir.Write("image.bin", "old");
    {
        BinarySerializer serial(path.c_str(), BinarySerializer::eMode_Write);
        ASSERT_TRUE(serial.IsOpen());
        serial << uint32_t(0x01020304);
        // Half-way through, the old file is still whole.
        EXPECT_EQ(mDir.Read("image.bin"), "old");
        // Close puts the new content in place and reports whether that worked. Afterwards no
        // ".tmp" file may remain beside the target.
        EXPECT_TRUE(serial.Close());
    }
    EXPECT_EQ(mDir.Read("image.bin"), Bytes({4, 3, 2, 1}));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(BinarySerializerTest, WriteIntoAMissingFolderFailsAndLeavesNothing) {
    const std::string path = PathOf("missing/image.bin");
    BinarySerializer serial(path.c_str(), BinarySerializer::eMode_Write);
    EXPECT_FALSE(serial.IsOpen());
    // Writing to a serialiser that did not open must do no harm. The failure is reported by IsOpen
    // and again by Close.
    serial << uint32_t(7);
    EXPECT_FALSE(serial.Close());
    EXPECT_FALSE(std::filesystem::exists(path));
}
