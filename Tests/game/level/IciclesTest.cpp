// The cave's icicles through the engine loop. One icicle: hanging it ignores every
// contact; falling or crashable it breaks on a solid or on the worm's triggers and
// only hurts other triggers, with one-float "TakeDamage"(50) and a crack pitched by
// a fixed engine; it goes on the first frame its delay falls below 0; a crashable
// broken one breaks again. The pack: children split odd/even, each "ExecuteMechanic"
// slides the next pack by distance / duration per step until its counter reaches the
// duration (a duration of 0 or less: the whole distance in one step), then its
// icicles are crashable. The zone: "Fall" to every child of its parent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameRandom.h"
#include "game/level/IciclePackManager.h"
#include "game/level/IcicleZone.h"
#include "game/level/Icicles.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::GameObject;
using Quorvane::GameRandom;
using Quorvane::IciclePackManager;
using Quorvane::Icicles;
using Quorvane::IcicleZone;
using Quorvane::RigidBody;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using Lines = std::vector<std::string>;

namespace {

constexpr uint32_t kSeed = 4242u;
// Every call gives the same seed, so an engine made in a test can repeat the draws of an engine
// made in the game code.
uint32_t FixedSeed() { return kSeed; }

// Every fresh engine starts from kSeed while it lives.
struct FixedEngines {
    // Installs the source on construction and puts the old one back on destruction, so it is
    // restored even when a failed assertion leaves the test early.
    FixedEngines() : mpPrevious(GameRandom::SetSeedSource(&FixedSeed)) {}
    ~FixedEngines() { GameRandom::SetSeedSource(mpPrevious); }
    GameRandom::SeedSource mpPrevious;
};

// An icicle 20 x 60 units: sprite, trigger polygon collider, body under gravity (held
// weightless by Init), two particle emitters, a sound.
GameObject& MakeIcicle(GameTestWorld& world, const char* name, GameObject* parent, float x, float y) {
    GameObject& icicle = world.MakeObject(name, parent, x, y);
    icicle.GetTransform().SetScale(20.0f, 60.0f, 1.0f);
    world.AttachSprite(icicle);
    // The collider is a trigger, so the icicle's contacts arrive through OnTriggerEnter, whether
    // the other side is solid or a trigger.
    world.AttachBox(icicle, true);
    world.Attach<RigidBody>(icicle).SetMass(2.0f);
    Quorvane::ParticleEmitter& particles = world.Attach<Quorvane::ParticleEmitter>(icicle);
    // Two emitters, so that EmittersOn can tell apart an icicle that switches all of them from one
    // that switches just the first.
    particles.GetEmitters().EmplaceBack(&particles);
    particles.GetEmitters().EmplaceBack(&particles);
    world.Attach<Quorvane::AudioSource>(icicle);
    world.AttachBehaviour<Icicles>(icicle);
    return icicle;
}

// The object's Icicles behaviour (every test icicle has one).
Icicles& IciclesOf(const GameObject& object) {
    for (Quorvane::Behaviour* behaviour : object.GetAllBehaviours())
        if (auto* icicle = dynamic_cast<Icicles*>(behaviour)) return *icicle;
    // Throws instead of returning null, so a wrongly built icicle fails its test with a clear
    // message and callers can use the reference without a check.
    throw std::logic_error("no Icicles behaviour");
}

// True when each emitter is in the asked state. If one runs and the other does not, it is false
// for both values of `on`; with no emitters it would be true for both, but every icicle here has
// two.
bool EmittersOn(const GameObject& object, bool on) {
    for (const Quorvane::Emitter& emitter : object.GetComponent<Quorvane::ParticleEmitter>()->GetEmitters())
        if (emitter.IsAlive() != on) return false;
    return true;
}

// Something an icicle may touch, 100 units square, with a recorder: solid (a static
// body) or a trigger (no body).
GameObject& MakeTarget(GameTestWorld& world, const char* name, float x, float y, bool trigger) {
    GameObject& target = world.MakeObject(name, nullptr, x, y);
    target.GetTransform().SetScale(100.0f, 100.0f, 1.0f);
    world.AttachBox(target, trigger);
    // Just the solid kind gets a body. The recorder added below keeps a log of the messages the
    // target receives, which is how the tests see the damage.
    if (!trigger) QuorvaneTest::AttachStaticBody(world, target);
    world.AttachRecorder(target);
    return target;
}

// The order matters only for failure messages, which print the state as 0, 1 or 2.
enum class eState { Hanging, Falling, Crashable };

} // namespace

