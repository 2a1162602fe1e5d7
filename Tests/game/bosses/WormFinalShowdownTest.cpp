// The worm's final fight through the engine loop: the stage queue and the state
// table, where each stage puts the shadow and the worm with the facing and collider
// scale of every state, a real "WormSpit" prefab launched through the physics under
// its gravity, stuns in every state (the two that used to freeze or jump included),
// the death fade, the portal and the captive's release, and designer times of 0 or
// less. The arena is built in code: the controller with its music, "WormBody",
// "WormShadow", the stun icon, the captive and its encasement, and recorders for the
// camera, the boss bar and the worm.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/bosses/StageRelay.h"
#include "game/bosses/WormFinalShowdown.h"
#include "game/bosses/WormHitBox.h"
#include "game/bosses/WormSpitProjectile.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/Convex.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::AudioSource;
using Quorvane::Collider;
using Quorvane::GameObject;
using Quorvane::ParticleEmitter;
using Quorvane::SpriteRenderer;
using Quorvane::WormFinalShowdown;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::SheetSpec;
using W = Quorvane::WormFinalShowdown;

namespace {

// What a case leaves out of the arena.
struct ArenaOptions {
    bool mbCamera = true;
    bool mbCaptive = true;
    int mnIconSheets = 2;
    bool mbHitBox = false; // the real hit box on "WormBody" instead of a recorder
};

class Arena {
public:
    explicit Arena(const ArenaOptions& options = {}) {
        QuorvaneTest::WriteSounds(mWorld, {"Music.wav", "SFX_WormGrowling.wav", "SFX_WormCharging2.wav",
                                           "Worm_SlidingIn.wav", "WormBoss_SpitLower.wav",
                                           "SFX_WormMovingBackground.wav", "SFX_IceBreakable.wav", "Stun.wav"});
        if (options.mbCamera) mWorld.AttachRecorder(mWorld.MakeObject("CameraAI"));
        mpBar = &mWorld.MakeObject("BossUI");
        mWorld.AttachRecorder(*mpBar);

        mpWorm = &mWorld.MakeObject("WormBody", nullptr, 0.0f, 0.0f);
        // A negative y scale: charge and peek make it positive.
        mpWorm->GetTransform().SetScale(100.0f, -100.0f, 1.0f);
        mWorld.AttachBox(*mpWorm, true);
        mpWormSprite = &QuorvaneTest::AttachSheets(mWorld, *mpWorm,
                                                   {{"Idle", 4, true},
                                                    {"PreCharge", 4},
                                                    {"Charging", 4, true},
                                                    {"SpitEnd", 4},
                                                    {"Spit", 30},
                                                    {"Stunned", 4, true}});
        mpWormSound = &mWorld.Attach<AudioSource>(*mpWorm);
        if (options.mbHitBox)
            mpHitBox = &mWorld.AttachBehaviour<Quorvane::WormHitBox>(*mpWorm);
        else
            mWorld.AttachRecorder(*mpWorm);
        mpBurst = &mWorld.MakeObject("Burst", mpWorm);
        mpBurstParticles = &mWorld.Attach<ParticleEmitter>(*mpBurst);
        mpBurstParticles->SetActive(false);
        mpBurstSound = &mWorld.Attach<AudioSource>(*mpBurst);
        mpBurstSound->SetActive(false);

        mpShadow = &mWorld.MakeObject("WormShadow", nullptr, 0.0f, 0.0f);
        mpShadow->GetTransform().SetScale(10.0f, 10.0f, 1.0f);
        mpShadowSprite = &QuorvaneTest::AttachSheets(mWorld, *mpShadow, {{"Perm", 4, true}});
        mWorld.Attach<AudioSource>(*mpShadow);

        mpIcon = &mWorld.MakeObject("StunIconUnique");
        std::vector<SheetSpec> iconSheets;
        for (int i = 0; i < options.mnIconSheets; ++i) iconSheets.push_back({i == 0 ? "Hidden" : "Spin", 4, true});
        mpIconSprite = &QuorvaneTest::AttachSheets(mWorld, *mpIcon, iconSheets);
        mWorld.Attach<AudioSource>(*mpIcon);

        if (options.mbCaptive) {
            mpFisherman = &mWorld.MakeObject("Fisherman");
            mpFishermanSprite = &QuorvaneTest::AttachSheets(mWorld, *mpFisherman, {{"Caught", 4, true}, {"Freed", 4}});
            mpEncasement = &mWorld.MakeObject("FishEncasement");
            mpEncasementSprite =
                &QuorvaneTest::AttachSheets(mWorld, *mpEncasement, {{"Whole", 4, true}, {"Broken", 4}});
            GameObject& shards = mWorld.MakeObject("Shards", mpEncasement);
            mpShards = &mWorld.Attach<ParticleEmitter>(shards);
            mpShards->SetActive(false);
        }
        mpPortal = &mWorld.MakeObject("EndWormPortal");
        mpPortal->SetActive(false);

        mpController = &mWorld.MakeObject("WormController", nullptr, 0.0f, 0.0f);
        mpMusic = &mWorld.Attach<AudioSource>(*mpController);
        mpMusic->SetPlayOnStart(false);
        mpMusic->SetFileName("Music.wav");
        mpShowdown = &mWorld.AttachBehaviour<WormFinalShowdown>(*mpController);
        // The zone of stage 0 under the controller, 200 units wide at the origin.
        GameObject& zone = mWorld.MakeObject("StartZone", mpController, 0.0f, 0.0f);
        zone.GetTransform().SetScale(200.0f, 200.0f, 1.0f);
        mWorld.AttachBox(zone, true);
        mWorld.AttachBehaviour<Quorvane::StageRelay>(zone).mnStageCall = 0;

        mpHero = &mWorld.MakeHero(-450.0f, 3000.0f);
    }

