// The game's layer vocabulary: each collision layer is one bit of its own, the
// names table the game hands over is the engine's, and the render layers are the
// object flags the cameras match.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameLayers.h"
#include "game/GameStartup.h"
#include "runtime/EngineCore.h"

namespace {

void NoSystems(AutoArray<Quorvane::Systems*>& systems, void*) {
    for (uint32_t i = 0; i < Quorvane::EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
}

TEST(GameLayers, EachCollisionLayerIsOneBitOfItsOwn) {
    const eColLayer layers[] = {
        Quorvane::kGroundLayer,      Quorvane::kPlayerLayer,    Quorvane::kEnemyLayer,
        Quorvane::kPassableLayer,    Quorvane::kHitBoxLayer,    Quorvane::kFormSkillLayer,
        Quorvane::kForceSkillLayer,  Quorvane::kEnemyRayLayer,  Quorvane::kGroundRayLayer,
        Quorvane::kCameraBarrierLayer, Quorvane::kEnemyGroundLayer, Quorvane::kFlyingLayer,
        Quorvane::kTriggerZoneLayer, Quorvane::kForegroundPasserLayer};
    eColLayer seen = Quorvane::kColLayerNone;
    for (const eColLayer layer : layers) {
        EXPECT_NE(layer, 0u);
        EXPECT_EQ(layer & (layer - 1u), 0u) << layer;
        EXPECT_EQ(seen & layer, 0u) << layer;
        seen |= layer;
    }
}

TEST(GameLayers, NamesTableIsWhatTheEngineGivesOutWithTheGamesStartup) {
    auto engine = std::make_unique<Quorvane::EngineCore>(&NoSystems);
    engine->SetStartup(Quorvane::GetGameStartup());
    for (uint32_t i = 0; i < 33; ++i) EXPECT_STREQ(engine->GetLayerName(i), Quorvane::kGameLayerNames[i]) << i;
    EXPECT_STREQ(Quorvane::kGameLayerNames[1], "Player");
    EXPECT_STREQ(Quorvane::kGameLayerNames[32], "Layer_Global");
}

TEST(GameLayers, RenderLayersAreTheCamerasObjectFlags) {
    EXPECT_EQ(Quorvane::kGameRenderLayer, 0x20u);
    EXPECT_EQ(Quorvane::kUiRenderLayer, 0x40u);
    EXPECT_NE(Quorvane::kGameSurface, Quorvane::kUiSurface);
}

} // namespace