// Runs each of the three states against each of the four targets, twelve cases with a world of
// their own, so no contact or broken icicle carries over from one to the next.
TEST(IciclesTest, BreakRulesByStateColliderKindAndName) {
    // mbBreaks tells what happens to an icicle that is falling or crashable; a hanging one ignores
    // the target whatever it says.
    struct Target {
        const char* mpName;
        bool mbTrigger;
        bool mbBreaks;
    };
    // The solid target breaks the icicle, and so do the two triggers with the worm's names.
    // "HeroHitBox" is a trigger with another name, so it is hurt but the icicle stays whole.
    const std::vector<Target> targets = {
        {"Ground", false, true}, {"Worm", true, true}, {"WormBody", true, true}, {"HeroHitBox", true, false}};
    for (eState state : {eState::Hanging, eState::Falling, eState::Crashable}) {
        for (const Target& t : targets) {
            // Declared before the world, so it is destroyed after it and the fixed seed holds for
            // as long as the world lives.
            FixedEngines engines;
            GameTestWorld world;
            QuorvaneTest::WriteSounds(world, {"SFX_IceBreakable.wav"});
            GameObject& icicle = MakeIcicle(world, "Icicle", nullptr, 0.0f, 0.0f);
            Icicles& behaviour = IciclesOf(icicle);
            // Starts 3000 units away, so nothing touches before the state has been set.
            GameObject& target = MakeTarget(world, t.mpName, 3000.0f, 0.0f, t.mbTrigger);
            world.StartScene();
            world.Frame(2);
            // The emitters' own Init (after the behaviours') may start them.
            for (Quorvane::Emitter& emitter : icicle.GetComponent<Quorvane::ParticleEmitter>()->GetEmitters())
                emitter.StopEmission();
            // The body was attached with its normal gravity, so the 0 comes from Init. Without it
            // the icicle would drop as soon as the scene runs.
            EXPECT_EQ(icicle.GetComponent<RigidBody>()->GetGravityScalar(), 0.0f);
            const float hangY = icicle.GetTransform().GetGlobalPosition()[1];
            if (state == eState::Falling) world.Behaviours().SendMessage(&icicle, "Fall");
            if (state == eState::Crashable) world.Behaviours().SendMessage(&icicle, "Crashable");
            world.Frame(2);
            if (state != eState::Falling) {
                // Being crashable does not make an icicle fall: it still hangs and merely reacts
                // to contacts.
                EXPECT_EQ(icicle.GetTransform().GetGlobalPosition()[1], hangY) << "hangs still";
            }
            // The height is read again because a falling icicle has moved. The target reaches 50
            // up from its centre and the icicle 30 down, so at 60 apart they overlap by 20.
            GameTestWorld::Place(target, 0.0f, icicle.GetTransform().GetGlobalPosition()[1] - 60.0f);
            world.Frame(3);

            const std::string what = std::to_string(static_cast<int>(state)) + " " + t.mpName;
            const bool touches = state != eState::Hanging;
            const bool breaks = touches && t.mbBreaks;
            EXPECT_EQ(behaviour.IsBroken(), breaks) << what;
            // Exactly one message is expected although the overlap lasts several frames. The
            // damage does not depend on breaking, so "HeroHitBox" gets it too.
            EXPECT_EQ(GameTestWorld::MessageLogFor(target), touches ? Lines{"TakeDamage(50)"} : Lines{}) << what;
            EXPECT_EQ(icicle.GetComponent<Quorvane::SpriteRenderer>()->IsActive(), !breaks) << what;
            EXPECT_EQ(icicle.GetComponent<RigidBody>()->IsActive(), !breaks) << what;
            // The collider has to stay on after the break, or the second hit of a crashable icicle
            // further down could not happen.
            EXPECT_TRUE(icicle.GetComponent<Quorvane::Collider>()->IsActive()) << "the collider stays on: " << what;
            EXPECT_TRUE(EmittersOn(icicle, breaks)) << what;
            if (!breaks) continue;
            // The crack: pitch in [2.3, 3.1) and frequency in [1.3, 2.2) from the two
            // draws of one fresh engine.
            std::mt19937 engine(kSeed);
            // The pitch is drawn before the frequency. With 0.5 for both draws they would be 2.3 +
            // 0.4 = 2.7 and 1.3 + 0.45 = 1.75.
            const float u1 = std::generate_canonical<float, 24>(engine);
            const float u2 = std::generate_canonical<float, 24>(engine);
            const Quorvane::AudioSource& sound = *icicle.GetComponent<Quorvane::AudioSource>();
            EXPECT_NE(sound.GetFileName().find("SFX_IceBreakable.wav"), std::string::npos);
            EXPECT_FLOAT_EQ(sound.GetPitch(), 2.3f + 0.8f * u1);
            EXPECT_FLOAT_EQ(sound.GetFrequency(), 1.3f + 0.9f * u2);

            // A second thing to hit: only a crashable broken icicle breaks again.
            GameObject& second = MakeTarget(world, "Rock", 3000.0f, 0.0f, false);
            // This one goes 60 above, where it overlaps the icicle by 20 and stays clear of the
            // first target below.
            GameTestWorld::Place(second, 0.0f, icicle.GetTransform().GetGlobalPosition()[1] + 60.0f);
            world.Frame(3);
            // A broken icicle that was falling is done, so its second contact sends nothing. A
            // crashable one still hurts what it meets.
            EXPECT_EQ(GameTestWorld::MessageLogFor(second),
                      state == eState::Crashable ? Lines{"TakeDamage(50)"} : Lines{})
                << what;
        }
    }
}