    // Wakes the scene with these times and loads the music.
    void Start() {
        mWorld.StartScene();
        mpMusic->ChangeAudio("Music.wav");
        mWorld.Frame();
    }
    // The hero walks into the zone of stage 0.
    void EnterStartZone() {
        GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
        mWorld.Frame(3);
        GameTestWorld::Place(*mpHero, -450.0f, 3000.0f);
    }
    void Stage(int stage) {
        mWorld.Behaviours().SendMessage(mpController, "Stage", true, static_cast<const char*>("Player"), stage);
    }
    void Stun(float seconds) { mWorld.Behaviours().SendMessage(mpController, "TakeStun", seconds); }
    void Died() { mWorld.Behaviours().SendMessage(mpController, "WormDied"); }
    // Frames until the machine stands in that state and phase; the frames run, -1
    // when it never does.
    int RunUntil(int32_t state, int32_t phase, int limit = 2000) {
        return mWorld.FramesUntil(
            [&] { return mpShowdown->GetCurrentState() == state && mpShowdown->GetPhase() == phase; }, limit);
    }
    // Started, then stage 1 or 4 (shadow) or 2 or 3 (spit) queued and taken.
    void StartStage(int stage) {
        EnterStartZone();
        Stage(stage);
        mWorld.FramesUntil([&] { return mpShowdown->GetCurrentState() != WormFinalShowdown::eState_Choose; }, 5);
    }

    float X(const GameObject& object) const { return object.GetTransform().GetGlobalPosition()[0]; }
    float Y(const GameObject& object) const { return object.GetTransform().GetGlobalPosition()[1]; }
    float ScaleX(const GameObject& object) const { return object.GetTransform().GetGlobalScale()[0]; }
    float ScaleY(const GameObject& object) const { return object.GetTransform().GetGlobalScale()[1]; }
    float ColliderScaleX() const { return mpWorm->GetComponent<Collider>()->GetScale()[0]; }
    bool Animation(const SpriteRenderer& sprite, const char* name) const {
        return sprite.GetCurrentAnimation() == OString(name);
    }
    std::vector<std::string> Log(const char* name) {
        return GameTestWorld::MessageLogFor(*mWorld.CurrentScene().FindGameObject(OString(name)));
    }
    int CountLines(const std::vector<std::string>& lines, const std::string& line) const {
        int n = 0;
        for (const std::string& each : lines) n += each == line ? 1 : 0;
        return n;
    }
    // The live spit objects of the scene.
    std::vector<GameObject*> Spits() {
        std::vector<GameObject*> spits;
        for (GameObject& object : mWorld.CurrentScene().GetAllObjects())
            if (std::string(object.GetNamePtr()) == "WormSpit" && !(object.GetFlags() & Quorvane::eObjFlag_Remove))
                spits.push_back(&object);
        return spits;
    }
    // Every number the fight writes into the worm, the shadow and their fades is finite.
    bool AllFinite() const {
        const GameObject* objects[] = {mpWorm, mpShadow};
        for (const GameObject* object : objects)
            for (int i = 0; i < 3; ++i)
                if (!std::isfinite(object->GetTransform().GetGlobalPosition()[i])) return false;
        for (const SpriteRenderer* sprite : {mpWormSprite, mpEncasementSprite})
            if (sprite)
                for (const char* name : {"fRatio", "RadialFadeBloom"})
                    if (!std::isfinite(QuorvaneTest::OverrideFloat(*sprite, name))) return false;
        return true;
    }

    GameTestWorld mWorld;
    GameObject* mpBar = nullptr;
    GameObject* mpWorm = nullptr;
    SpriteRenderer* mpWormSprite = nullptr;
    AudioSource* mpWormSound = nullptr;
    GameObject* mpBurst = nullptr;
    ParticleEmitter* mpBurstParticles = nullptr;
    AudioSource* mpBurstSound = nullptr;
    GameObject* mpShadow = nullptr;
    SpriteRenderer* mpShadowSprite = nullptr;
    GameObject* mpIcon = nullptr;
    SpriteRenderer* mpIconSprite = nullptr;
    GameObject* mpFisherman = nullptr;
    SpriteRenderer* mpFishermanSprite = nullptr;
    GameObject* mpEncasement = nullptr;
    SpriteRenderer* mpEncasementSprite = nullptr;
    ParticleEmitter* mpShards = nullptr;
    GameObject* mpPortal = nullptr;
    GameObject* mpController = nullptr;
    AudioSource* mpMusic = nullptr;
    WormFinalShowdown* mpShowdown = nullptr;
    Quorvane::WormHitBox* mpHitBox = nullptr;
    GameObject* mpHero = nullptr;
};

// Short designer times so that whole patterns run in a few hundred frames.
void ShortTimes(WormFinalShowdown& showdown) {
    showdown.mfShadowMoveTime = 0.25f;
    showdown.mfPeekMoveTime = 0.25f;
    showdown.mfChargeMoveTime = 0.25f;
    showdown.mfSpitMoveTime = 0.25f;
    showdown.mfChargeWaitDuration = 0.25f;
    showdown.mfSpitWaitDuration = 0.25f;
    showdown.mfDeathDuration = 0.5f;
    showdown.mfFishermanDelay = 0.5f;
}

} // namespace

