// The cave vines through the engine loop: a hit shakes the mass (half as far) and its
// vines in the fixed step, 2 % of the intensity a step, "Time" by the push's side,
// once at a time and again once ended; the force blast burns the vines (sheet 1 only
// where there is one, switched off once burnt) and drops the mass once; the mass
// bursts once on a solid collider or on "WormBody", never on another trigger nor
// before the blast, hurting and stunning what it hit with one float each; the vine
// group goes mfDeathDelay later. End to end: a real worm hit box on "WormBody"
// passes the damage and the stun on to "WormController", and the burst sets the
// arena's icicle pack sliding.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/bosses/WormHitBox.h"
#include "game/level/CaveVines.h"
#include "game/level/IciclePackManager.h"
#include "game/level/Icicles.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::CaveVines;
using Quorvane::GameObject;
using Quorvane::RigidBody;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::PropsScene;
using Lines = std::vector<std::string>;

namespace {

// A vine group "Vines" (sprite) with its strand "Vines" (sprite) and the hanging mass
// (sprite, polygon collider, weightless body, sound, hidden "Particles" child) at the
// origin, 60 units square; the vines tuned to shake by 2 over 1 s at frequency 3 and
// to burn at 7.
struct VineSet {
    VineSet(GameTestWorld& world, bool burnSheets = true, const char* groupName = "Vines") : mWorld(world) {
        std::vector<QuorvaneTest::SheetSpec> sheets = {{"Hang", 2, true}};
        if (burnSheets) sheets.push_back({"Burn", 4, false});
        mpGroup = &world.MakeObject(groupName);
        mpGroupSprite = &QuorvaneTest::AttachSheets(world, *mpGroup, sheets);
        mpStrand = &world.MakeObject("Vines", mpGroup, 30.0f, 80.0f);
        mpStrandSprite = &QuorvaneTest::AttachSheets(world, *mpStrand, sheets);
        mpMass = &world.MakeObject("Mass", mpGroup);
        mpMass->GetTransform().SetScale(60.0f, 60.0f, 1.0f);
        mpMassSprite = &world.AttachSprite(*mpMass);
        world.AttachBox(*mpMass, false);
        mpBody = &world.Attach<RigidBody>(*mpMass);
        mpBody->Set_ToggleGravity(false);
        mpBody->SetMass(10.0f);
        world.Attach<Quorvane::AudioSource>(*mpMass);
        mpParticles = &world.MakeObject("Particles", mpMass);
        mpVines = &world.AttachBehaviour<CaveVines>(*mpMass);
        mpVines->mfShakeDuration = 1.0f;
        mpVines->mfShakeIntensity = 2.0f;
        mpVines->mfFrequency = 3.0f;
        mpVines->mfBurnIntensity = 7.0f;
        mpVines->mfDamage = 200.0f;
        mpVines->mfStunDuration = 1.5f;
        mpVines->mfDeathDelay = 0.5f;
        QuorvaneTest::WriteSounds(world, {"FormT2_Slam.wav"});
    }
    void Start() {
        mWorld.StartScene();
        mWorld.Frame();
    }
    template <typename... Args>
    void Send(const char* name, Args... args) {
        mWorld.Behaviours().SendMessage(mpMass, name, args...);
    }
    // Whether the scene still holds the object of that id.
    bool Exists(uint64_t id) { return mWorld.Scenes().FindGameObject(id) != nullptr; }

    GameTestWorld& mWorld;
    GameObject* mpGroup = nullptr;
    GameObject* mpStrand = nullptr;
    GameObject* mpMass = nullptr;
    GameObject* mpParticles = nullptr;
    SpriteRenderer* mpGroupSprite = nullptr;
    SpriteRenderer* mpStrandSprite = nullptr;
    SpriteRenderer* mpMassSprite = nullptr;
    RigidBody* mpBody = nullptr;
    CaveVines* mpVines = nullptr;
};

// A block below the mass: solid (a static body), or a trigger without a body.
GameObject& MakeBlock(GameTestWorld& world, const char* name, float x, float y, float width, bool trigger) {
    GameObject& block = world.MakeObject(name, nullptr, x, y);
    block.GetTransform().SetScale(width, 40.0f, 1.0f);
    world.AttachBox(block, trigger);
    if (!trigger) QuorvaneTest::AttachStaticBody(world, block);
    world.AttachRecorder(block);
    return block;
}

} // namespace