TEST(IciclesTest, ContactWithAnObjectWithoutColliderIsIgnored) {
    GameTestWorld world;
    GameObject& icicle = MakeIcicle(world, "Icicle", nullptr, 0.0f, 0.0f);
    // Carries one of the names that break an icicle, so the missing collider is the one reason
    // left to ignore it.
    GameObject& bare = world.MakeObject("WormBody");
    world.AttachRecorder(bare);
    world.StartScene();
    // Made crashable first, because a hanging icicle would ignore the contact anyway and the test
    // would prove nothing.
    world.Behaviours().SendMessage(&icicle, "Crashable");
    // Called directly, since the physics cannot report a contact with an object that has no
    // collider.
    IciclesOf(icicle).OnTriggerEnter(&bare);
    EXPECT_FALSE(IciclesOf(icicle).IsBroken());
    EXPECT_TRUE(GameTestWorld::MessageLogFor(bare).empty());
}

TEST(IciclesTest, BrokenIcicleGoesOnTheFirstFrameItsDelayFallsBelowZero) {
    GameTestWorld world;
    GameObject& icicle = MakeIcicle(world, "Icicle", nullptr, 0.0f, 0.0f);
    IciclesOf(icicle).mfDeathDelay = 0.25f;
    // The top of the ground is at -150 and the tip of the icicle at -30, so it has 120 units to
    // fall before it breaks.
    GameObject& ground = MakeTarget(world, "Ground", 0.0f, -200.0f, false);
    world.StartScene();
    world.Behaviours().SendMessage(&icicle, "Fall");
    // The result has to be above 0: the icicle breaks after at least one frame of falling, within
    // a limit of 200 frames.
    ASSERT_GT(world.FramesUntil([&] { return IciclesOf(icicle).IsBroken(); }, 200), 0);
    EXPECT_EQ(GameTestWorld::MessageLogFor(ground), Lines{"TakeDamage(50)"});
    // 0.25 s is 16 frames of 1/64 s: exactly 0 after them, below 0 after one more.
    const float left = IciclesOf(icicle).mfDeathDelay;
    // The delay left is measured, because the frame of the break may already have used some of it:
    // 0.234375 s left would give 15 frames. The small addition keeps a quotient just under a whole
    // number from being rounded down by one frame.
    const int frames = static_cast<int>(std::floor(left / GameTestWorld::kFrameSeconds + 1e-4f));
    world.Frame(frames);
    // Taken while the icicle still exists, since the reference must not be used after the last
    // frame has removed it.
    const uint64_t id = icicle.GetID();
    // At exactly 0 the icicle is still there, so the check for removal is "below 0" and not "0 or
    // less".
    EXPECT_NE(world.Scenes().FindGameObject(id), nullptr);
    world.Frame();
    EXPECT_EQ(world.Scenes().FindGameObject(id), nullptr);
}

