// The vines platform through the engine loop: hits shake the vines (the platform half
// as much, "Time" by the push's side), the force blast burns the vines (sheet 1 at
// 0.032 s a frame, faded out once it has run) and drops the platform with its impulse
// and collider scale, once; a shake of no length ends at once; a renderer without a
// burn sheet keeps its sheet; the sheet "Interactable" takes over the tuning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/level/VinesPlatform.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::GameObject;
using Quorvane::RigidBody;
using Quorvane::SpriteRenderer;
using Quorvane::VinesPlatform;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::PropsScene;

namespace {

// At 1/64 s the frame is an exact binary fraction, so a count of frames times kDt adds no rounding
// of its own: 8 frames are exactly 0.125 s.
constexpr float kDt = GameTestWorld::kFrameSeconds;

// Tests call Build, may then change the behaviour's fields, and call Start last. Start and Send
// use pointers that Build sets.
class VinesPlatformTest : public ::testing::Test {
protected:
    // Lays out a vine group with a strand and a platform as its children. Without burnSheets the
    // renderers own sheet 0 alone, so the blast has no sheet 1 to switch to.
    void Build(bool withSheet, bool burnSheets = true) {
        if (withSheet) QuorvaneTest::InstallInteractableSheet(mWorld);
        std::vector<QuorvaneTest::SheetSpec> sheets = {{"Hang", 2, true}};
        // Pushed second, so "Burn" gets index 1, the sheet the blast test expects. Its four frames
        // do not loop, which lets the test see the animation end.
        if (burnSheets) sheets.push_back({"Burn", 4, false});
        mpVines = &mWorld.MakeObject("VineGroup", nullptr, 0.0f, 0.0f);
        // The group's own renderer gets the same sheets as the strand below it, because the blast
        // has to burn both.
        mpOwnSprite = &QuorvaneTest::AttachSheets(mWorld, *mpVines, sheets);
        GameObject& strand = mWorld.MakeObject("Vines", mpVines, 40.0f, 0.0f);
        mpStrandSprite = &QuorvaneTest::AttachSheets(mWorld, strand, sheets);
        mpPlatform = &mWorld.MakeObject("Platform", mpVines, 0.0f, -200.0f);
        mpPlatform->GetTransform().SetScale(300.0f, 50.0f, 1.0f);
        mpPlatformSprite = &mWorld.AttachSprite(*mpPlatform);
        mWorld.AttachBox(*mpPlatform, false);
        mpBody = &mWorld.Attach<RigidBody>(*mpPlatform);
        // The platform hangs without gravity until the blast, so gravity found switched on later
        // is the blast's doing.
        mpBody->Set_ToggleGravity(false);
        // With a mass of 50 the blast's impulse of 10 gives an upward speed of 10 / 50 = 0.2.
        mpBody->SetMass(50.0f);
        mpBehaviour = &mWorld.AttachBehaviour<VinesPlatform>(*mpVines);
        // These four are the stored tuning. They are written before StartScene, which matters to
        // the test where the sheet's values replace them.
        mpBehaviour->mfShakeIntensity = 2.0f;
        mpBehaviour->mfShakeDuration = 0.5f;
        mpBehaviour->mfFrequency = 4.0f;
        mpBehaviour->mfBurnIntensity = 7.0f;
    }
    void Start() {
        mWorld.StartScene();
        // Put to sleep after the scene has started, so that a body found awake after the blast was
        // woken by the blast.
        mpBody->SetSleeping(true);
        mWorld.Frame();
    }
    template <typename... Args>
    void Send(const char* name, Args... args) {
        // The argument types go through as the caller wrote them, so floats need their f suffix.
        mWorld.Behaviours().SendMessage(mpVines, name, args...);
    }

    // Declared before mScene, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    GameTestWorld mWorld;
    PropsScene mScene{mWorld};
    GameObject* mpVines = nullptr;
    GameObject* mpPlatform = nullptr;
    SpriteRenderer* mpOwnSprite = nullptr;
    SpriteRenderer* mpStrandSprite = nullptr;
    SpriteRenderer* mpPlatformSprite = nullptr;
    RigidBody* mpBody = nullptr;
    VinesPlatform* mpBehaviour = nullptr;
};

} // namespace