TEST(CaveVinesShakeTest, FallsTwoPercentAStepByThePushesSideAndStartsAgainOnceEnded) {
    struct Case {
        float mfDirectionX;
        float mfSign;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{0.0f, -1.0f}}) {
        GameTestWorld world;
        PropsScene scene(world);
        VineSet set(world);
        set.Start();
        set.Send("TakeForce", 5.0f, Math::Vector2(c.mfDirectionX, 0.5f));
        // Each fixed step (20 ms) takes 2 % of the intensity off; frames without a
        // step change nothing. The mass sways half as far as the vines.
        float last = 2.0f;
        int steps = 0;
        for (int frame = 0; frame < 40; ++frame) {
            world.Frame();
            const float vines = OverrideFloat(*set.mpStrandSprite, "Intensity");
            const float time = OverrideFloat(*set.mpStrandSprite, "Time");
            if (steps == 0 && vines == 0.0f) continue; // no fixed step yet: still at rest
            if (vines != last) {
                ++steps;
                EXPECT_NEAR(last - vines, 0.04f, 1e-4f) << c.mfDirectionX << " frame " << frame;
            }
            last = vines;
            EXPECT_NEAR(time, c.mfSign * 3.0f * 0.02f * steps, 1e-4f) << c.mfDirectionX;
            EXPECT_EQ(OverrideFloat(*set.mpGroupSprite, "Intensity"), vines);
            EXPECT_EQ(OverrideFloat(*set.mpGroupSprite, "Time"), time);
            EXPECT_FLOAT_EQ(OverrideFloat(*set.mpMassSprite, "Intensity"), vines * 0.5f);
            EXPECT_EQ(OverrideFloat(*set.mpMassSprite, "Time"), time);
            EXPECT_EQ(OverrideFloat(*set.mpStrandSprite, "VineShearBloom"), 0.0f);
        }
        EXPECT_GE(steps, 30);
        // A second hit during the shake neither restarts nor turns it.
        set.Send("TakeForce", 5.0f, Math::Vector2(-c.mfDirectionX - 1.0f, 0.0f));
        world.Frame(2);
        EXPECT_LT(OverrideFloat(*set.mpStrandSprite, "Intensity"), last);
        EXPECT_GT(c.mfSign * OverrideFloat(*set.mpStrandSprite, "Time"), 0.0f);
        // Over after 1 s: everything at rest again.
        world.FramesUntil([&] { return !set.mpVines->IsShaking(); }, 64);
        world.Frame();
        for (SpriteRenderer* sprite : {set.mpGroupSprite, set.mpStrandSprite, set.mpMassSprite}) {
            EXPECT_EQ(OverrideFloat(*sprite, "Intensity"), 0.0f);
            EXPECT_EQ(OverrideFloat(*sprite, "Time"), 0.0f);
        }
        // Ended, it starts again at full strength, now to the other side.
        set.Send("TakeForce", 5.0f, Math::Vector2(c.mfDirectionX > 0.0f ? -1.0f : 1.0f, 0.0f));
        EXPECT_TRUE(set.mpVines->IsShaking());
        world.FramesUntil([&] { return OverrideFloat(*set.mpStrandSprite, "Intensity") > 0.0f; }, 4);
        EXPECT_NEAR(OverrideFloat(*set.mpStrandSprite, "Intensity"), 1.96f, 1e-4f);
        EXPECT_NEAR(OverrideFloat(*set.mpStrandSprite, "Time"), -c.mfSign * 0.06f, 1e-4f)
            << "a push to the right (x > 0) shakes to the right; anything else to the left";
        // The glow pulses between 1 and 3 times its intensity throughout.
        const float glow = OverrideFloat(*set.mpMassSprite, "ShakeQuadBloom");
        EXPECT_GE(glow, 1.0f);
        EXPECT_LE(glow, 3.0f);
    }
}