TEST(IciclesTest, HitsShakeItAndAHitRestartsTheShake) {
    GameTestWorld world;
    GameObject& icicle = MakeIcicle(world, "Icicle", nullptr, 0.0f, 0.0f);
    Icicles& behaviour = IciclesOf(icicle);
    // Set before the scene starts. Unlike the ice encasing, the icicle keeps the values it is
    // given.
    behaviour.mfShakeDuration = 0.25f;
    behaviour.mfShakeIntensity = 4.0f;
    behaviour.mfFrequency = 2.0f;
    const Quorvane::SpriteRenderer& sprite = *icicle.GetComponent<Quorvane::SpriteRenderer>();
    world.StartScene();
    world.Behaviours().SendMessage(&icicle, "TakeDamage", 10.0f);
    // Each frame: "Intensity" = 4 x time left / 0.25, "Time" = 2 x clock.
    world.Frame(8);
    // Eight frames are 0.125 s, half of the shake: the intensity is 4 x 0.5 = 2 and "Time" is 2 x
    // 0.125 = 0.25.
    EXPECT_NEAR(OverrideFloat(sprite, "Intensity"), 4.0f * (0.25f - 8 * GameTestWorld::kFrameSeconds) / 0.25f, 1e-5f);
    EXPECT_NEAR(OverrideFloat(sprite, "Time"), 2.0f * 8 * GameTestWorld::kFrameSeconds, 1e-5f);
    // Hits the icicle halfway through its shake. Without a restart the intensity two frames later
    // would be 1.5; with one it is 4 x 0.21875 / 0.25 = 3.5.
    world.Behaviours().SendMessage(&icicle, "TakeDamage", 10.0f);
    world.Frame(2);
    EXPECT_NEAR(OverrideFloat(sprite, "Intensity"), 4.0f * (0.25f - 2 * GameTestWorld::kFrameSeconds) / 0.25f, 1e-5f);
    EXPECT_NEAR(OverrideFloat(sprite, "Time"), 2.0f * 2 * GameTestWorld::kFrameSeconds, 1e-5f);
    // The limit of 40 frames only stops the wait if the shake never ends; about 14 more are
    // needed.
    world.FramesUntil([&] { return !behaviour.IsShaking(); }, 40);
    EXPECT_FALSE(behaviour.IsShaking());
    // Ended, it starts again.
    world.Behaviours().SendMessage(&icicle, "TakeDamage", 10.0f);
    world.Frame();
    // One frame into a fresh shake: 4 x 0.234375 / 0.25 = 3.75, so a finished shake leaves nothing
    // behind that lowers the next.
    EXPECT_NEAR(OverrideFloat(sprite, "Intensity"), 4.0f * (0.25f - GameTestWorld::kFrameSeconds) / 0.25f, 1e-5f);
}