TEST(WormFinalShowdown, StageZeroStartsTheFightAndLaterStagesQueueTheirPattern) {
    Arena arena;
    ShortTimes(*arena.mpShowdown);
    arena.Start();
    W& fight = *arena.mpShowdown;
    EXPECT_FALSE(arena.mpIcon->IsActive());

    // Before the start only stage 0 counts.
    arena.Stage(2);
    EXPECT_FALSE(fight.HasStarted());
    EXPECT_EQ(fight.GetQueuedState(), W::eState_None);
    arena.EnterStartZone();
    ASSERT_TRUE(fight.HasStarted());
    EXPECT_EQ(arena.Log("CameraAI"),
              (std::vector<std::string>{"SetZoom(2.3, 2)", "SetNewTarget((-198.16, -3242.04, 0, 0))"}));
    EXPECT_TRUE(arena.mpMusic->IsPlaying() || arena.mpMusic->IsReady());
    // The music rises to half volume over one second and stays there.
    arena.mWorld.Frame(30);
    EXPECT_GT(arena.mpMusic->GetVolume(), 0.2f);
    EXPECT_LT(arena.mpMusic->GetVolume(), 0.5f);
    arena.mWorld.Frame(40);
    EXPECT_FLOAT_EQ(arena.mpMusic->GetVolume(), 0.5f);
    EXPECT_EQ(fight.GetCurrentState(), W::eState_Choose);

    // The queue table: the state each stage queues; a later stage replaces an earlier
    // one, and the bar fades in only when the queue was empty.
    struct Row {
        int stage;
        int32_t queuedState;
        int32_t queuedStage;
        int fadeIns; // "FadeHealth(true)" lines so far
    };
    const Row rows[] = {{1, W::eState_Shadow, 1, 1}, {2, W::eState_Spit, 2, 1}, {3, W::eState_Spit, 3, 1},
                        {4, W::eState_Shadow, 4, 1}, {5, W::eState_Shadow, 4, 1}, {0, W::eState_Shadow, 4, 1}};
    for (const Row& r : rows) {
        arena.Stage(r.stage);
        EXPECT_EQ(fight.GetQueuedState(), r.queuedState) << r.stage;
        EXPECT_EQ(fight.GetQueuedStage(), r.queuedStage) << r.stage;
        EXPECT_EQ(arena.CountLines(arena.Log("BossUI"), "FadeHealth(true)"), r.fadeIns) << r.stage;
    }
    // The choose state takes the queue: stage 4's shadow sweep begins.
    arena.mWorld.FramesUntil([&] { return fight.GetCurrentState() != W::eState_Choose; }, 3);
    EXPECT_EQ(fight.GetCurrentState(), W::eState_Shadow);
    EXPECT_EQ(fight.GetCurrentStage(), 4);
    EXPECT_EQ(fight.GetQueuedState(), W::eState_None);
    EXPECT_EQ(fight.GetQueuedStage(), -1);
    // A copy carries the machine and its state objects.
    std::unique_ptr<Quorvane::Behaviour> copy(fight.Duplicate());
    const W& twin = static_cast<const W&>(*copy);
    EXPECT_EQ(twin.GetCurrentState(), W::eState_Shadow);
    EXPECT_EQ(twin.GetCurrentStage(), 4);
    EXPECT_EQ(twin.GetShadow().mStart.x, -3900.0f);
    EXPECT_EQ(twin.GetCharge().mEnd.x, -3900.0f);
    EXPECT_EQ(twin.GetShadow().mpTarget, arena.mpShadow);
    EXPECT_EQ(twin.GetOwner(), nullptr);
    EXPECT_NE(twin.GetID(), fight.GetID());
    EXPECT_EQ(twin.mfShadowMoveTime, 0.25f);

    // The stage already running is ignored; another one queues again.
    arena.Stage(4);
    EXPECT_EQ(fight.GetQueuedState(), W::eState_None);
    arena.Stage(2);
    EXPECT_EQ(fight.GetQueuedState(), W::eState_Spit);
    EXPECT_EQ(arena.CountLines(arena.Log("BossUI"), "FadeHealth(true)"), 2);
}

TEST(WormFinalShowdown, WithoutTheCameraStageZeroPlaysTheMusicButDoesNotStart) {
    Arena arena({.mbCamera = false});
    arena.Start();
    arena.EnterStartZone();
    EXPECT_FALSE(arena.mpShowdown->HasStarted());
    EXPECT_TRUE(arena.mpMusic->IsPlaying() || arena.mpMusic->IsReady());
    arena.Stage(1);
    arena.mWorld.Frame(20);
    EXPECT_EQ(arena.mpShowdown->GetCurrentState(), W::eState_Choose);
    EXPECT_EQ(arena.mpShowdown->GetQueuedState(), W::eState_None);
}

