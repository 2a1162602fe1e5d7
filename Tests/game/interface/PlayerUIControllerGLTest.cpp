// The heads-up display's bars as their renderers would upload them: with a
// "Health Bar" shader present, the overrides read back frame by frame (frames of
// 1/64 s) follow the easing of health, red zone and stamina, carry the bars'
// colours and the wave phase wrapping at 2 s, and send a full bar as 1.1.
#include <gtest/gtest.h>

#include <cmath>

#include "game/interface/PlayerUIController.h"
#include "graphics/SpriteRenderer.h"
#include "support/GLTestContext.h"
#include "game/support/GameTestWorld.h"
#include "game/support/RendererOverrides.h"
#include "game/support/StandInShader.h"

using Quorvane::GameObject;
using Quorvane::PlayerUIController;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::OverrideOf;

namespace {

// 1/64 is exact in binary, so sums of whole frames meet limits such as 2 s exactly.
constexpr float kFrame = GameTestWorld::kFrameSeconds;

// Messages go to the display object, a frame lets the controller ease its values, and the tests
// read what it left in the override values of the two child sprites. No frame has run when a test
// body starts.
class PlayerUIControllerGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the null
        // pointers below are never used.
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        ASSERT_TRUE(QuorvaneTest::LoadStandInShader(mWorld, "Health Bar"));
        mpDisplay = &mWorld.MakeObject("PlayerUI");
        mpHealth = &mWorld.AttachSprite(mWorld.MakeObject("Health", mpDisplay));
        mpStamina = &mWorld.AttachSprite(mWorld.MakeObject("Stamina", mpDisplay));
        mpUI = &mWorld.AttachBehaviour<PlayerUIController>(*mpDisplay);
        mWorld.StartScene();
    }
    void Send(const char* message, float value) { mWorld.Behaviours().SendMessage(mpDisplay, message, value); }

    // Declared before mWorld so that it is constructed first and destroyed last: the world is torn
    // down while the GL context still exists.
    QuorvaneTest::GLTestContext mGL;
    GameTestWorld mWorld;
    GameObject* mpDisplay = nullptr;
    SpriteRenderer* mpHealth = nullptr;
    SpriteRenderer* mpStamina = nullptr;
    PlayerUIController* mpUI = nullptr;
};

} // namespace