TEST(IciclePackManagerTest, SplitsTheChildrenAndMovesOnePackPerMessage) {
    GameTestWorld world;
    GameObject& pack = world.MakeObject("IciclePack", nullptr, 0.0f, 500.0f);
    std::vector<GameObject*> icicles;
    for (int i = 0; i < 5; ++i)
        icicles.push_back(
            &MakeIcicle(world, std::string("c").append(std::to_string(i)).c_str(), &pack, 40.0f * i, 0.0f));
    // Attached after the five children exist and tuned before the start. A duration of 0.1 s makes
    // five steps of 20 ms, each moving a pack by -60.
    IciclePackManager& manager = world.AttachBehaviour<IciclePackManager>(pack);
    manager.mfMoveEndDistance = -300.0f;
    manager.mfMoveDuration = 0.1f;
    world.StartScene();
    // By place in the child list as it stands once the scene has started: c0 to c4.
    icicles.clear();
    // The split goes by place in the child list, so the expected order is read from that list
    // instead of from the order of creation.
    for (Quorvane::Transform* child : pack.GetTransform().GetAllChild()) icicles.push_back(child->GetOwner());
    ASSERT_EQ(icicles.size(), 5u);
    // Places 1 and 3 go to pack A and places 0, 2 and 4 to pack B, so with an odd number of
    // children pack B is the larger.
    ASSERT_EQ(manager.GetPackA().size(), 2u);
    ASSERT_EQ(manager.GetPackB().size(), 3u);
    EXPECT_EQ(manager.GetPackA()[0], icicles[1]);
    EXPECT_EQ(manager.GetPackA()[1], icicles[3]);
    EXPECT_EQ(manager.GetPackB()[0], icicles[0]);
    EXPECT_EQ(manager.GetPackB()[1], icicles[2]);
    EXPECT_EQ(manager.GetPackB()[2], icicles[4]);
    // A copy keeps both packs, without an owner.
    std::unique_ptr<Quorvane::Behaviour> copy(manager.Duplicate());
    // The copy's packs hold pointers to the same icicles, not to copies of them. The unique_ptr
    // deletes the copy, which no object owns.
    const auto& duplicate = static_cast<const IciclePackManager&>(*copy);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    ASSERT_EQ(duplicate.GetPackA().size(), 2u);
    ASSERT_EQ(duplicate.GetPackB().size(), 3u);
    EXPECT_EQ(duplicate.GetPackA()[1], icicles[3]);
    EXPECT_EQ(duplicate.GetPackB()[2], icicles[4]);
    auto y = [&](int i) { return icicles[i]->GetTransform().GetGlobalPosition()[1]; };

    // The first message moves pack A alone. Pack B does not follow by itself but waits for a
    // message of its own.
    world.Behaviours().SendMessage(&pack, "ExecuteMechanic");
    world.FramesUntil([&] { return manager.IsDoneA(); }, 100);
    for (int i : {1, 3}) {
        // The pack starts at 500 and ends near 200. The bound of 201 leaves one unit for rounding
        // and lets a further step carry it lower.
        EXPECT_LT(y(i), 500.0f - 299.0f) << i;
        EXPECT_TRUE(IciclesOf(*icicles[i]).mbCrashable) << i;
    }
    for (int i : {0, 2, 4}) {
        // Compared exactly, since an icicle of the waiting pack must not have moved at all.
        EXPECT_EQ(y(i), 500.0f) << i;
        EXPECT_FALSE(IciclesOf(*icicles[i]).mbCrashable) << i;
    }
    world.Behaviours().SendMessage(&pack, "ExecuteMechanic");
    world.FramesUntil([&] { return manager.IsDoneB(); }, 100);
    for (int i : {0, 2, 4}) EXPECT_TRUE(IciclesOf(*icicles[i]).mbCrashable) << i;
    // A third message does nothing.
    std::vector<float> before;
    // The heights are stored after both packs have arrived, so any move caused by the third
    // message would show as a difference.
    for (int i = 0; i < 5; ++i) before.push_back(y(i));
    world.Behaviours().SendMessage(&pack, "ExecuteMechanic");
    world.Frame(10);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(y(i), before[i]) << i;
    EXPECT_FALSE(manager.IsMovingA() || manager.IsMovingB());
}

