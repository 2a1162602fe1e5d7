// The castle, the Salamander's tower and the worm's lair as the game loads them
// (committed scenes, random draws fixed): each level's shape (the spawn stands on
// ground, the walk from the spawn reaches the exit or the fight, the exit is
// marked), the Salamander's wall ray across its arena, and one row per prop the
// hero meets: what it does within a time of the hero's approach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/SpeechBubbleTrigger.h"
#include "game/level/ChangeLevel.h"
#include "game/level/CheckPoint.h"
#include "game/level/IceEncasing.h"
#include "game/level/IcePillar.h"
#include "game/level/RuneSwitch.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/CollisionEvent.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;

constexpr uint16_t kKeyLeft = 0x25;
constexpr uint16_t kKeyRight = 0x27;
constexpr uint16_t kKeyDown = 0x28;
constexpr uint16_t kKeyJump = 0x20;
constexpr uint16_t kKeyAttack = 0x43; // C
constexpr uint16_t kKeyGodMode = 0x70; // F1

// The hero's moves, measured on the castle floor: a jump rises about 600 units,
// so every climb of these levels stays under 420 (70 %).
constexpr float kMaxClimb = 420.0f;

constexpr float kCastleFloor = -166.37f;

template <typename B>
B* BehaviourOn(GameObject* object) {
    if (!object) return nullptr;
    for (Behaviour* behaviour : object->GetAllBehaviours())
        if (auto* found = dynamic_cast<B*>(behaviour)) return found;
    return nullptr;
}

GameObject* ChildNamed(GameObject& parent, const char* name) {
    for (Transform* child : parent.GetTransform().GetAllChild())
        if (child && child->GetOwner() && child->GetOwner()->GetName() == OString(name)) return child->GetOwner();
    return nullptr;
}

// A level as the game loads it, the hero spawned at (x, y).
struct Level {
    Level(const char* scene, float x, float y, std::vector<std::pair<std::string, float>> extra = {}) {
        GameRandom::Seed(7);
        extra.push_back({"SpawnPositionX", x});
        extra.push_back({"SpawnPositionY", y});
        mpWorld = std::make_unique<SceneLoadWorld>(QUORVANE_SOURCE_DIR, extra);
        mpWorld->Load(scene);
        mpHero = mpWorld->Find("CharacterController");
    }
    float X() const { return mpHero->GetTransform().GetGlobalPosition()[0]; }
    float Y() const { return mpHero->GetTransform().GetGlobalPosition()[1]; }
    void Tap(uint16_t key, int frames = 2) {
        mpWorld->PressKey(key);
        mpWorld->Frames(frames);
        mpWorld->ReleaseKey(key);
    }
    std::string Where() const {
        std::ostringstream out;
        out << "the hero at (" << X() << ", " << Y() << ")";
        return out.str();
    }
    std::unique_ptr<SceneLoadWorld> mpWorld;
    GameObject* mpHero = nullptr;
};

// ---- the spawns stand on ground -----------------------------------------------------

struct Spawn {
    const char* mpScene;
    float mfX, mfY;
};

class SpawnStands : public ::testing::TestWithParam<Spawn> {};

TEST_P(SpawnStands, TheHeroSettlesOnTheGroundUnderTheSpawn) {
    const Spawn& s = GetParam();
    Level level(s.mpScene, s.mfX, s.mfY);
    ASSERT_NE(level.mpHero, nullptr);
    level.mpWorld->Frames(100);
    EXPECT_NEAR(level.X(), s.mfX, 5.0f) << s.mpScene;
    EXPECT_NEAR(level.Y(), s.mfY, 5.0f) << s.mpScene << ": no ground under the spawn, " << level.Where();
}

const Spawn kSpawns[] = {{"CastleFinal", 0.0f, -66.37f}, {"BossBattle", 20700.0f, 2211.0f},
                         {"BossFinal", -2121.0f, -1681.0f}};