TEST(WormFinalShowdown, ShadowStagesSweepPeekAndChargeWithTheirFacingAndColliders) {
    // Per stage: the shadow's sweep, the peek and the charge, each start -> end, and
    // whether they travel +x.
    struct Row {
        int stage;
        float y;
        float shadowFrom, shadowTo, peekFrom, peekTo, chargeFrom, chargeTo;
    };
    const Row rows[] = {{1, -3750.0f, 3000.0f, -3000.0f, -3000.0f, -2175.0f, -2175.0f, 3000.0f},
                        {4, -2320.0f, -3900.0f, 3150.0f, 3150.0f, 1780.0f, 1780.0f, -3900.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        Arena arena;
        ShortTimes(*arena.mpShowdown);
        arena.Start();
        const float shadowWay = r.shadowTo > r.shadowFrom ? 1.0f : -1.0f;
        const float wormWay = r.chargeTo > r.chargeFrom ? 1.0f : -1.0f;
        arena.StartStage(r.stage);
        W& fight = *arena.mpShowdown;

        // Shadow: shown at its start, turned its way, sweeping past the end.
        ASSERT_EQ(fight.GetCurrentState(), W::eState_Shadow);
        EXPECT_EQ(arena.X(*arena.mpShadow), r.shadowFrom);
        EXPECT_EQ(arena.Y(*arena.mpShadow), r.y);
        EXPECT_EQ(arena.ScaleX(*arena.mpShadow) * shadowWay, 10.0f);
        EXPECT_TRUE(arena.mpShadowSprite->IsActive());
        EXPECT_TRUE(arena.Animation(*arena.mpShadowSprite, "Perm"));
        ASSERT_GT(arena.RunUntil(W::eState_Shadow, W::ePhase_Leaving), 0);
        EXPECT_GE((arena.X(*arena.mpShadow) - r.shadowFrom) * shadowWay, (r.shadowTo - r.shadowFrom) * shadowWay);

        // Peek: the shadow is put back and hidden; the worm turned its way, narrow,
        // y scale made positive, placed from its first update.
        ASSERT_GT(arena.RunUntil(W::eState_Peek, W::ePhase_Running), 0);
        EXPECT_EQ(arena.X(*arena.mpShadow), r.shadowFrom);
        EXPECT_FALSE(arena.mpShadowSprite->IsActive());
        EXPECT_EQ(arena.ScaleX(*arena.mpWorm) * wormWay, 100.0f);
        EXPECT_EQ(arena.ScaleY(*arena.mpWorm), 100.0f);
        EXPECT_FLOAT_EQ(arena.ColliderScaleX(), 0.45f);
        arena.mWorld.Frame(2);
        EXPECT_EQ(arena.Y(*arena.mpWorm), r.y);
        EXPECT_GE((arena.X(*arena.mpWorm) - r.peekFrom) * wormWay, 0.0f);
        EXPECT_LT((arena.X(*arena.mpWorm) - r.peekFrom) * wormWay, (r.peekTo - r.peekFrom) * wormWay);

        // Charge: from the peek's end, narrow during the build-up, wide while charging.
        ASSERT_GT(arena.RunUntil(W::eState_Charge, W::ePhase_Entering), 0);
        EXPECT_EQ(arena.X(*arena.mpWorm), r.chargeFrom);
        EXPECT_EQ(r.peekTo, r.chargeFrom);
        EXPECT_FLOAT_EQ(arena.ColliderScaleX(), 0.45f);
        EXPECT_TRUE(arena.Animation(*arena.mpWormSprite, "PreCharge"));
        ASSERT_GT(arena.RunUntil(W::eState_Charge, W::ePhase_Running), 0);
        EXPECT_FLOAT_EQ(arena.ColliderScaleX(), 0.9f);
        EXPECT_TRUE(arena.Animation(*arena.mpWormSprite, "Charging"));
        EXPECT_EQ(arena.ScaleX(*arena.mpWorm) * wormWay, 100.0f);

        // The wait: at the end, narrow again, idle.
        ASSERT_GT(arena.RunUntil(W::eState_Wait, W::ePhase_Entering), 0);
        EXPECT_EQ(arena.X(*arena.mpWorm), r.chargeTo);
        EXPECT_EQ(arena.Y(*arena.mpWorm), r.y);
        EXPECT_FLOAT_EQ(arena.ColliderScaleX(), 0.45f);
        EXPECT_TRUE(arena.Animation(*arena.mpWormSprite, "Idle"));
        EXPECT_EQ(fight.GetPreviousState(), W::eState_Charge);

        // With nothing queued the same sweep comes again after the charge wait plus
        // one second (0.25 s + 1 s: about 81 frames of 1/64 s).
        const int frames = arena.mWorld.FramesUntil([&] { return fight.GetCurrentState() == W::eState_Shadow; });
        EXPECT_NEAR(frames, 81, 3);
        EXPECT_EQ(arena.X(*arena.mpShadow), r.shadowFrom);
        EXPECT_EQ(fight.GetCurrentStage(), r.stage);
    }
}

TEST(WormFinalShowdown, SpitStagesRiseUprightFacingTheirSideAndSpitEachCycle) {
    struct Row {
        int stage;
        float x;
        bool facesPositiveY;
    };
    const Row rows[] = {{2, -1250.0f, true}, {3, 1080.0f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        Arena arena;
        ShortTimes(*arena.mpShowdown);
        arena.Start();
        arena.StartStage(r.stage);
        W& fight = *arena.mpShowdown;
        ASSERT_EQ(fight.GetCurrentState(), W::eState_Spit);
        // Upright (a quarter turn about z), x scale positive, y scale by the side.
        EXPECT_NEAR(arena.mpWorm->GetTransform().GetRotation().ToEuler()[2], 90.0f, 1e-3f);
        EXPECT_EQ(arena.ScaleX(*arena.mpWorm), 100.0f);
        EXPECT_EQ(arena.ScaleY(*arena.mpWorm), r.facesPositiveY ? 100.0f : -100.0f);
        EXPECT_FLOAT_EQ(arena.ColliderScaleX(), 0.9f);
        arena.mWorld.Frame(2);
        EXPECT_EQ(arena.X(*arena.mpWorm), r.x);
        EXPECT_GT(arena.Y(*arena.mpWorm), -5150.0f);
        EXPECT_LT(arena.Y(*arena.mpWorm), -4385.0f);
        // Risen after the move time, spitting.
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);
        EXPECT_EQ(arena.Y(*arena.mpWorm), -4385.0f);
        EXPECT_TRUE(arena.Animation(*arena.mpWormSprite, "Spit"));
        // No prefab in this arena: nothing is launched, yet the cycle goes on: the
        // wait after the spit, then spitting again from the top.
        ASSERT_GT(arena.RunUntil(W::eState_Wait, W::ePhase_Running), 0);
        EXPECT_EQ(fight.GetPreviousState(), W::eState_Spit);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);
        EXPECT_EQ(arena.Y(*arena.mpWorm), -4385.0f);
        EXPECT_FALSE(fight.GetSpit().mbSpitDone);

        // A queued stage: after this spit's wait the worm sinks 200 below its start,
        // then the queued pattern begins and the worm's turn is undone.
        arena.Stage(1);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Leaving), 0);
        EXPECT_EQ(fight.GetSpit().mStart.y, -5350.0f);
        ASSERT_GT(arena.mWorld.FramesUntil([&] { return fight.GetCurrentState() == W::eState_Shadow; }), 0);
        EXPECT_EQ(fight.GetCurrentStage(), 1);
        EXPECT_NEAR(arena.mpWorm->GetTransform().GetRotation().ToEuler()[2], 0.0f, 1e-3f);
        EXPECT_TRUE(arena.Animation(*arena.mpWormSprite, "Idle"));
    }
}