TEST(CaveVinesShakeTest, GlowFollowsTheSineOfItsPhase) {
    GameTestWorld world;
    VineSet set(world);
    set.mpVines->mfPulseRate = 4.0f;
    set.mpVines->mfPulseIntensity = 1.5f;
    set.Start();
    for (int frame = 2; frame <= 100; ++frame) {
        world.Frame();
        const float phase = std::fmod(4.0f * frame * GameTestWorld::kFrameSeconds, 6.2831855f);
        EXPECT_NEAR(OverrideFloat(*set.mpMassSprite, "ShakeQuadBloom"), (std::sin(phase) + 2.0f) * 1.5f, 2e-3f) << frame;
    }
}

TEST(CaveVinesBlastTest, BurnsTheVinesWhereTheyHaveABurnSheetAndDropsTheMassOnce) {
    for (bool burnSheets : {true, false}) {
        GameTestWorld world;
        VineSet set(world, burnSheets);
        set.Start();
        set.mpBody->SetSleeping(true);
        set.Send("ExecuteMechanic");
        EXPECT_TRUE(set.mpVines->IsExecuted());
        for (SpriteRenderer* sprite : {set.mpGroupSprite, set.mpStrandSprite}) {
            // Sheet 1 only on a renderer that has it.
            EXPECT_EQ(sprite->GetCurrentSheet(), burnSheets ? 1 : 0) << burnSheets;
            EXPECT_TRUE(sprite->IsPlaying());
            EXPECT_EQ(sprite->GetCurrentIndex(), 0u);
            EXPECT_FLOAT_EQ(OverrideFloat(*sprite, "VineShearBloom"), 7.0f);
        }
        EXPECT_TRUE(set.mpBody->GetIsAwake());
        EXPECT_TRUE(set.mpBody->Get_HasGravityState());
        EXPECT_FLOAT_EQ(set.mpBody->GetLinearVelocity()[1], -10.0f * set.mpBody->GetInverseMass());
        const float velocity = set.mpBody->GetLinearVelocity()[1];
        set.Send("ExecuteMechanic");
        EXPECT_EQ(set.mpBody->GetLinearVelocity()[1], velocity) << "no second push";
        // Four frames of 0.1 s: burnt out after 0.4 s and switched off; a looping
        // sheet without a burn sheet keeps playing and stays.
        world.Frame(40);
        for (SpriteRenderer* sprite : {set.mpGroupSprite, set.mpStrandSprite}) {
            EXPECT_EQ(sprite->IsActive(), !burnSheets) << burnSheets;
            EXPECT_FLOAT_EQ(OverrideFloat(*sprite, "VineShearBloom"), 7.0f);
        }
        EXPECT_LT(set.mpMass->GetTransform().GetGlobalPosition()[1], -10.0f) << "it falls";
    }
}

TEST(CaveVinesBlastTest, WithoutAVinesParentNothingBurnsAndNothingIsRemoved) {
    GameTestWorld world;
    PropsScene scene(world);
    VineSet set(world, true, "Rope");
    set.Start();
    EXPECT_EQ(set.mpVines->GetVineGroup(), nullptr);
    set.Send("ExecuteMechanic");
    EXPECT_EQ(set.mpStrandSprite->GetCurrentSheet(), 0);
    MakeBlock(world, "Ledge", 0.0f, -100.0f, 200.0f, false);
    ASSERT_GT(world.FramesUntil([&] { return set.mpVines->HasBurst(); }, 200), 0);
    world.Frame(100);
    EXPECT_NE(world.Scenes().FindGameObject(set.mpMass->GetID()), nullptr);
    EXPECT_NE(world.Scenes().FindGameObject(set.mpGroup->GetID()), nullptr);
    // The shake still runs after the burst (on the mass alone: it has no vines).
    set.Send("TakeForce", 1.0f, Math::Vector2(1.0f, 0.0f));
    world.Frame(3);
    EXPECT_GT(OverrideFloat(*set.mpMassSprite, "Time"), 0.0f);
    EXPECT_FALSE(QuorvaneTest::HasOverride(*set.mpStrandSprite, "Time"));
}