INSTANTIATE_TEST_SUITE_P(Levels, SpawnStands, ::testing::ValuesIn(kSpawns),
                         [](const auto& info) { return std::string(info.param.mpScene); });

// ---- the castle ---------------------------------------------------------------------

// The hero's running jump on the castle floor, measured: from the take-off at full
// run to the landing on the same floor.
float RunningJumpLength() {
    Level level("CastleFinal", -1400.0f, -66.37f);
    level.mpWorld->Frames(20);
    level.Tap(kKeyGodMode);
    level.mpWorld->PressKey(kKeyRight);
    level.mpWorld->Frames(50); // full speed within half a second
    const float from = level.X();
    level.Tap(kKeyJump);
    level.mpWorld->FramesUntil([&] { return level.Y() > -66.37f + 50.0f; }, 50);
    level.mpWorld->FramesUntil([&] { return level.Y() < -66.37f + 5.0f; }, 60 * 6);
    return level.X() - from;
}

TEST(CastleFinalShape, TheClimbsAreWithinTheJumpTheGapsWithinTheRunningJumpAndTheExitIsMarked) {
    // Measured first: one engine at a time.
    const float jump = RunningJumpLength();
    Level level("CastleFinal", 0.0f, -66.37f);
    auto top = [&](const char* name) {
        GameObject* ground = level.mpWorld->Find(name);
        EXPECT_NE(ground, nullptr) << name;
        if (!ground) return 0.0f;
        const Transform& t = ground->GetTransform();
        return t.GetGlobalPosition()[1] + 0.5f * t.GetGlobalScale()[1];
    };
    auto edge = [&](const char* name, float side) {
        GameObject* ground = level.mpWorld->Find(name);
        if (!ground) return 0.0f;
        const Transform& t = ground->GetTransform();
        return t.GetGlobalPosition()[0] + side * 0.5f * t.GetGlobalScale()[0];
    };
    // Each floor's top over the one before it on the walk.
    float previous = kCastleFloor;
    for (const char* name : {"Floor", "Terrace", "PitFloor", "Rampart", "Gallery", "HallFloor", "LowStep",
                             "HighStep", "PitFloorEast", "Dais"}) {
        const float t = top(name);
        EXPECT_LE(t - previous, kMaxClimb) << name << " stands too high above the floor before it";
        if (std::string(name) != "Gallery") previous = t;
    }
    // The pits: each needs the jump (its far side stands higher than a walk
    // climbs, or is the pit's own low floor) and is well within the running jump.
    EXPECT_GT(jump, 1500.0f) << "the running jump is shorter than these levels were built for";
    const std::pair<const char*, const char*> pits[] = {{"Terrace", "Rampart"}, {"HighStep", "Dais"}};
    for (const auto& [before, after] : pits) {
        const float gap = edge(after, -1.0f) - edge(before, 1.0f);
        EXPECT_GT(gap, 400.0f) << before << " to " << after << ": not a gap";
        EXPECT_LE(gap, 0.6f * jump) << before << " to " << after << " is " << gap << " wide; the running jump carries "
                                    << jump;
    }
    GameObject* exit = level.mpWorld->Find("LevelExit");
    ASSERT_NE(exit, nullptr);
    ChangeLevel* change = BehaviourOn<ChangeLevel>(exit);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->mnNextLevelID, 8);
    EXPECT_NE(ChildNamed(*exit, "ExitPortal"), nullptr) << "the exit has no portal to see";
    // The enemies stay away from the exit: the nearest 2000 units off.
    const float exitX = exit->GetTransform().GetGlobalPosition()[0];
    for (GameObject* object : level.mpWorld->Objects()) {
        const std::string name = object->GetName().c_str();
        if (name != "Goblin" && name != "Charger" && name != "Bat") continue;
        EXPECT_GT(std::fabs(object->GetTransform().GetGlobalPosition()[0] - exitX), 2000.0f)
            << name << " stands at the exit";
    }
    // The bat's notice, its own child (the goblins have one each too).
    GameObject* bat = level.mpWorld->Find("Bat");
    ASSERT_NE(bat, nullptr);
    GameObject* alert = ChildNamed(*bat, "AlertRadius");
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->GetComponent<Circle>(), nullptr);
    EXPECT_TRUE(alert->IsActive());
}