TEST(WormFinalShowdown, SpitIsLaunchedOncePerCycleWithTheFormulaUnderThePhysicsGravity) {
    Arena arena;
    ShortTimes(*arena.mpShowdown);
    // The spit prefab as the arena's data has it: a body with its own gravity scale,
    // a trigger circle, a sprite, the projectile and its impact effect.
    {
        GameObject& model = arena.mWorld.MakeObject("WormSpit");
        model.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
        Quorvane::RigidBody& body = arena.mWorld.Attach<Quorvane::RigidBody>(model);
        body.SetMass(1.0f);
        body.SetGravityScale(0.5f);
        // Undamped, so that each step's change is gravity's alone.
        body.SetLinearDamping(Math::Vector2(0.0f, 0.0f), true);
        Quorvane::Circle& circle = arena.mWorld.Attach<Quorvane::Circle>(model);
        circle.SetTrigger(true);
        circle.SetRadius(20.0f);
        arena.mWorld.AttachSprite(model);
        arena.mWorld.AttachBehaviour<Quorvane::WormSpitProjectile>(model);
        arena.mWorld.MakeObject("SpitImpactVfx", &model).SetActive(false);
        ASSERT_TRUE(QuorvaneTest::WritePrefab(model, (arena.mWorld.Dir().Path() / "Resource/WormSpit.qobj").string()));
        for (Quorvane::Transform* child : model.GetTransform().GetAllChild()) child->GetOwner()->Destroy();
        model.Destroy();
    }
    arena.Start();
    arena.mWorld.Frame();
    ASSERT_TRUE(arena.Spits().empty());
    Quorvane::PhysicsSystem& physics = arena.mWorld.System<Quorvane::PhysicsSystem>();
    physics.SetGravity(600.0f);
    arena.StartStage(2);
    W& fight = *arena.mpShowdown;

    // Frame 26 of "Spit" lasts several steps: one spit.
    ASSERT_GT(arena.mWorld.FramesUntil([&] { return !arena.Spits().empty(); }), 0);
    ASSERT_EQ(arena.Spits().size(), 1u);
    GameObject& spit = *arena.Spits()[0];
    Quorvane::RigidBody& body = *spit.GetComponent<Quorvane::RigidBody>();
    EXPECT_TRUE(body.IsActive());
    EXPECT_TRUE(fight.GetSpit().mbSpitDone);
    // At the upright worm's mouth: half its x scale above its position.
    EXPECT_EQ(arena.X(spit), -1250.0f);
    EXPECT_EQ(arena.Y(spit), -4385.0f + 50.0f);
    // vx = (hero x - worm x) / 2 s; vy = 1000 + g s (1 s)^2 / 2.
    const float vx = (-450.0f - -1250.0f) / 2.0f;
    const float vy = 1000.0f + 0.5f * 600.0f * 0.5f * 1.0f * 1.0f;
    EXPECT_FLOAT_EQ(body.GetLinearVelocity()[0], vx);
    EXPECT_FLOAT_EQ(body.GetLinearVelocity()[1], vy);
    // Then the real physics flies it: each 20 ms step takes g s dt off vy.
    const float before = body.GetLinearVelocity()[1];
    const float x0 = arena.X(spit);
    ASSERT_GT(arena.mWorld.FramesUntil([&] { return body.GetLinearVelocity()[1] != before; }, 5), 0);
    EXPECT_NEAR(before - body.GetLinearVelocity()[1], 600.0f * 0.5f * 0.02f, 1e-2f);
    EXPECT_FLOAT_EQ(body.GetLinearVelocity()[0], vx);
    EXPECT_NEAR(arena.X(spit) - x0, vx * 0.02f, 1e-2f);
    arena.mWorld.Frame(10);
    EXPECT_EQ(arena.Spits().size(), 1u);

    // The next cycle spits again, once.
    ASSERT_GT(arena.RunUntil(W::eState_Wait, W::ePhase_Running), 0);
    ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);
    ASSERT_GT(arena.mWorld.FramesUntil([&] { return fight.GetSpit().mbSpitDone; }), 0);
    arena.mWorld.Frame(10);
    EXPECT_EQ(arena.Spits().size(), 2u);
}

