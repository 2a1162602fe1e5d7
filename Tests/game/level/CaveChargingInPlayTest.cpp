// The cave and the two charging runs as the game loads them, played by a hero
// driven through its keys: the props placed on them do what they are there for
// within a time of the hero's approach (the icicles fall onto the chasing worm's
// back and break there, the ice pillars shatter when the worm runs into them),
// and each level's shape holds: the hero walks from the spawn to the exit, which
// is marked by its portal. The walker holds the way, jumps when something stops
// it on the ground and, when jumps do not move it on, drops through the one-way
// floor it stands on (down, then jump), as a player does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/Behaviour.h"
#include "game/GameRandom.h"
#include "game/bosses/WormCave.h"
#include "game/level/ChangeLevel.h"
#include "game/level/IcePillar.h"
#include "game/level/Icicles.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;

constexpr uint16_t kKeyLeft = 0x25;
constexpr uint16_t kKeyRight = 0x27;
constexpr uint16_t kKeyDown = 0x28;
constexpr uint16_t kKeyJump = 0x20;
constexpr uint16_t kKeyGodMode = 0x70;
constexpr uint16_t kKeyAttack = 0x43;
constexpr int kFramesPerSecond = 50;

struct Level {
    const char* mpScene;
    float mfSpawnX;
    float mfSpawnY;
    const char* mpNextScene;
    int mnExitIndex;
};

const Level kCave = {"Cave", -500.0f, 400.0f, "ChargingArea.qscene", 5};
const Level kChargingArea = {"ChargingArea", 2485.0f, -1575.0f, "ChargingAreaTwo.qscene", 6};
const Level kChargingAreaTwo = {"ChargingAreaTwo", -2153.0f, -1863.0f, "BossFinal.qscene", 10};

// One stretch of the walk: hold the way (+1 right, -1 left) until the hero has
// passed untilX and stands below belowY.
struct Leg {
    int mnDir;
    float mfUntilX;
    float mfBelowY;
};

// The legs from the spawn to the exit.
const std::vector<Leg>& WalkOf(const Level& level) {
    static const std::vector<Leg> cave = {{+1, 1e9f, 1e9f}};
    static const std::vector<Leg> area = {{-1, -3900.0f, -3200.0f}, {+1, 4700.0f, -5300.0f}, {-1, -1e9f, 1e9f}};
    static const std::vector<Leg> areaTwo = {{+1, 3700.0f, -3700.0f}, {-1, -1e9f, 1e9f}};
    if (level.mpScene == kCave.mpScene) return cave;
    if (level.mpScene == kChargingArea.mpScene) return area;
    return areaTwo;
}

template <typename B>
B* BehaviourOf(GameObject* object) {
    if (!object) return nullptr;
    for (Behaviour* behaviour : object->GetAllBehaviours())
        if (auto* found = dynamic_cast<B*>(behaviour)) return found;
    return nullptr;
}

std::unique_ptr<SceneLoadWorld> LoadLevel(const Level& level) {
    GameRandom::Seed(11);
    auto world = std::make_unique<SceneLoadWorld>(
        QUORVANE_SOURCE_DIR, std::vector<std::pair<std::string, float>>{{"SpawnPositionX", level.mfSpawnX},
                                                                        {"SpawnPositionY", level.mfSpawnY},
                                                                        {"WormMaxHP", 200.0f},
                                                                        {"WormCurHP", 200.0f}});
    world->Load(level.mpScene);
    world->Frames(10);
    // God mode: the enemies and the charging worm's touches leave the hero alive
    // (the cave worm's chase does not: it must be outrun).
    world->PressKey(kKeyGodMode);
    world->Frames(2);
    world->ReleaseKey(kKeyGodMode);
    return world;
}