// The walk's faces, where a jump is taken, and the floors the hero stands on.
bool BeforeAFace(float x) {
    return (x > 1900.0f && x < 2200.0f) || (x > 4900.0f && x < 6200.0f) || (x > 13700.0f && x < 14000.0f) ||
           (x > 14500.0f && x < 14800.0f) || (x > 15900.0f && x < 17000.0f);
}

bool OnAFloor(float y) {
    for (const float rise : {0.0f, 200.0f, 250.0f, 300.0f, 400.0f})
        if (std::fabs(y - (kCastleFloor + 100.0f + rise)) < 30.0f) return true;
    return false;
}

TEST(CastleFinalShape, AWalkFromTheSpawnJumpsTheStepsDropsThroughTheGalleryAndReachesTheExit) {
    Level level("CastleFinal", 0.0f, -66.37f);
    level.mpWorld->Frames(20);
    level.Tap(kKeyGodMode);
    level.mpWorld->PressKey(kKeyRight);
    float lastY = level.Y();
    bool bDropped = false;
    for (int frames = 0; frames < 60 * 60 && level.mpWorld->RequestedScene() != "BossBattle.qscene"; ++frames) {
        const float x = level.X(), y = level.Y();
        const bool bStill = std::fabs(y - lastY) < 0.5f;
        lastY = y;
        const bool bOnGallery = x > 8000.0f && x < 10400.0f && std::fabs(y - (kCastleFloor + 500.0f)) < 30.0f;
        if (bStill && !OnAFloor(y)) {
            // Held against a wall in the air, the hero lets go until it slides down.
            level.mpWorld->ReleaseKey(kKeyRight);
            level.Tap(kKeyLeft, 3);
            level.mpWorld->Frames(30);
            level.mpWorld->PressKey(kKeyRight);
        } else if (bStill && bOnGallery && x > 8300.0f && !bDropped) {
            // The drop is taken standing: let go, stop, then down and jump.
            level.mpWorld->ReleaseKey(kKeyRight);
            level.mpWorld->Frames(40);
            level.mpWorld->PressKey(kKeyDown);
            level.mpWorld->Frames(3);
            level.Tap(kKeyJump);
            level.mpWorld->Frames(10);
            level.mpWorld->ReleaseKey(kKeyDown);
            level.mpWorld->PressKey(kKeyRight);
            bDropped = true;
        } else if (bStill && BeforeAFace(x)) {
            level.Tap(kKeyJump);
        } else {
            level.mpWorld->Frames(1);
        }
    }
    EXPECT_EQ(level.mpWorld->RequestedScene(), "BossBattle.qscene") << "the exit was not reached: " << level.Where();
    EXPECT_TRUE(bDropped) << "the walk never stood on the gallery";
}

TEST(CastleFinalShape, OnTheGalleryTheWallStopsEveryJumpTheWayOnIsTheDrop) {
    Level level("CastleFinal", 9800.0f, kCastleFloor + 510.0f);
    level.mpWorld->Frames(20);
    level.Tap(kKeyGodMode);
    ASSERT_NEAR(level.Y(), kCastleFloor + 500.0f, 30.0f) << "the gallery does not hold the hero";
    level.mpWorld->PressKey(kKeyRight);
    float farthest = level.X();
    for (int jumps = 0; jumps < 4; ++jumps) {
        level.Tap(kKeyJump);
        for (int i = 0; i < 60 * 4; ++i) {
            level.mpWorld->Frames(1);
            farthest = std::max(farthest, level.X());
        }
    }
    EXPECT_LT(farthest, 10400.0f) << "the hero got past the gallery wall without the drop: " << level.Where();
    EXPECT_GT(level.Y(), kCastleFloor + 300.0f) << "the hero left the gallery without the drop";
    // Down and jump, standing: through the gallery onto the floor, and on under the
    // wall.
    level.mpWorld->ReleaseKey(kKeyRight);
    level.mpWorld->Frames(40);
    level.mpWorld->PressKey(kKeyDown);
    level.mpWorld->Frames(3);
    level.Tap(kKeyJump);
    level.mpWorld->Frames(10);
    level.mpWorld->ReleaseKey(kKeyDown);
    level.mpWorld->PressKey(kKeyRight);
    EXPECT_GT(level.mpWorld->FramesUntil([&] { return level.X() > 10700.0f; }, 60 * 8), 0)
        << "the drop did not lead on under the gallery wall: " << level.Where();
    EXPECT_NEAR(level.Y(), kCastleFloor + 100.0f, 30.0f);
}