TEST(WormFinalShowdown, StunsInEveryStateEndInAPatternThatGoesOn) {
    // Where the stun lands (stage and the state and phase reached first), whether it
    // is taken, and the state and phase the machine stands in right after it ran out.
    // A second cycle first runs one spit and its wait; then frames run on for a while
    // once the state and phase are reached.
    struct Row {
        const char* name;
        int stage;
        bool secondCycle;
        int settle;
        int32_t state, phase;
        bool taken;
        int32_t afterState, afterPhase;
    };
    const Row rows[] = {
        {"choose, no stage yet", -1, false, 0, W::eState_Choose, W::ePhase_Entering, true, W::eState_Choose,
         W::ePhase_Entering},
        {"shadow sweep", 1, false, 2, W::eState_Shadow, W::ePhase_Running, true, W::eState_Shadow, W::ePhase_Entering},
        {"peek", 4, false, 2, W::eState_Peek, W::ePhase_Running, true, W::eState_Shadow, W::ePhase_Entering},
        {"charge", 1, false, 0, W::eState_Charge, W::ePhase_Running, false, W::eState_Charge, W::ePhase_Running},
        {"wait after a charge", 4, false, 0, W::eState_Wait, W::ePhase_Entering, true, W::eState_Shadow,
         W::ePhase_Entering},
        {"spit rising", 2, false, 4, W::eState_Spit, W::ePhase_Entering, true, W::eState_Spit, W::ePhase_Leaving},
        {"spitting", 3, false, 0, W::eState_Spit, W::ePhase_Running, true, W::eState_Spit, W::ePhase_Leaving},
        {"wait after a spit", 2, false, 0, W::eState_Wait, W::ePhase_Running, true, W::eState_Spit, W::ePhase_Leaving},
        {"spitting again", 3, true, 0, W::eState_Spit, W::ePhase_Running, true, W::eState_Spit, W::ePhase_Leaving},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Arena arena;
        ShortTimes(*arena.mpShowdown);
        arena.Start();
        W& fight = *arena.mpShowdown;
        if (r.stage > 0)
            arena.StartStage(r.stage);
        else
            arena.EnterStartZone();
        if (r.secondCycle) {
            ASSERT_GT(arena.RunUntil(W::eState_Wait, W::ePhase_Running), 0);
        }
        ASSERT_GE(arena.RunUntil(r.state, r.phase), 0);
        arena.mWorld.Frame(r.settle);
        ASSERT_EQ(fight.GetPhase(), r.phase);
        const float wormY = arena.Y(*arena.mpWorm);
        arena.Stun(0.25f);
        if (!r.taken) {
            EXPECT_EQ(fight.GetPhase(), r.phase);
            EXPECT_TRUE(arena.Log("WormBody").empty());
            EXPECT_FALSE(arena.mpIcon->IsActive());
            continue;
        }
        EXPECT_EQ(fight.GetPhase(), W::ePhase_Stunned);
        EXPECT_EQ(arena.Log("WormBody"), (std::vector<std::string>{"ToggleHostility(false)"}));
        EXPECT_TRUE(arena.mpIcon->IsActive());
        EXPECT_TRUE(arena.mpIconSprite->IsActive());
        EXPECT_EQ(arena.mpIconSprite->GetCurrentSheet(), 1);
        EXPECT_TRUE(arena.Animation(*arena.mpWormSprite, "Stunned"));
        // Nothing moves while stunned; a second stun starts the time again.
        arena.mWorld.Frame(10);
        EXPECT_EQ(arena.Y(*arena.mpWorm), wormY);
        arena.Stun(0.25f);
        const int frames = arena.mWorld.FramesUntil([&] { return fight.GetPhase() != W::ePhase_Stunned; });
        EXPECT_NEAR(frames, 17, 1);
        EXPECT_EQ(arena.Log("WormBody").back(), "ToggleHostility(true)");
        EXPECT_FALSE(arena.mpIconSprite->IsActive());
        EXPECT_EQ(fight.GetCurrentState(), r.afterState);
        EXPECT_EQ(fight.GetPhase(), r.afterPhase);
        EXPECT_NE(fight.GetCurrentState(), W::eState_None);

        if (r.afterState == W::eState_Shadow) {
            // Restarted at the sweep from the stage's own start, then on to the charge.
            EXPECT_EQ(fight.GetCurrentStage(), r.stage);
            EXPECT_EQ(arena.X(*arena.mpShadow), fight.GetShadow().mStart.x);
            EXPECT_GT(arena.RunUntil(W::eState_Charge, W::ePhase_Running), 0);
        } else if (r.afterState == W::eState_Spit) {
            // The worm sinks from where it stood, by at most two steps' worth in
            // two frames (765 units in 0.25 s), not in one jump to the bottom...
            arena.mWorld.Frame(2);
            EXPECT_LE(arena.Y(*arena.mpWorm), wormY);
            EXPECT_NEAR(arena.Y(*arena.mpWorm), wormY, 2.0f * 765.0f * 0.02f / 0.25f + 1.0f);
            // ...then, with nothing queued, its own stage rises and spits again.
            ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Entering), 0);
            EXPECT_EQ(fight.GetCurrentStage(), r.stage);
            EXPECT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);
            EXPECT_EQ(arena.Y(*arena.mpWorm), -4385.0f);
        } else {
            // No stage yet: waiting for one, and the next one is taken as usual.
            arena.Stage(3);
            EXPECT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);
        }
    }
}

TEST(WormFinalShowdown, StunIconSheetOneOnlyWhenTheIconHasIt) {
    for (int sheets : {0, 1, 2}) {
        SCOPED_TRACE(sheets);
        Arena arena({.mnIconSheets = sheets});
        arena.Start();
        arena.StartStage(2);
        arena.Stun(1.0f);
        EXPECT_TRUE(arena.mpIcon->IsActive());
        EXPECT_EQ(arena.mpIconSprite->GetCurrentSheet(), sheets > 1 ? 1 : 0);
        EXPECT_EQ(arena.mpIconSprite->IsPlaying(), sheets > 0);
    }
}