// Walks the legs; stops early when done() holds after a step of frames. The
// frames run until done() held, or -1 (ran: the frames run in any case).
int Walk(SceneLoadWorld& world, const std::vector<Leg>& legs, int limit, const std::function<bool()>& done,
         int* ran = nullptr) {
    GameObject* hero = world.Find("CharacterController");
    auto pos = [&] { return hero->GetTransform().GetGlobalPosition(); };
    int frames = 0;
    auto run = [&](int n) {
        world.Frames(n);
        frames += n;
        if (ran) *ran = frames;
    };
    for (const Leg& leg : legs) {
        const uint16_t key = leg.mnDir > 0 ? kKeyRight : kKeyLeft;
        world.PressKey(key);
        int jumps = 0;
        Math::Vector4 jumpedAt = pos();
        while (frames < limit) {
            const Math::Vector4 before = pos();
            run(10);
            if (done()) {
                world.ReleaseKey(key);
                return frames;
            }
            const Math::Vector4 now = pos();
            if ((leg.mnDir > 0 ? now[0] > leg.mfUntilX : now[0] < leg.mfUntilX) && now[1] < leg.mfBelowY) break;
            const bool bStopped = std::abs(now[0] - before[0]) < 5.0f && std::abs(now[1] - before[1]) < 2.0f;
            if (!bStopped) continue;
            if (std::abs(now[0] - jumpedAt[0]) > 50.0f || std::abs(now[1] - jumpedAt[1]) > 50.0f) jumps = 0;
            jumpedAt = now;
            if (jumps < 3) {
                ++jumps;
                world.PressKey(kKeyJump);
                run(8);
                world.ReleaseKey(kKeyJump);
                continue;
            }
            // Jumps did not help: a few hits each way (an enemy may stand in the
            // way, or behind the hero), then down (the hero ducks) and jump,
            // which drops it through the one-way floor it stands on.
            jumps = 0;
            world.ReleaseKey(key);
            for (const uint16_t face : {leg.mnDir > 0 ? kKeyLeft : kKeyRight, key}) {
                world.PressKey(face);
                run(2);
                world.ReleaseKey(face);
                for (int hit = 0; hit < 4; ++hit) {
                    world.PressKey(kKeyAttack);
                    run(3);
                    world.ReleaseKey(kKeyAttack);
                    run(15);
                }
            }
            run(25);
            world.PressKey(kKeyDown);
            run(10);
            world.PressKey(kKeyJump);
            run(6);
            world.ReleaseKey(kKeyJump);
            world.ReleaseKey(kKeyDown);
            run(20);
            world.PressKey(key);
        }
        world.ReleaseKey(key);
        // The hero runs fast: the other way for a moment stops it there.
        const uint16_t back = leg.mnDir > 0 ? kKeyLeft : kKeyRight;
        world.PressKey(back);
        run(25);
        world.ReleaseKey(back);
    }
    return -1;
}

std::string Where(SceneLoadWorld& world) {
    GameObject* hero = world.Find("CharacterController");
    if (!hero) return "(no hero)";
    const Math::Vector4 p = hero->GetTransform().GetGlobalPosition();
    return "the hero at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")";
}

// ---- the props ---------------------------------------------------------------------

struct PropRow {
    const char* mpWhat;
    const Level* mpLevel;
    // The hero walks the level until it enters this zone (its relay switches its
    // collider off once the hero is in); the clock starts then.
    const char* mpApproach;
    // Then it walks on until it has passed x and stands below y, and stops.
    float mfWalkOnToX;
    float mfStandBelowY;
    float mfSeconds;
    // "" when the prop has done its part; else what was seen.
    std::function<std::string(SceneLoadWorld&)> mCheck;
};

std::string IciclesBrokeOnTheWorm(SceneLoadWorld& world) {
    int broken = 0, count = 0;
    for (GameObject* object : world.Objects())
        if (Icicles* icicle = BehaviourOf<Icicles>(object)) {
            ++count;
            if (icicle->IsBroken()) ++broken;
        }
    // A broken icicle is removed a second after: gone ones have broken too.
    const float hp = world.AppDataFloat("WormCurHP");
    if (hp == 100.0f && broken + (2 - count) == 2) return "";
    return std::to_string(broken) + " of " + std::to_string(count) + " icicles left broken, the worm at " +
           std::to_string(hp) + " points (200 less 50 a hit)";
}

std::string PillarShattered(SceneLoadWorld& world) {
    GameObject* object = world.Find("IcePillar");
    if (!object) return "";  // shattered, and removed after its delay
    IcePillar* pillar = BehaviourOf<IcePillar>(object);
    if (!pillar) return "no IcePillar behaviour";
    if (pillar->IsShattered()) return "";
    return "the pillar stands";
}

const PropRow kProps[] = {
    // The hero runs on past the rock pile and waits there for the worm.
    {"the icicles fall onto the chasing worm and break on it", &kCave, "Stage2", 8800.0f, 1e9f, 18.0f,
     IciclesBrokeOnTheWorm},
    {"the worm's chase shatters the ice pillar", &kCave, "Stage2", 8800.0f, 1e9f, 8.0f, PillarShattered},
    {"the worm's charge shatters the pillar across floor 2", &kChargingArea, "StageRelay2", -2750.0f, 1e9f, 15.0f,
     PillarShattered},
    {"the worm's charge shatters the pillar across the upper floor", &kChargingAreaTwo, "StageRelay4", -1350.0f, 1e9f, 15.0f,
     PillarShattered},
};

class CaveChargingProps : public ::testing::TestWithParam<PropRow> {};