// ---- the Salamander's tower ---------------------------------------------------------

TEST(BossBattleShape, DownTheShaftTheRuneWallStopsTheHeroItsSwitchOpensItAndTheArenaStartsTheFight) {
    Level level("BossBattle", 20700.0f, 2211.0f);
    level.mpWorld->Frames(20);
    level.Tap(kKeyGodMode);
    level.mpWorld->PressKey(kKeyLeft);
    const int down = level.mpWorld->FramesUntil(
        [&] { return level.X() < 15400.0f && std::fabs(level.Y() - 1100.0f) < 30.0f; }, 60 * 20);
    ASSERT_GT(down, 0) << "the shaft did not lead down to the rune wall: " << level.Where();
    level.mpWorld->Frames(30);
    level.mpWorld->ReleaseKey(kKeyLeft);
    EXPECT_NEAR(level.X(), 15280.0f, 30.0f) << "the rune wall does not stop the hero";
    level.mpWorld->Frames(10);
    level.Tap(kKeyAttack);
    GameObject* wall = level.mpWorld->Find("SwitchWall");
    ASSERT_NE(wall, nullptr);
    ASSERT_GT(level.mpWorld->FramesUntil([&] { return wall->GetTransform().GetGlobalPosition()[1] < -500.0f; },
                                         60 * 12),
              0)
        << "the rune wall did not sink after the hit on its switch";
    level.mpWorld->Frames(10);
    level.mpWorld->PressKey(kKeyLeft);
    // The introduction hides the hero while its video plays.
    EXPECT_GT(level.mpWorld->FramesUntil([&] { return !level.mpHero->IsActive(); }, 60 * 10), 0)
        << "the introduction did not start: " << level.Where();
}

TEST(BossBattleShape, InAWalkAcrossTheArenaTheSalamandersWallRayMeetsOnlyItsBarriers) {
    // The hero enters the arena at its east end and walks to its west barrier; at
    // every frame the boss's ray (550 units along its facing, on the enemies' ray
    // layer, from the boss's height) is cast from the hero's place both ways.
    Level level("BossBattle", 14500.0f, 1100.0f);
    GameObject* boss = level.mpWorld->Find("Salamander");
    ASSERT_NE(boss, nullptr);
    const float y = boss->GetTransform().GetGlobalPosition()[1];
    level.mpWorld->Frames(20);
    level.Tap(kKeyGodMode);
    level.mpWorld->PressKey(kKeyLeft);
    const CollisionSystem& collision = *level.mpWorld->Engine().GetSystem<CollisionSystem>();
    int casts = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        level.mpWorld->Frames(1);
        const float x = level.X();
        if (x < 11700.0f || x > 14600.0f) continue;
        for (const float sign : {-1.0f, 1.0f}) {
            CollisionEvent hit;
            const bool bHit = collision.RaycastFirstHit(Math::Vector4(sign, 0.0f, 0.0f, 0.0f),
                                                        Math::Vector4(x, y, 0.0f, 1.0f), &hit, 550.0f,
                                                        kEnemyRayLayer, false);
            if (!bHit || !hit.mpOtherObject) continue;
            const std::string met = hit.mpOtherObject->GetName().c_str();
            if (met == "CharacterController" || met == "Salamander") continue;
            EXPECT_TRUE(met == "BossBarrier_left" || met == "BossBarrier_right")
                << "from x " << x << " facing " << sign << " the ray met " << met;
            ++casts;
        }
    }
    EXPECT_GT(casts, 0) << "the ray never met a barrier";
}