// The step is distance / duration x 0.02 s: -300 / 1 x 0.02 = -6 and 120 / 0.5 x 0.02 = 4.8. A
// duration of 0 or less cannot be divided by in this way, so the pack covers its whole distance in
// the first step.
TEST(IciclePackManagerTest, StepIsTheDistanceOverTheDurationPerFixedStepAndTheWholeDistanceWithoutDuration) {
    struct Case {
        float mfDistance;
        float mfDuration;
        float mfStep;     // world units a 20 ms step moves the pack
        // The range is one step wide because the counter adds up 0.02 in floats: after 50 steps
        // the sum may lie just under 1, and then a 51st is needed.
        int mnMinSteps;   // fixed steps until it is done
        int mnMaxSteps;
    };
    const Case cases[] = {
        {-300.0f, 1.0f, -6.0f, 50, 51},
        {120.0f, 0.5f, 4.8f, 25, 26},
        {-300.0f, 0.0f, -300.0f, 1, 1},
        {-300.0f, -2.0f, -300.0f, 1, 1},
    };
    for (const Case& c : cases) {
        GameTestWorld world;
        GameObject& pack = world.MakeObject("IciclePack");
        GameObject& first = MakeIcicle(world, "c0", &pack, 0.0f, 0.0f);
        GameObject& second = MakeIcicle(world, "c1", &pack, 40.0f, 0.0f);
        IciclePackManager& manager = world.AttachBehaviour<IciclePackManager>(pack);
        manager.mfMoveEndDistance = c.mfDistance;
        manager.mfMoveDuration = c.mfDuration;
        world.StartScene();
        // `second` is at place 1 and so in pack A. Its collider is switched off so that the move
        // has to switch it on.
        second.GetComponent<Quorvane::Collider>()->SetActive(false);
        world.Behaviours().SendMessage(&pack, "ExecuteMechanic");
        int steps = 0;
        float last = 0.0f;
        float counter = manager.mfCounter1;
        // The 200 frames are over 3 s, enough for the longest case of 1 s, and they end the loop
        // if the pack never arrives.
        for (int frame = 0; frame < 200 && !manager.IsDoneA(); ++frame) {
            world.Frame();
            // A frame is 1/64 s, shorter than the 20 ms step, so some frames run no step and none
            // needs two. A changed counter marks the frames in which the pack moved.
            if (manager.mfCounter1 == counter) continue;
            counter = manager.mfCounter1;
            ++steps;
            const float y = second.GetTransform().GetGlobalPosition()[1];
            // Catches a division by a duration of 0, which would give an infinite height or one
            // that is not a number. ASSERT stops here, as later differences would mean nothing.
            ASSERT_TRUE(std::isfinite(y)) << c.mfDuration;
            EXPECT_NEAR(y - last, c.mfStep, 1e-3f) << c.mfDistance << " " << c.mfDuration << " step " << steps;
            last = y;
            // The body follows, the collider is switched on.
            EXPECT_NEAR(second.GetComponent<RigidBody>()->GetPosition()[1], y, 1e-3f);
            EXPECT_TRUE(second.GetComponent<Quorvane::Collider>()->IsActive());
            // Crashable only once the pack has arrived.
            EXPECT_EQ(IciclesOf(second).mbCrashable, manager.IsDoneA()) << steps;
        }
        EXPECT_TRUE(manager.IsDoneA()) << c.mfDuration;
        EXPECT_GE(steps, c.mnMinSteps) << c.mfDuration;
        // The upper bound also fails a pack that is still moving when the frames run out, if it
        // took too many steps by then.
        EXPECT_LE(steps, c.mnMaxSteps) << c.mfDuration;
        EXPECT_GE(manager.mfCounter1, c.mfDuration);
        // `first` is at place 0, in pack B, so one message must leave both it and the second
        // counter untouched.
        EXPECT_EQ(first.GetTransform().GetGlobalPosition()[1], 0.0f) << "pack B waits";
        EXPECT_EQ(manager.mfCounter2, 0.0f);
    }
}