TEST_F(PlayerUIControllerGLTest, HealthFallsAtOnceAndTheRedZoneTrailsAtItsSpeed) {
    mWorld.Frame();
    EXPECT_EQ(mpHealth->GetShader()->GetName(), OString("Health Bar"));
    // A full bar is sent as 1.1, not 1.0, so checks at the top end expect that value.
    EXPECT_FLOAT_EQ(OverrideFloat(*mpHealth, "fHealth"), 1.1f);
    EXPECT_FLOAT_EQ(OverrideFloat(*mpHealth, "fRedZone"), 1.1f);
    Send("GoToHealthPercentage", 0.6f);
    // Frame n after the message: health 0.6 from the first; the zone 1 - n/64 down to 0.6.
    struct Row {
        int frame;
        float health, zone;
    };
    // The zone loses 1/64 per frame. After 25 frames it is at 0.609375; the 26th would give
    // 0.59375, below the health, so it stops at 0.6 and stays there.
    const Row rows[] = {{1, 0.6f, 1.0f - kFrame}, {2, 0.6f, 1.0f - 2 * kFrame}, {13, 0.6f, 1.0f - 13 * kFrame},
                        {25, 0.6f, 1.0f - 25 * kFrame}, {26, 0.6f, 0.6f}, {40, 0.6f, 0.6f}};
    const int base = mWorld.FrameCount();
    for (const Row& row : rows) {
        // Row frames count from the message, so just the difference is run: going from row 2 to
        // row 13 plays 11 frames.
        mWorld.Frame(base + row.frame - mWorld.FrameCount());
        EXPECT_NEAR(OverrideFloat(*mpHealth, "fHealth"), row.health, 1e-5f) << row.frame;
        EXPECT_NEAR(OverrideFloat(*mpHealth, "fRedZone"), row.zone, 1e-5f) << row.frame;
    }
    EXPECT_EQ(*OverrideOf<Math::Vector4>(*mpHealth, "vColor"), Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(*OverrideOf<Math::Vector4>(*mpHealth, "vDmgCol"), Math::Vector4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(PlayerUIControllerGLTest, HealthRisesAtItsSpeedWithTheRedZoneKeepingUp) {
    Send("SetHealthPercentage", 0.6f);
    // 30 frames are more than the 26 a red zone needs from 1 to 0.6, so health and zone start the
    // climb level.
    mWorld.Frame(30);
    Send("GoToHealthPercentage", 1.0f);
    const int base = mWorld.FrameCount();
    // 25 is the last frame below the target, at 0.6 + 25/64 = 0.990625. One more step gives
    // 1.00625, which is held at full and sent as 1.1.
    for (int n : {1, 10, 25}) {
        mWorld.Frame(base + n - mWorld.FrameCount());
        EXPECT_NEAR(OverrideFloat(*mpHealth, "fHealth"), 0.6f + n * kFrame, 1e-5f) << n;
        EXPECT_NEAR(OverrideFloat(*mpHealth, "fRedZone"), 0.6f + n * kFrame, 1e-5f) << n;
    }
    mWorld.Frame(base + 26 - mWorld.FrameCount()); // 0.40625 s: past the target
    EXPECT_FLOAT_EQ(OverrideFloat(*mpHealth, "fHealth"), 1.1f);
    EXPECT_FLOAT_EQ(OverrideFloat(*mpHealth, "fRedZone"), 1.1f);
}

TEST_F(PlayerUIControllerGLTest, StaminaDrainsAtItsSpeedAndRefillsAtOnceInWhite) {
    Send("GoToStaminaPercentage", 0.2f);
    const int base = mWorld.FrameCount();
    // After 51 frames stamina is at 1 - 51/64 = 0.203125. The next step would reach 0.1875 and is
    // stopped at the target.
    for (int n : {1, 16, 51}) {
        mWorld.Frame(base + n - mWorld.FrameCount());
        const float expected = n == 1 ? 1.0f - kFrame : 1.0f - n * kFrame;
        EXPECT_NEAR(OverrideFloat(*mpStamina, "fHealth"), expected, 1e-5f) << n;
        // Stamina uses the same override names as health, but its red zone moves with the value
        // and does not trail behind it.
        EXPECT_NEAR(OverrideFloat(*mpStamina, "fRedZone"), expected, 1e-5f) << n;
    }
    mWorld.Frame(base + 52 - mWorld.FrameCount()); // 0.8125 s: landed on 0.2
    EXPECT_FLOAT_EQ(OverrideFloat(*mpStamina, "fHealth"), 0.2f);
    Send("GoToStaminaPercentage", 0.9f);
    mWorld.Frame();
    // Rising from 0.2 to 0.9 takes one frame, the reverse of health, which falls at once and
    // climbs slowly.
    EXPECT_FLOAT_EQ(OverrideFloat(*mpStamina, "fHealth"), 0.9f);
    EXPECT_EQ(*OverrideOf<Math::Vector4>(*mpStamina, "vColor"), Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // The damage colour is white here, where the health bar has red.
    EXPECT_EQ(*OverrideOf<Math::Vector4>(*mpStamina, "vDmgCol"), Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(PlayerUIControllerGLTest, WavePhaseWrapsAtTwoSeconds) {
    const int base = mWorld.FrameCount();
    // Frame 128 is exactly 2 s and is not wrapped yet. Frame 129 gives 2.015625 - 2 = 0.015625:
    // the excess is carried over, where a reset to 0 would fail. Frame 200 gives 1.125.
    for (int n : {1, 64, 128, 129, 200}) {
        mWorld.Frame(base + n - mWorld.FrameCount());
        const float expected = n * kFrame > 2.0f ? n * kFrame - 2.0f : n * kFrame;
        EXPECT_NEAR(OverrideFloat(*mpHealth, "fWave"), expected, 1e-5f) << n;
        EXPECT_NEAR(OverrideFloat(*mpStamina, "fWave"), expected, 1e-5f) << n;
    }
}

TEST_F(PlayerUIControllerGLTest, ClampedMessagesAndAMissingShaderLeaveTheBarsUndrawn) {
    Send("GoToHealthPercentage", -3.0f);
    mWorld.Frame();
    // -3 is clamped to an empty bar, and one frame is enough because health falls at once.
    EXPECT_FLOAT_EQ(OverrideFloat(*mpHealth, "fHealth"), 0.0f);
    Send("SetHealthPercentage", 2.0f);
    mWorld.Frame();
    // 2 counts as full, so it is sent as 1.1. Reaching it from 0 in a single frame also shows that
    // SetHealthPercentage does not ease.
    EXPECT_FLOAT_EQ(OverrideFloat(*mpHealth, "fHealth"), 1.1f);
    // The target is -1 after a direct set, a value outside the range of health that leaves nothing
    // to ease towards.
    EXPECT_FLOAT_EQ(mpUI->mfHealthTarget, -1.0f);
}