// Below the mass (bottom at y = -30): what it meets on the way down, in order.
TEST(CaveVinesLandingTest, BurstsOnceOnASolidOrOnTheWormsBodyButNotOnOtherTriggers) {
    struct Block {
        const char* mpName;
        float mfX, mfY, mfWidth;
        bool mbTrigger;
        bool mbHit;
    };
    struct Case {
        const char* mpWhat;
        std::vector<Block> maBlocks;
    };
    const std::vector<Case> cases = {
        {"a solid ledge", {{"Ledge", 0.0f, -120.0f, 200.0f, false, true}}},
        {"the worm's body", {{"WormBody", 0.0f, -120.0f, 200.0f, true, true}}},
        {"a zone, then a ledge",
         {{"Zone", 0.0f, -120.0f, 200.0f, true, false}, {"Ledge", 0.0f, -300.0f, 200.0f, false, true}}},
        {"two ledges at once",
         {{"LedgeLeft", -50.0f, -120.0f, 100.0f, false, true}, {"LedgeRight", 50.0f, -120.0f, 100.0f, false, true}}},
        // The hero is solid: it takes the burst, with a "TakeDamage" of one float,
        // which the hero's own two-float handler does not take.
        {"the hero", {{"CharacterController", 0.0f, -120.0f, 100.0f, false, true}}},
    };
    for (const Case& c : cases) {
        GameTestWorld world;
        GameObject& camera = world.MakeObject("Main Camera");
        world.AttachRecorder(camera);
        GameObject& pack = world.MakeObject("IciclePack");
        world.AttachRecorder(pack);
        VineSet set(world);
        std::vector<GameObject*> blocks;
        for (const Block& b : c.maBlocks) blocks.push_back(&MakeBlock(world, b.mpName, b.mfX, b.mfY, b.mfWidth, b.mbTrigger));
        // Even the worm's body touching the hanging mass does nothing before the blast.
        GameObject& beside = MakeBlock(world, "WormBody", 50.0f, 0.0f, 60.0f, true);
        set.Start();
        world.Frame(3);
        EXPECT_FALSE(set.mpVines->HasBurst()) << c.mpWhat;
        EXPECT_TRUE(GameTestWorld::MessageLogFor(beside).empty()) << c.mpWhat;
        GameTestWorld::Place(beside, 3000.0f, 0.0f);

        const uint64_t group = set.mpGroup->GetID();
        const uint64_t mass = set.mpMass->GetID();
        set.Send("ExecuteMechanic");
        ASSERT_GT(world.FramesUntil([&] { return set.mpVines->HasBurst(); }, 400), 0) << c.mpWhat;
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(GameTestWorld::MessageLogFor(*blocks[i]),
                      c.maBlocks[i].mbHit ? (Lines{"TakeDamage(200)", "TakeStun(1.5)"}) : Lines{})
                << c.mpWhat << " " << c.maBlocks[i].mpName;
        EXPECT_EQ(GameTestWorld::MessageLogFor(camera), (Lines{"InvokeShake(500, 40, 32, 0.8)"})) << c.mpWhat;
        EXPECT_EQ(GameTestWorld::MessageLogFor(pack), (Lines{"ExecuteMechanic()"})) << c.mpWhat;
        EXPECT_TRUE(set.mpParticles->IsActive());
        EXPECT_FALSE(set.mpMassSprite->IsActive());
        EXPECT_FALSE(set.mpBody->IsActive());
        EXPECT_FALSE(set.mpMass->GetComponent<Quorvane::Convex>()->IsActive());
        const Quorvane::AudioSource* sound = set.mpMass->GetComponent<Quorvane::AudioSource>();
        EXPECT_NE(sound->GetFileName().find("FormT2_Slam.wav"), std::string::npos);

        // The group goes 0.5 s (25 fixed steps, the burst's own among them) after the
        // burst, the mass with it; nothing more is sent meanwhile.
        world.Frame(26);
        EXPECT_TRUE(set.Exists(group)) << c.mpWhat;
        world.Frame(14);
        EXPECT_FALSE(set.Exists(group)) << c.mpWhat;
        EXPECT_FALSE(set.Exists(mass));
        EXPECT_EQ(GameTestWorld::MessageLogFor(camera).size(), 1u);
        EXPECT_EQ(GameTestWorld::MessageLogFor(pack).size(), 1u);
    }
}