TEST(WormFinalShowdown, DeathFadesTheWormOpensThePortalAndFreesTheCaptive) {
    for (bool captive : {true, false}) {
        SCOPED_TRACE(captive);
        Arena arena({.mbCaptive = captive});
        ShortTimes(*arena.mpShowdown);
        arena.mpShowdown->mfBloomScale = 2.0f;
        arena.Start();
        W& fight = *arena.mpShowdown;
        arena.StartStage(3);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);
        arena.mWorld.Frame(70);  // the music at full volume
        const unsigned int frozenOn = arena.mpWormSprite->GetCurrentIndex();

        arena.Died();
        EXPECT_EQ(fight.GetCurrentState(), W::eState_Death);
        EXPECT_EQ(arena.Log("BossUI").back(), "FadeHealth(false)");
        EXPECT_FALSE(arena.mpWorm->GetComponent<Collider>()->IsActive());
        EXPECT_FALSE(arena.mpWormSprite->IsPlaying());
        EXPECT_EQ(QuorvaneTest::OverrideFloat(*arena.mpWormSprite, "fRatio"), 0.0f);
        // Neither stuns nor the pattern touch the dying worm.
        arena.Stun(1.0f);
        EXPECT_NE(fight.GetPhase(), W::ePhase_Stunned);

        // Half-way: the fade, the bloom and the music follow the death timer.
        arena.mWorld.Frame(16);
        const float ratio = QuorvaneTest::OverrideFloat(*arena.mpWormSprite, "fRatio");
        EXPECT_GT(ratio, 0.3f);
        EXPECT_LT(ratio, 0.7f);
        EXPECT_FLOAT_EQ(QuorvaneTest::OverrideFloat(*arena.mpWormSprite, "RadialFadeBloom"), ratio * 2.0f + 1.0f);
        EXPECT_EQ(arena.mpWormSprite->GetCurrentIndex(), frozenOn);
        EXPECT_FALSE(arena.mpPortal->IsActive());

        // Done: the worm bursts and the portal opens.
        ASSERT_GT(arena.mWorld.FramesUntil([&] { return fight.IsFinished(); }, 100), 0);
        EXPECT_TRUE(arena.mpPortal->IsActive());
        EXPECT_FALSE(arena.mpWormSprite->IsActive());
        EXPECT_FALSE(arena.mpWorm->GetComponent<Quorvane::Convex>()->IsActive());
        EXPECT_TRUE(arena.mpBurstParticles->IsActive());
        EXPECT_TRUE(arena.mpBurstSound->IsActive());
        EXPECT_NE(arena.mpBurstSound->GetFileName().find("SFX_IceBreakable.wav"), std::string::npos);
        EXPECT_FALSE(arena.mpMusic->IsPlaying());
        if (!captive) {
            arena.mWorld.Frame(100);
            EXPECT_TRUE(fight.IsFinished());
            continue;
        }
        // The encasement fades over the captive's delay, then breaks and frees him.
        arena.mWorld.Frame(16);
        const float release = QuorvaneTest::OverrideFloat(*arena.mpEncasementSprite, "fRatio");
        EXPECT_GT(release, 0.3f);
        EXPECT_LT(release, 0.7f);
        EXPECT_FALSE(arena.mpShards->IsActive());
        ASSERT_GT(arena.mWorld.FramesUntil([&] { return arena.mpShards->IsActive(); }, 100), 0);
        EXPECT_TRUE(arena.Animation(*arena.mpEncasementSprite, "Broken"));
        EXPECT_TRUE(arena.Animation(*arena.mpFishermanSprite, "Freed"));
        EXPECT_EQ(QuorvaneTest::OverrideFloat(*arena.mpEncasementSprite, "fRatio"), 0.0f);
        EXPECT_EQ(QuorvaneTest::OverrideFloat(*arena.mpEncasementSprite, "RadialFadeBloom"), 1.0f);
        // Once only: the release does not run again.
        arena.mWorld.Frame(60);
        EXPECT_EQ(QuorvaneTest::OverrideFloat(*arena.mpEncasementSprite, "fRatio"), 0.0f);
        EXPECT_FALSE(fight.HasStarted());
    }
}

TEST(WormFinalShowdown, DesignerTimesOfZeroOrLessAreDoneAtOnce) {
    for (float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        Arena arena;
        W& fight = *arena.mpShowdown;
        fight.mfShadowMoveTime = fight.mfPeekMoveTime = fight.mfChargeMoveTime = fight.mfSpitMoveTime = time;
        fight.mfChargeWaitDuration = fight.mfSpitWaitDuration = time;
        fight.mfDeathDuration = fight.mfFishermanDelay = time;
        arena.Start();
        arena.StartStage(4);
        // Each move lands on its end in its first running step.
        ASSERT_GT(arena.RunUntil(W::eState_Shadow, W::ePhase_Running), 0);
        arena.mWorld.FramesUntil([&] { return fight.GetPhase() != W::ePhase_Running; }, 3);
        EXPECT_EQ(arena.X(*arena.mpShadow), 3150.0f);
        ASSERT_GT(arena.RunUntil(W::eState_Peek, W::ePhase_Leaving, 10), 0);
        EXPECT_EQ(arena.X(*arena.mpWorm), 1780.0f);
        ASSERT_GT(arena.RunUntil(W::eState_Charge, W::ePhase_Running), 0);
        arena.mWorld.FramesUntil([&] { return fight.GetCurrentState() != W::eState_Charge; }, 3);
        EXPECT_EQ(arena.X(*arena.mpWorm), -3900.0f);
        EXPECT_TRUE(arena.AllFinite());

        // The spit rises in one step and, stunned, sinks in one step.
        arena.Stage(2);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Entering), 0);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running, 3), 0);
        EXPECT_EQ(arena.Y(*arena.mpWorm), -4385.0f);
        arena.Stun(0.0f);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Leaving, 3), 0);
        ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Entering, 3), 0);
        EXPECT_TRUE(arena.AllFinite());

        // Death and release each over in one step, with finite fades.
        arena.Died();
        ASSERT_GT(arena.mWorld.FramesUntil([&] { return fight.IsFinished(); }, 10), 0);
        EXPECT_EQ(QuorvaneTest::OverrideFloat(*arena.mpWormSprite, "fRatio"), 1.0f);
        EXPECT_GE(arena.mpMusic->GetVolume(), 0.0f);
        ASSERT_GT(arena.mWorld.FramesUntil([&] { return arena.mpShards->IsActive(); }, 10), 0);
        EXPECT_TRUE(arena.AllFinite());
    }
}