TEST(IcicleZoneTest, SendsFallToEveryChildOfItsParentAndBurstStartsItsEmitters) {
    GameTestWorld world;
    GameObject& cluster = world.MakeObject("Cluster");
    GameObject& left = MakeIcicle(world, "Left", &cluster, -50.0f, 0.0f);
    GameObject& zone = world.MakeObject("Zone", &cluster);
    // The recorder shows whether the zone also receives the message it sends to the children of
    // its parent.
    world.AttachRecorder(zone);
    world.AttachBehaviour<IcicleZone>(zone);
    Quorvane::ParticleEmitter& particles = world.Attach<Quorvane::ParticleEmitter>(zone);
    particles.GetEmitters().EmplaceBack(&particles);
    GameObject& right = MakeIcicle(world, "Right", &cluster, 50.0f, 0.0f);
    GameObject& rock = world.MakeObject("Rock", &cluster);
    world.AttachRecorder(rock);
    // Icicles elsewhere: a child of the zone and one outside the cluster.
    GameObject& below = MakeIcicle(world, "Below", &zone, 0.0f, -2.0f);
    // Together with the icicle below the zone, this one shows how far the message reaches: to the
    // parent's direct children, not deeper and not elsewhere.
    GameObject& outside = MakeIcicle(world, "Outside", nullptr, 500.0f, 0.0f);
    world.StartScene();
    // The colliders are switched off so that "Fall" has to switch them on again, which is checked
    // for both falling icicles.
    for (GameObject* icicle : {&left, &right, &below, &outside})
        icicle->GetComponent<Quorvane::Collider>()->SetActive(false);
    // Starting the scene may have started the emitter, so it is stopped here to let "Burst" be
    // seen starting it.
    particles.GetEmitters()[0].StopEmission();

    world.Behaviours().SendMessage(&zone, "ExecuteMechanic");
    EXPECT_TRUE(IciclesOf(left).IsFalling());
    EXPECT_TRUE(IciclesOf(right).IsFalling());
    // A child of the zone is a grandchild of the cluster, so it keeps hanging.
    EXPECT_FALSE(IciclesOf(below).IsFalling());
    EXPECT_FALSE(IciclesOf(outside).IsFalling());
    // The zone itself is among the parent's children.
    EXPECT_EQ(GameTestWorld::MessageLogFor(zone), (Lines{"ExecuteMechanic()", "Fall()"}));
    EXPECT_EQ(GameTestWorld::MessageLogFor(rock), Lines{"Fall()"});
    for (GameObject* icicle : {&left, &right}) {
        // Init had set the gravity to 0; "Fall" brings it to 1, and that is what makes the icicle
        // drop.
        EXPECT_FLOAT_EQ(icicle->GetComponent<RigidBody>()->GetGravityScalar(), 1.0f);
        EXPECT_TRUE(icicle->GetComponent<Quorvane::Collider>()->IsActive());
    }
    const float y = left.GetTransform().GetGlobalPosition()[1];
    // 20 frames are about 0.31 s, long enough for gravity to move the icicle by clearly more than
    // one unit.
    world.Frame(20);
    EXPECT_LT(left.GetTransform().GetGlobalPosition()[1], y - 1.0f) << "it falls";

    // Still off after "ExecuteMechanic" and the frames, so dropping the icicles does not start the
    // particles; "Burst" is a message of its own.
    EXPECT_FALSE(particles.GetEmitters()[0].IsAlive());
    world.Behaviours().SendMessage(&zone, "Burst");
    EXPECT_TRUE(particles.GetEmitters()[0].IsAlive());

    // Without a parent nothing falls.
    IcicleZone& lone = world.AttachBehaviour<IcicleZone>(world.MakeObject("LoneZone"));
    // Called directly on a zone at the top of the scene. With no parent there are no children to
    // send to, and the call has to return without touching other icicles.
    lone.ExecuteMechanic();
    EXPECT_FALSE(IciclesOf(outside).IsFalling());
}