TEST(CaveVinesLandingTest, DuplicateKeepsTheFoundObjectsWithoutAnOwner) {
    GameTestWorld world;
    VineSet set(world);
    set.Start();
    EXPECT_EQ(set.mpVines->GetVineGroup(), set.mpGroup);
    EXPECT_EQ(set.mpVines->GetVineSprite(), set.mpStrand);
    EXPECT_FALSE(set.mpParticles->IsActive()) << "hidden until the burst";
    std::unique_ptr<Quorvane::Behaviour> copy(set.mpVines->Duplicate());
    const CaveVines& vines = static_cast<const CaveVines&>(*copy);
    EXPECT_EQ(vines.GetVineGroup(), set.mpGroup);
    EXPECT_EQ(vines.GetVineSprite(), set.mpStrand);
    EXPECT_FLOAT_EQ(vines.mfBurnIntensity, 7.0f);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_NE(copy->GetID(), set.mpVines->GetID());
}

// The vines set off by the force blast fall on the worm's body in the final arena:
// its hit box takes the damage (points from the sheet, the bar, the death) and
// forwards the stun to the fight's controller.
TEST(CaveVinesEndToEndTest, BlastedVinesFallOnTheWormAndTheHitBoxPassesDamageAndStunOn) {
    GameTestWorld world;
    Quorvane::DataSheet* sheet = world.System<Quorvane::DatabaseSystem>().GetAppDataSheet();
    ASSERT_TRUE(sheet && sheet->OpenSheet());
    sheet->SetElement<float>(OString("WormMaxHP"), 400.0f);
    sheet->SetElement<float>(OString("WormCurHP"), 200.0f);
    sheet->CloseSheet(true);
    for (const char* name : {"Main Camera", "BossUI", "WormController"})
        world.AttachRecorder(world.MakeObject(name));
    // The arena's icicle pack, far to the side: one icicle in each pack.
    GameObject& pack = world.MakeObject("IciclePack", nullptr, 2000.0f, 0.0f);
    world.AttachRecorder(pack);
    for (const char* name : {"IcicleB", "IcicleA"}) {
        GameObject& icicle = world.MakeObject(name, &pack);
        world.AttachBehaviour<Quorvane::Icicles>(icicle);
    }
    auto& packs = world.AttachBehaviour<Quorvane::IciclePackManager>(pack);
    packs.mfMoveEndDistance = -100.0f;
    packs.mfMoveDuration = 0.05f;
    GameObject& worm = world.MakeObject("WormBody", nullptr, 0.0f, -200.0f);
    worm.GetTransform().SetScale(300.0f, 100.0f, 1.0f);
    world.AttachBox(worm, true);
    world.AttachSprite(worm);
    Quorvane::WormHitBox& hitBox = world.AttachBehaviour<Quorvane::WormHitBox>(worm);
    VineSet set(world);
    set.mpMass->AddTag("BlastInteractable");
    set.Start();
    EXPECT_FLOAT_EQ(hitBox.mfCurHealth, 200.0f);

    set.Send("ExecuteMechanic");
    ASSERT_GT(world.FramesUntil([&] { return set.mpVines->HasBurst(); }, 400), 0);
    world.Frame(5);
    auto log = [&](const char* name) {
        return GameTestWorld::MessageLogFor(*world.CurrentScene().FindGameObject(OString(name)));
    };
    // 200 of 200 points: the death, then the stun, each once.
    EXPECT_EQ(log("WormController"), (Lines{"WormDied()", "TakeStun(1.5)"}));
    EXPECT_EQ(hitBox.mfCurHealth, 0.0f);
    EXPECT_EQ(world.AppDataFloat("WormCurHP"), 0.0f);
    EXPECT_EQ(log("BossUI"), (Lines{"BossGoToHealthPercentage(0.5)", "BossGoToHealthPercentage(0)"}));
    EXPECT_EQ(log("Main Camera"), (Lines{"InvokeShake(500, 40, 32, 0.8)"}));
    EXPECT_EQ(log("IciclePack"), (Lines{"ExecuteMechanic()"}));
    // The burst set the first icicle pack sliding; it has arrived.
    EXPECT_TRUE(packs.IsDoneA());
    EXPECT_FALSE(packs.IsMovingB() || packs.IsDoneB());
    ASSERT_EQ(packs.GetPackA().size(), 1u);
    EXPECT_LT(packs.GetPackA()[0]->GetTransform().GetGlobalPosition()[1], -99.0f);
}