TEST(WormFinalShowdown, TheHitBoxOnTheWormReachesTheRealController) {
    Arena arena({.mbHitBox = true});
    ShortTimes(*arena.mpShowdown);
    {
        Quorvane::DataSheet* sheet = arena.mWorld.System<Quorvane::DatabaseSystem>().GetAppDataSheet();
        ASSERT_TRUE(sheet && sheet->OpenSheet());
        sheet->SetElement<float>(OString("WormMaxHP"), 100.0f);
        sheet->SetElement<float>(OString("WormCurHP"), 40.0f);
        sheet->CloseSheet(true);
    }
    arena.Start();
    W& fight = *arena.mpShowdown;
    arena.StartStage(2);
    ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Running), 0);

    // A vine's stun through the box: the worm stops being hostile, then sinks.
    arena.mWorld.Behaviours().SendMessage(arena.mpWorm, "TakeStun", 0.25f);
    EXPECT_EQ(fight.GetPhase(), W::ePhase_Stunned);
    Quorvane::WormHitBox* box = arena.mpHitBox;
    EXPECT_FALSE(box->IsHostile());
    ASSERT_GT(arena.RunUntil(W::eState_Spit, W::ePhase_Leaving), 0);
    EXPECT_TRUE(box->IsHostile());

    // Hits through the box: the last one kills, once.
    arena.mWorld.Behaviours().SendMessage(arena.mpWorm, "TakeDamage", 30.0f);
    EXPECT_NE(fight.GetCurrentState(), W::eState_Death);
    arena.mWorld.Behaviours().SendMessage(arena.mpWorm, "TakeDamage", 30.0f);
    EXPECT_EQ(fight.GetCurrentState(), W::eState_Death);
    EXPECT_EQ(arena.mWorld.AppDataFloat("WormCurHP"), 0.0f);
    arena.mWorld.Frame(8);
    const float ratio = QuorvaneTest::OverrideFloat(*arena.mpWormSprite, "fRatio");
    arena.mWorld.Behaviours().SendMessage(arena.mpWorm, "TakeDamage", 30.0f);
    // A later hit does not start the death again.
    EXPECT_GE(QuorvaneTest::OverrideFloat(*arena.mpWormSprite, "fRatio"), ratio);
    ASSERT_GT(arena.mWorld.FramesUntil([&] { return fight.IsFinished(); }, 100), 0);
    EXPECT_TRUE(arena.mpPortal->IsActive());
}

TEST(WormFinalShowdownStates, EdgesOfChargePeekAndSpit) {
    GameTestWorld world;
    GameObject& worm = world.MakeObject("WormBody", nullptr, 0.0f, 0.0f);
    worm.GetTransform().SetScale(-100.0f, 100.0f, 1.0f);
    world.AttachBox(worm, true);
    GameObject& spit = world.MakeObject("WormSpit", nullptr, 0.0f, 0.0f);
    Quorvane::RigidBody& body = world.Attach<Quorvane::RigidBody>(spit);
    body.SetMass(1.0f);
    world.AttachSprite(spit);
    world.AttachBehaviour<Quorvane::WormSpitProjectile>(spit);
    world.StartScene();
    world.Frame();
    ASSERT_FALSE(body.IsActive());

    // A charge whose ends share their x keeps the facing; without a sprite it never
    // leaves its build-up.
    W::ChargeState charge;
    charge.mpTarget = &worm;
    charge.mStart = charge.mEnd = Math::Vector2(40.0f, 60.0f);
    charge.Begin();
    EXPECT_EQ(worm.GetTransform().GetGlobalScale()[0], -100.0f);
    EXPECT_EQ(worm.GetTransform().GetGlobalPosition()[0], 40.0f);
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(charge.Enter(0.02f));

    // A peek of no length still takes its whole time.
    W::PeekState peek;
    peek.mpTarget = &worm;
    peek.mStart = peek.mEnd = Math::Vector2(10.0f, 20.0f);
    peek.mfDuration = 0.125f;
    peek.Begin();
    int steps = 1;
    while (!peek.Update(0.03125f) && steps < 100) ++steps;  // steps exact in binary
    EXPECT_EQ(steps, 4);

    // Without a hero the spit is still activated but keeps its own velocity.
    body.SetLinearVel(Math::Vector4(3.0f, 4.0f, 0.0f, 0.0f));
    W::SpitState spitState;
    spitState.mpTarget = &worm;
    spitState.Launch(&spit);
    EXPECT_TRUE(body.IsActive());
    EXPECT_EQ(body.GetLinearVelocity()[0], 3.0f);
    EXPECT_EQ(body.GetLinearVelocity()[1], 4.0f);
    spitState.Launch(nullptr);
}
