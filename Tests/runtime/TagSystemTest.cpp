/*
 * Checks the mapping between tag names and single-bit values in both directions. NamedTags fills a
 * TagSystem from the name table of the test startup, while one test uses a bare TagSystem, whose
 * bits go by number.
 */
#include "runtime/TagSystem.h"

#include <gtest/gtest.h>

#include "support/EngineTestStartup.h"

#include <string>
#include <vector>

using Quorvane::TagSystem;
using Quorvane::Tags;

namespace {

struct NamedTags : TagSystem {
    NamedTags() {
        const Quorvane::EngineStartup& startup = QuorvaneTest::EngineTestStartup();
        SetNames(startup.mpTagNames, startup.mnTagNameCount);
    }
};

TEST(TagSystem, GetTagGivesTheBitOfEachName) {
    const NamedTags tags;
    // A numbered name works just for a bit that goes by it: "Tag_14" finds bit 14, but "Tag_7"
    // gives 0 because bit 7 has another name. Case matters, and "Tag_32" lies past the last bit.
    const struct {
        const char* mName;
        uint32_t mnValue;
    } cases[] = {
        {"Untagged", 0x1},      {"Respawn", 0x2},       {"Player", 0x8},       {"Enemy", 0x10},
        {"Form_Slam_Rock", 0x40}, {"WormChargeInteractable", 0x1000}, {"WormBoss", 0x2000},
        {"Tag_14", 0x4000},     {"Tag_31", 0x80000000u}, {"player", 0},        {"", 0},
        {"Tag_32", 0},          {"Tag_7", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(tags.GetTag(OString(c.mName))), c.mnValue) << c.mName;
    EXPECT_EQ(tags.GetTag(OString()), Quorvane::eTag_None);
}

TEST(TagSystem, MapWalksTheThirtyTwoTagsInTableOrder) {
    const NamedTags tags;
    ASSERT_EQ(tags.GetTagMap().size(), 32u);
    uint32_t index = 0;
    for (const auto& [value, name] : tags.GetTagMap()) {
        EXPECT_EQ(static_cast<uint32_t>(value), 1u << index);
        EXPECT_EQ(tags.GetTag(name), value);
        ++index;
    }
    EXPECT_STREQ(tags.GetTagName(static_cast<Tags>(0x1))->c_str(), "Untagged");
    EXPECT_STREQ(tags.GetTagName(static_cast<Tags>(0x2000))->c_str(), "WormBoss");
    EXPECT_STREQ(tags.GetTagName(static_cast<Tags>(1u << 20))->c_str(), "Tag_20");
    // 0x3 has two bits set, so it is no tag and gives null; callers must check before using the
    // name.
    EXPECT_EQ(tags.GetTagName(static_cast<Tags>(0x3)), nullptr);
}

TEST(TagSystem, WithoutNamesEveryBitIsNumbered) {
    const TagSystem tags;
    EXPECT_STREQ(tags.GetTagName(static_cast<Tags>(0x1))->c_str(), "Tag_0");
    EXPECT_STREQ(tags.GetTagName(static_cast<Tags>(0x8))->c_str(), "Tag_3");
    EXPECT_EQ(tags.GetTag(OString("Player")), Quorvane::eTag_None);
}

TEST(TagSystem, MaskOfPlayerAndEnemyListsPlayerThenEnemy) {
    const NamedTags tags;
    const uint32_t mask = tags.GetTag(OString("Enemy")) | tags.GetTag(OString("Player"));
    EXPECT_EQ(mask, 0x18u);
    std::vector<std::string> names;
    // The map runs by rising bit, so 0x8 comes before 0x10 whatever order the mask was put
    // together in.
    for (const auto& [value, name] : tags.GetTagMap()) {
        if (mask & value)
            names.emplace_back(name.c_str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Player", "Enemy"}));
}

} // namespace