TEST_F(VinesPlatformTest, BlastBurnsTheVinesAndFadesThemWhenTheSheetHasRun) {
    Build(false);
    Start();
    Send("ExecuteMechanic");
    for (SpriteRenderer* sprite : {mpOwnSprite, mpStrandSprite}) {
        EXPECT_EQ(sprite->GetCurrentSheet(), 1);
        EXPECT_FLOAT_EQ(sprite->GetSpeed(), VinesPlatform::kBurnSecondsPerFrame);
        EXPECT_TRUE(sprite->IsPlaying());
        // No frame has run since the message, so the new sheet must stand at its first frame at
        // once.
        EXPECT_EQ(sprite->GetCurrentIndex(), 0u);
    }
    // Four frames of 0.032 s: the last one is reached at 0.096 s, in the 7th frame of 1/64 s.
    mWorld.Frame(6);
    // Six frames make 0.09375 s, just short of 0.096 s: still playing, still opaque, and already
    // glowing with mfBurnIntensity.
    EXPECT_TRUE(mpStrandSprite->IsPlaying());
    EXPECT_EQ(mpStrandSprite->GetTint()[3], 1.0f);
    EXPECT_FLOAT_EQ(OverrideFloat(*mpStrandSprite, "VineShearBloom"), 7.0f);
    mWorld.Frame();
    // At 7 / 64 = 0.109 s the sheet is over, and alpha goes from 1 to 0 within that same frame.
    // The glow override stays at 7 on the faded vines.
    for (SpriteRenderer* sprite : {mpOwnSprite, mpStrandSprite}) {
        EXPECT_FALSE(sprite->IsPlaying());
        EXPECT_EQ(sprite->GetTint()[3], 0.0f);
        EXPECT_FLOAT_EQ(OverrideFloat(*sprite, "VineShearBloom"), 7.0f);
    }
    // The platform is never faded; it keeps glowing.
    EXPECT_EQ(mpPlatformSprite->GetTint()[3], 1.0f);
    EXPECT_TRUE(QuorvaneTest::HasOverride(*mpPlatformSprite, "ShakeQuadBloom"));
}

TEST_F(VinesPlatformTest, BlastDropsThePlatformOnceWithItsImpulseAndColliderScale) {
    Build(false);
    Start();
    // Confirms that the sleep set in Start survived its frame; otherwise the wake check after the
    // blast would prove nothing.
    EXPECT_FALSE(mpBody->GetIsAwake());
    Send("ExecuteMechanic");
    EXPECT_TRUE(mpBody->GetIsAwake());
    EXPECT_TRUE(mpBody->Get_HasGravityState());
    // Read before another frame runs, so gravity has not yet changed the speed the impulse gave.
    EXPECT_FLOAT_EQ(mpBody->GetLinearVelocity()[1], 10.0f * mpBody->GetInverseMass());
    const Math::Vector4 scale = mpPlatform->GetComponent<Quorvane::Convex>()->GetScale();
    EXPECT_FLOAT_EQ(scale[0], 1.09f);
    EXPECT_FLOAT_EQ(scale[1], 0.84f);
    EXPECT_FLOAT_EQ(scale[2], 1.0f);

    // A second blast: no second push, the burn not restarted.
    mWorld.Frame(3);
    const float velocity = mpBody->GetLinearVelocity()[1];
    const unsigned int frame = mpStrandSprite->GetCurrentIndex();
    // The burn must have left frame 0, or a restart by the second blast could not be told from no
    // restart. Three frames make 0.047 s, past the first 0.032 s.
    ASSERT_GT(frame, 0u);
    Send("ExecuteMechanic");
    // Exact equality is right here, since no frame runs between the two readings.
    EXPECT_EQ(mpBody->GetLinearVelocity()[1], velocity);
    EXPECT_EQ(mpStrandSprite->GetCurrentIndex(), frame);
    // Under gravity it falls.
    const float y = mpPlatform->GetTransform().GetGlobalPosition()[1];
    mWorld.Frame(20);
    EXPECT_LT(mpPlatform->GetTransform().GetGlobalPosition()[1], y - 1.0f);
}