TEST(BossBattleShape, TheSalamanderHasAFightsWorthOfHealthAndTakesTheHerosSwordHits) {
    Level level("BossBattle", 13600.0f, 1100.0f);
    GameObject* boss = level.mpWorld->Find("Salamander");
    ASSERT_NE(boss, nullptr);
    PrimativeEnemy* health = BehaviourOn<PrimativeEnemy>(boss);
    ASSERT_NE(health, nullptr);
    // Enough for a minute or two of a player's sword and skills (about 16 points a
    // second from a hero who never lets go), not the three minutes and more of 1000.
    EXPECT_FLOAT_EQ(health->mfMaximumHealth, 600.0f);
    level.mpWorld->Frames(20);
    level.Tap(kKeyGodMode);
    // The introduction hides the hero for its video, then hands the fight over.
    ASSERT_GT(level.mpWorld->FramesUntil([&] { return !level.mpHero->IsActive(); }, 60 * 5), 0)
        << "the introduction did not start: " << level.Where();
    ASSERT_GT(level.mpWorld->FramesUntil([&] { return level.mpHero->IsActive(); }, 60 * 8), 0);
    const float full = health->mfCurrentHealth;
    uint16_t held = 0;
    for (int i = 0; i < 50 * 15 && health->mfCurrentHealth >= full; ++i) {
        const float dx = boss->GetTransform().GetGlobalPosition()[0] - level.X();
        const uint16_t want = std::fabs(dx) > 250.0f ? (dx < 0.0f ? kKeyLeft : kKeyRight) : 0;
        if (want != held) {
            if (held) level.mpWorld->ReleaseKey(held);
            if (want) level.mpWorld->PressKey(want);
            held = want;
        }
        if (!want && i % 20 == 0) {
            // Face it, then strike.
            level.Tap(dx < 0.0f ? kKeyLeft : kKeyRight, 1);
            level.Tap(kKeyAttack);
        } else {
            level.mpWorld->Frames(1);
        }
    }
    EXPECT_LT(health->mfCurrentHealth, full) << "no sword hit reached the Salamander; " << level.Where();
}

// ---- the worm's lair ----------------------------------------------------------------

TEST(BossFinalShape, TheFloorsTheFightNeedsStandAndThePortalIsMarked) {
    Level level("BossFinal", -2121.0f, -1681.0f, {{"WormMaxHP", 200.0f}, {"WormCurHP", 200.0f}});
    // The tops the relays, the charges and the spit were set for.
    const std::pair<const char*, float> floors[] = {
        {"Ledge", -1781.0f}, {"UpperFloor", -2260.0f}, {"MiddleFloor", -3600.0f}, {"LowerFloor", -4400.0f}};
    float previous = 1e9f;
    for (const auto& [name, top] : floors) {
        GameObject* ground = level.mpWorld->Find(name);
        ASSERT_NE(ground, nullptr) << name;
        const Transform& t = ground->GetTransform();
        EXPECT_NEAR(t.GetGlobalPosition()[1] + 0.5f * t.GetGlobalScale()[1], top, 0.5f) << name;
        EXPECT_LT(top, previous) << name << ": the way down goes down";
        previous = top;
    }
    GameObject* controller = level.mpWorld->Find("WormController");
    ASSERT_NE(controller, nullptr);
    for (int stage = 0; stage <= 4; ++stage)
        EXPECT_NE(ChildNamed(*controller, ("StageRelay" + std::to_string(stage)).c_str()), nullptr) << stage;
    GameObject* portal = level.mpWorld->Find("EndWormPortal");
    ASSERT_NE(portal, nullptr);
    ChangeLevel* change = BehaviourOn<ChangeLevel>(portal);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->mnNextLevelID, 11);
}

