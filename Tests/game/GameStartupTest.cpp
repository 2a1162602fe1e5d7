// The description the game hands the engine: its behaviour table, its tag and layer
// names as the engine then gives them out, and its first scene.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameStartup.h"
#include "game/GameTags.h"
#include "runtime/EngineCore.h"
#include "runtime/TagSystem.h"

namespace {

using Quorvane::EngineCore;

// Builds an EngineCore over a list of kSystemCount null systems, hands it the game's startup
// description, and reads the tag names, layer names and behaviour table back through the engine.
// SetUp does this before each test body, so no lookup comes before the description and no test
// sees another's engine.
void NoSystems(AutoArray<Quorvane::Systems*>& systems, void*) {
    for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
}

class GameStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<EngineCore>(&NoSystems);
        mpEngine->SetStartup(Quorvane::GetGameStartup());
    }
    std::unique_ptr<EngineCore> mpEngine;
};

TEST_F(GameStartupTest, TagNamesByBit) {
    const Quorvane::TagSystem& tags = *mpEngine->GetSubSystem<Quorvane::TagSystem>();
    EXPECT_STREQ(tags.GetTagName(Quorvane::eTag_Untagged)->c_str(), "Untagged");
    EXPECT_STREQ(tags.GetTagName(Quorvane::eTag_Player)->c_str(), "Player");
    EXPECT_STREQ(tags.GetTagName(Quorvane::eTag_WormBoss)->c_str(), "WormBoss");
    // An unnamed tag is called after its zero-based bit, so 1u << 20 gives "Tag_20".
    EXPECT_STREQ(tags.GetTagName(static_cast<Quorvane::Tags>(1u << 20))->c_str(), "Tag_20");
    EXPECT_EQ(tags.GetTag(OString("Enemy")), Quorvane::eTag_Enemy);
}

TEST_F(GameStartupTest, LayerNamesByBit) {
    EXPECT_STREQ(mpEngine->GetLayerName(0), "Default");
    EXPECT_STREQ(mpEngine->GetLayerName(12), "Projectile");
    // Unnamed layers count from one, unlike tags: index 13 gives "Layer 14".
    EXPECT_STREQ(mpEngine->GetLayerName(13), "Layer 14");
    EXPECT_STREQ(mpEngine->GetLayerName(31), "Layer 32");
    // One past the last index, 31, has a name of its own.
    EXPECT_STREQ(mpEngine->GetLayerName(32), "Layer_Global");
}

TEST_F(GameStartupTest, FiftyEightRegistrationsAndTheSplashScreenFirst) {
    const Quorvane::EngineStartup& startup = mpEngine->GetStartup();
    // An exact count, so a new registration has to change it too.
    EXPECT_EQ(startup.mnBehaviourCount, 58u);
    for (size_t i = 0; i < startup.mnBehaviourCount; ++i) EXPECT_NE(startup.mpBehaviours[i], nullptr) << i;
    EXPECT_STREQ(startup.mpFirstScene, "SplashScreen.qscene");
}

} // namespace