TEST_P(CaveChargingProps, DoesItsPartInTimeFromTheHerosApproach) {
    const PropRow& row = GetParam();
    std::unique_ptr<SceneLoadWorld> world = LoadLevel(*row.mpLevel);
    GameObject* zone = world->Find(row.mpApproach);
    ASSERT_NE(zone, nullptr) << row.mpLevel->mpScene << " has no " << row.mpApproach;
    // A relay switches its collider off once it has reported the hero.
    auto entered = [&] {
        const Collider* collider = zone->GetComponent<Collider>();
        return zone->IsActive() && collider && !collider->IsActive();
    };
    ASSERT_GT(Walk(*world, WalkOf(*row.mpLevel), 120 * kFramesPerSecond, entered), 0)
        << row.mpLevel->mpScene << ": the hero never reached " << row.mpApproach << "; " << Where(*world);
    const int dir = row.mfWalkOnToX > world->Find("CharacterController")->GetTransform().GetGlobalPosition()[0] ? 1 : -1;
    const int limit = static_cast<int>(row.mfSeconds * kFramesPerSecond);
    std::string seen = row.mCheck(*world);
    int total = 0;
    Walk(
        *world, {{dir, row.mfWalkOnToX, row.mfStandBelowY}}, limit,
        [&] {
            seen = row.mCheck(*world);
            return seen.empty();
        },
        &total);
    // Hold the other way until it stands still there (in the air too).
    GameObject* hero = world->Find("CharacterController");
    const uint16_t back = dir > 0 ? kKeyLeft : kKeyRight;
    world->PressKey(back);
    for (float last = 1e9f; seen.empty() == false && total < limit; total += 2) {
        world->Frames(2);
        const float x = hero->GetTransform().GetGlobalPosition()[0];
        if (std::abs(x - last) < 4.0f) break;
        last = x;
    }
    world->ReleaseKey(back);
    while (!seen.empty() && total < limit) {
        world->Frames(10);
        total += 10;
        seen = row.mCheck(*world);
    }
    EXPECT_TRUE(seen.empty()) << row.mpWhat << " in " << row.mpLevel->mpScene << ": " << row.mfSeconds
                              << " s after the hero entered " << row.mpApproach << ", " << seen << "; "
                              << Where(*world);
    EXPECT_NE(world->RequestedScene(), row.mpLevel->mpNextScene) << row.mpWhat << ": the hero left " << row.mpLevel->mpScene;
}

INSTANTIATE_TEST_SUITE_P(InPlay, CaveChargingProps, ::testing::ValuesIn(kProps));

// ---- each level's shape ------------------------------------------------------------

class CaveChargingShape : public ::testing::TestWithParam<const Level*> {};

TEST_P(CaveChargingShape, TheExitIsMarkedByItsPortalAndNamesTheNextLevel) {
    const Level& level = *GetParam();
    std::unique_ptr<SceneLoadWorld> world = LoadLevel(level);
    GameObject* exit = world->Find("LevelExit");
    ASSERT_NE(exit, nullptr) << level.mpScene;
    const ChangeLevel* change = BehaviourOf<ChangeLevel>(exit);
    ASSERT_NE(change, nullptr) << level.mpScene;
    EXPECT_EQ(change->mnNextLevelID, level.mnExitIndex) << level.mpScene;
    GameObject* portal = nullptr;
    for (Transform* child : exit->GetTransform().GetAllChild())
        if (child && child->GetOwner() && child->GetOwner()->GetName() == OString("ExitPortal"))
            portal = child->GetOwner();
    ASSERT_NE(portal, nullptr) << level.mpScene << ": the exit has no portal";
    EXPECT_TRUE(portal->IsActive() && portal->GetComponent<SpriteRenderer>()) << level.mpScene;
}

TEST_P(CaveChargingShape, TheHeroWalksFromTheSpawnToTheExit) {
    const Level& level = *GetParam();
    std::unique_ptr<SceneLoadWorld> world = LoadLevel(level);
    GameObject* hero = world->Find("CharacterController");
    ASSERT_NE(hero, nullptr);
    world->Frames(40);
    const Math::Vector4 spawn = hero->GetTransform().GetGlobalPosition();
    EXPECT_NEAR(spawn[0], level.mfSpawnX, 5.0f) << level.mpScene;
    EXPECT_NEAR(spawn[1], level.mfSpawnY, 5.0f) << level.mpScene << ": no ground under the spawn";
    const int frames = Walk(*world, WalkOf(level), 120 * kFramesPerSecond,
                            [&] { return world->RequestedScene() == level.mpNextScene; });
    EXPECT_GT(frames, 0) << level.mpScene << ": no way to the exit within 120 s; " << Where(*world);
    // A run, not a strip: even without a fight the way takes a while.
    EXPECT_GT(frames, 20 * kFramesPerSecond) << level.mpScene;
}

INSTANTIATE_TEST_SUITE_P(InPlay, CaveChargingShape, ::testing::Values(&kCave, &kChargingArea, &kChargingAreaTwo),
                         [](const ::testing::TestParamInfo<const Level*>& info) {
                             return std::string(info.param->mpScene);
                         });

} // namespace
} // namespace QuorvaneTest