// ---- the props ----------------------------------------------------------------------

struct PropRow {
    const char* mpBehaviour;
    const char* mpScene;
    const char* mpProp;
    float mfSpawnX, mfSpawnY;
    uint16_t mnWalkKey;   // held from the start (0 none)
    int mnWalkFrames;     // then released
    bool mbAttack;        // then attacks, every half second
    float mfSeconds;      // the time bound
    std::function<bool(GameObject&)> mDone;
    const char* mpWhat;   // what it must do
};

const PropRow kPropRows[] = {
    {"SpeechBubbleTrigger", "CastleFinal", "SpeechBubble", 0.0f, -66.37f, kKeyRight, 20, false, 2.0f,
     [](GameObject& o) { return BehaviourOn<SpeechBubbleTrigger>(&o)->mbTriggered; }, "shows its hint"},
    {"IcePillar", "CastleFinal", "IcePillar", -700.0f, -66.37f, kKeyLeft, 20, true, 3.0f,
     [](GameObject& o) { return BehaviourOn<IcePillar>(&o)->GetShake().GetTimeLeft() > 0.0f; },
     "shakes at the hero's hit"},
    {"IceEncasing", "CastleFinal", "IceEncasing", 2650.0f, kCastleFloor + 360.0f, 0, 0, true, 3.0f,
     [](GameObject& o) { return BehaviourOn<IceEncasing>(&o)->GetHitCount() > 0; }, "cracks at the hero's hits"},
    {"CheckPoint", "CastleFinal", "CheckPoint", 2900.0f, kCastleFloor + 350.0f, kKeyRight, 30, false, 3.0f,
     [](GameObject& o) { return BehaviourOn<CheckPoint>(&o)->mbActivated; }, "holds the hero and glows"},
    {"RuneSwitch", "BossBattle", "RuneSwitch", 15290.0f, 1100.0f, kKeyLeft, 10, true, 3.0f,
     [](GameObject& o) { return BehaviourOn<RuneSwitch>(&o)->mbIsActivated; }, "breaks and opens the wall"},
};

class CastleBossesProps : public ::testing::TestWithParam<PropRow> {};

TEST_P(CastleBossesProps, ThePropAnswersTheHerosApproach) {
    const PropRow& row = GetParam();
    Level level(row.mpScene, row.mfSpawnX, row.mfSpawnY);
    GameObject* prop = level.mpWorld->Find(row.mpProp);
    ASSERT_NE(prop, nullptr) << row.mpProp << " in " << row.mpScene;
    level.mpWorld->Frames(30);
    level.Tap(kKeyGodMode);
    const int limit = static_cast<int>(row.mfSeconds * 50.0f);
    int frames = 0;
    bool bDone = false;
    if (row.mnWalkKey) level.mpWorld->PressKey(row.mnWalkKey);
    for (; frames < limit && !bDone; ++frames) {
        if (frames == row.mnWalkFrames && row.mnWalkKey) level.mpWorld->ReleaseKey(row.mnWalkKey);
        if (row.mbAttack && frames > row.mnWalkFrames && frames % 25 == 0) {
            level.Tap(kKeyAttack);
            frames += 1;
        } else {
            level.mpWorld->Frames(1);
        }
        bDone = row.mDone(*prop);
    }
    EXPECT_TRUE(bDone) << row.mpBehaviour << " in " << row.mpScene << ": " << row.mpProp << " did not "
                       << row.mpWhat << " within " << row.mfSeconds << " s; " << level.Where();
}

INSTANTIATE_TEST_SUITE_P(Props, CastleBossesProps, ::testing::ValuesIn(kPropRows),
                         [](const auto& info) { return std::string(info.param.mpBehaviour); });

} // namespace
} // namespace QuorvaneTest