// Its own worlds, one at a time.
TEST(VinesPlatformShakeTest, RunsByThePushesSideAndThePlatformSwaysHalfAsFar) {
    // A push with x = 0 counts as one from the negative side, as the third case shows.
    struct Case {
        float mfDirectionX;
        float mfSign;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{0.0f, -1.0f}}) {
        GameTestWorld world;
        PropsScene scene(world);
        GameObject& vines = world.MakeObject("VineGroup");
        SpriteRenderer& own = world.AttachSprite(vines);
        SpriteRenderer& strand = world.AttachSprite(world.MakeObject("Vines", &vines));
        SpriteRenderer& platform = world.AttachSprite(world.MakeObject("Platform", &vines));
        auto& behaviour = world.AttachBehaviour<VinesPlatform>(vines);
        behaviour.mfShakeIntensity = 2.0f;
        behaviour.mfShakeDuration = 0.5f;
        behaviour.mfFrequency = 4.0f;
        world.StartScene();
        world.Behaviours().SendMessage(&vines, "TakeForce", 3.0f, Math::Vector2(c.mfDirectionX, 0.0f));
        world.Frame(8);
        // The intensity falls linearly over the duration: after 0.125 s of 0.5 s it is 0.75 x 2 =
        // 1.5, and the platform gets 0.75.
        const float intensity = (0.5f - 8 * kDt) / 0.5f * 2.0f;
        // The time is the sign times frequency times elapsed seconds, 4 x 0.125 = 0.5 here. The
        // platform shares it unhalved, so it sways in step with the vines.
        const float time = c.mfSign * 4.0f * 8 * kDt;
        for (SpriteRenderer* sprite : {&own, &strand}) {
            EXPECT_NEAR(OverrideFloat(*sprite, "Intensity"), intensity, 1e-5f) << c.mfDirectionX;
            EXPECT_NEAR(OverrideFloat(*sprite, "Time"), time, 1e-5f) << c.mfDirectionX;
            EXPECT_EQ(OverrideFloat(*sprite, "VineShearBloom"), 0.0f);
        }
        EXPECT_NEAR(OverrideFloat(platform, "Intensity"), intensity * 0.5f, 1e-5f);
        EXPECT_NEAR(OverrideFloat(platform, "Time"), time, 1e-5f);
        // A second hit during the shake does not restart it, nor turn it.
        world.Behaviours().SendMessage(&vines, "TakeForce", 3.0f, Math::Vector2(-c.mfDirectionX - 1.0f, 0.0f));
        world.Frame();
        // Nine frames in, the intensity is 1.4375. Had the second hit restarted the shake, it
        // would be 1.9375 after one frame.
        EXPECT_NEAR(OverrideFloat(own, "Intensity"), (0.5f - 9 * kDt) / 0.5f * 2.0f, 1e-5f);
        EXPECT_NEAR(OverrideFloat(own, "Time"), c.mfSign * 4.0f * 9 * kDt, 1e-5f);
    }
}

TEST_F(VinesPlatformTest, NoShakeStartsOnceReleased) {
    Build(false);
    Start();
    Send("ExecuteMechanic");
    // Sent in the same frame as the blast, so the release must block shakes at once and not from
    // the next frame on.
    Send("TakeForce", 3.0f, Math::Vector2(1.0f, 0.0f));
    EXPECT_FALSE(mpBehaviour->mbShake);
}

TEST_F(VinesPlatformTest, ShakeOfNoLengthEndsAtOnceWithoutIntensity) {
    Build(false);
    // The intensity is a share of the duration, so a duration of 0 must not reach that division. A
    // NaN would fail the comparisons with 0 below.
    mpBehaviour->mfShakeDuration = 0.0f;
    Start();
    Send("TakeForce", 3.0f, Math::Vector2(1.0f, 0.0f));
    mWorld.Frame();
    EXPECT_FALSE(mpBehaviour->mbShake);
    for (SpriteRenderer* sprite : {mpOwnSprite, mpStrandSprite, mpPlatformSprite})
        EXPECT_EQ(OverrideFloat(*sprite, "Intensity"), 0.0f);
    // Further frames must not bring the ended shake back.
    mWorld.Frame(10);
    EXPECT_EQ(OverrideFloat(*mpOwnSprite, "Intensity"), 0.0f);
}

TEST_F(VinesPlatformTest, RendererWithoutABurnSheetKeepsItsSheet) {
    Build(false, false);
    Start();
    Send("ExecuteMechanic");
    EXPECT_EQ(mpOwnSprite->GetCurrentSheet(), 0);
    EXPECT_EQ(mpStrandSprite->GetCurrentSheet(), 0);
    // The looping sheet plays on; the blast neither stops nor replaces it.
    EXPECT_TRUE(mpStrandSprite->IsPlaying());
}

TEST_F(VinesPlatformTest, SheetValuesTakeOverTheStoredTuning) {
    Build(true);
    Start();
    // Build stored 2, 0.5 and 4; after the start the sheet's 6, 0.25 and 5 stand in their place.
    EXPECT_FLOAT_EQ(mpBehaviour->mfShakeIntensity, 6.0f);
    EXPECT_FLOAT_EQ(mpBehaviour->mfShakeDuration, 0.25f);
    EXPECT_FLOAT_EQ(mpBehaviour->mfFrequency, 5.0f);
    EXPECT_EQ(mpBehaviour->GetPlatform(), mpPlatform);
    // Duplicate hands over ownership, so the unique_ptr frees the copy. The copy points at the
    // same platform but belongs to no object yet.
    std::unique_ptr<Quorvane::Behaviour> copy(mpBehaviour->Duplicate());
    EXPECT_EQ(static_cast<VinesPlatform&>(*copy).GetPlatform(), mpPlatform);
    EXPECT_EQ(copy->GetOwner(), nullptr);
}
