// Layer words, ignore masks and the layer matrix of the collision system.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "physics/CollisionSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/TempDir.h"

using Quorvane::CollisionSystem;

namespace {

// Rules reach the system in two ways, through SetIgnore calls or through a settings block read
// from a temporary file. The tests then compare the ignore masks, the 32 x 32 matrix and the
// answers of ToIgnore.
class CollisionLayersTest : public ::testing::Test {
protected:
    void SetUp() override { mpSystem.reset(new CollisionSystem()); }
    // Reads the given value line as the system's settings block.
    void Load(const std::string& values) {
        const std::string path = (mDir.Path() / "layers.quor").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens the file.
        std::ofstream(path) << "[START_CollisionSystem]\n" << values << "\n[END_CollisionSystem]\n";
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
        // The start marker has to be consumed first, since LoadSettings begins at the value line.
        serial.ConsumeStartBlock();
        mpSystem->LoadSettings(serial);
    }

    QuorvaneTest::TempDir mDir;
    std::unique_ptr<CollisionSystem> mpSystem;
};

} // namespace

TEST_F(CollisionLayersTest, NoLayerIgnoresEverythingAndEveryLayerIgnoresNothing) {
    const uint32_t values[] = {0u, 1u, 2u, 0x10u, 0x80000000u, 0x6u, 0xFFFFFFFFu};
    // This rule is in force during the loop to show that a word of all ones overrides the masks,
    // even against 0x6, which contains layer 4.
    mpSystem->SetIgnore(2, 4, true);
    for (uint32_t x : values) {
        EXPECT_TRUE(mpSystem->ToIgnore(0, x)) << x;
        EXPECT_TRUE(mpSystem->ToIgnore(x, 0)) << x;
        // Zero against all ones is ignored: the empty word wins over the full one, so the checks
        // below do not hold for it.
        if (x == 0) continue;
        EXPECT_FALSE(mpSystem->ToIgnore(0xFFFFFFFFu, x)) << x;
        EXPECT_FALSE(mpSystem->ToIgnore(x, 0xFFFFFFFFu)) << x;
    }
}

TEST_F(CollisionLayersTest, SetIgnoreKeepsMasksAndMatrixInStep) {
    // Words are bit masks while cells use bit numbers: 2 is layer 1 and 0x10 is layer 4. One call
    // writes both directions, and a cell of 0 means ignore, 1 means collide.
    mpSystem->SetIgnore(2, 0x10, true);
    EXPECT_TRUE(mpSystem->ToIgnore(2, 0x10));
    EXPECT_TRUE(mpSystem->ToIgnore(0x10, 2));
    EXPECT_TRUE(mpSystem->ToIgnore(0x12, 0x10)) << "any bit of the first word";
    EXPECT_FALSE(mpSystem->ToIgnore(2, 4));
    EXPECT_EQ(mpSystem->GetLayerCell(1, 4), 0);
    EXPECT_EQ(mpSystem->GetLayerCell(4, 1), 0);
    mpSystem->SetIgnore(2, 0x10, false);
    EXPECT_FALSE(mpSystem->ToIgnore(2, 0x10));
    EXPECT_FALSE(mpSystem->ToIgnore(0x10, 2));
    EXPECT_EQ(mpSystem->GetLayerCell(1, 4), 1);
    EXPECT_EQ(mpSystem->GetLayerCell(4, 1), 1);

    mpSystem->SetIgnore(0, 2, true);
    EXPECT_EQ(mpSystem->GetIgnoreMask(0), 0xFFFFFFFFu);
    EXPECT_EQ(mpSystem->GetIgnoreMask(2), 0u) << "key 2 gains key 0, which is no bit";
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(mpSystem->GetLayerCell(i, 1), 1) << i;
}

TEST_F(CollisionLayersTest, SettingsBlockTurnsZeroCellsIntoMasksRowByRow) {
    std::string ones;
    for (int i = 0; i < 1024; ++i) ones += "1,";
    Load(ones);
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(mpSystem->GetIgnoreMask(1u << i), 0u) << i;

    // Row 1 ("Player"), column 4 ("Passable"): only the first collider's masks count.
    std::string cells = ones;
    // Each cell takes two characters, the digit and its comma, so cell 1 x 32 + 4 = 36 has its
    // digit at position 72.
    cells[2 * (1 * 32 + 4)] = '0';
    Load(cells);
    EXPECT_EQ(mpSystem->GetLayerCell(1, 4), 0);
    EXPECT_TRUE(mpSystem->ToIgnore(2, 0x10));
    // A file can be one-sided, unlike SetIgnore: cell (4, 1) is still 1, so the mask of 0x10 stays
    // empty.
    EXPECT_FALSE(mpSystem->ToIgnore(0x10, 2));
    // SetIgnore(false) undoes what the file said.
    mpSystem->SetIgnore(2, 0x10, false);
    EXPECT_FALSE(mpSystem->ToIgnore(2, 0x10));
}

TEST_F(CollisionLayersTest, ShortBlockKeepsTheRemainingLayersColliding) {
    // Two values fill cells (0, 0) and (0, 1). The zero puts bit 1, value 2, into the mask of
    // layer word 1; cells without a value count as 1.
    Load("1,0,");
    EXPECT_EQ(mpSystem->GetLayerCell(0, 1), 0);
    EXPECT_EQ(mpSystem->GetIgnoreMask(1), 2u);
    EXPECT_EQ(mpSystem->GetLayerCell(0, 2), 1);
    EXPECT_EQ(mpSystem->GetLayerCell(31, 31), 1);
    EXPECT_EQ(mpSystem->GetIgnoreMask(1u << 31), 0u);
}
