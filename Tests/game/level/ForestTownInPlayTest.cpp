// The tutorial, the forest and the town as the game loads them, played by the
// hero's own moves (random draws fixed): a table of the props' behaviours, each
// from the hero's approach within a time bound (the foreground bush fades while
// the hero is behind it and comes back, both pillars land on their stones, the
// vines platform shakes under a hit and falls under the blast, the training post
// shakes), and each level's shape: the spawn stands on ground, the exit is marked,
// every step and gap of the walk is within the jump measured on the level itself,
// the bough drops the hero through, the low beam lets only a roll pass, the
// rallying goblin's pack comes down onto open ground; and a table of the enemies
// on the way, each standing on (or flying over) a floor of the walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "game/enemies/GoblinAI.h"
#include "game/level/FallingPillar.h"
#include "game/level/VinesPlatform.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;

constexpr uint16_t kKeyLeft = 37;
constexpr uint16_t kKeyRight = 39;
constexpr uint16_t kKeyDown = 40;
constexpr uint16_t kKeySpace = 32; // "Jump"
constexpr uint16_t kKeyCtrl = 17;  // "Roll"
constexpr uint16_t kKeyC = 67;     // "Attack"
constexpr uint16_t kKeyZ = 90;     // "Skill Y": the force blast on the ground, the uppercut in the air
constexpr int kFramesPerSecond = 50;

std::unique_ptr<SceneLoadWorld> LoadAt(const char* scene, float x, float y) {
    GameRandom::Seed(7);
    auto world = std::make_unique<SceneLoadWorld>(
        QUORVANE_SOURCE_DIR, std::vector<std::pair<std::string, float>>{{"SpawnPositionX", x}, {"SpawnPositionY", y}});
    world->Load(scene);
    return world;
}

// The hero put down 30 above the floor at x (its centre 130 above the floor's top)
// and left to land: a hero placed touching a floor within 600 of its end is thrown
// sideways by the first contact, so the tests' own places start in the air.
std::unique_ptr<SceneLoadWorld> DropAt(const char* scene, float x, float floorTop) {
    auto world = LoadAt(scene, x, floorTop + 130.0f);
    world->Frames(40);
    return world;
}

Math::Vector4 At(SceneLoadWorld& world, const char* name) {
    GameObject* object = world.Find(name);
    return object ? object->GetTransform().GetGlobalPosition() : Math::Vector4();
}
float HeroX(SceneLoadWorld& world) { return At(world, "CharacterController")[0]; }
float HeroY(SceneLoadWorld& world) { return At(world, "CharacterController")[1]; }

void Tap(SceneLoadWorld& world, uint16_t key, int frames = 2) {
    world.PressKey(key);
    world.Frames(frames);
    world.ReleaseKey(key);
}

template <typename B>
B* BehaviourOf(GameObject* object) {
    if (!object) return nullptr;
    for (Behaviour* behaviour : object->GetAllBehaviours())
        if (auto* found = dynamic_cast<B*>(behaviour)) return found;
    return nullptr;
}

float SpriteAlpha(SceneLoadWorld& world, const char* name) {
    GameObject* object = world.Find(name);
    SpriteRenderer* sprite = object ? object->GetComponent<SpriteRenderer>() : nullptr;
    return sprite ? sprite->GetTintPerc() : -1.0f;
}

std::string Where(SceneLoadWorld& world) {
    std::ostringstream out;
    out << "hero at (" << HeroX(world) << ", " << HeroY(world) << ")";
    return out.str();
}

// ---- the props, from the hero's approach --------------------------------------------

// A row: what must happen; "" when it did, else what was seen.
struct PropRow {
    const char* mpName;
    const char* mpScene;
    std::string (*mpRun)();
};

std::string BushFadesAndComesBack() {
    // Spawned behind the bush (12700..13100), the hero walks out of it to the left.
    auto world = DropAt("ForestFinal", 12900.0f, 360.0f);
    const int faded = world->FramesUntil([&] { return SpriteAlpha(*world, "ForegroundBush") < 0.4f; },
                                         kFramesPerSecond);
    if (faded < 0)
        return "the bush did not fade within 1 s with the hero behind it (alpha " +
               std::to_string(SpriteAlpha(*world, "ForegroundBush")) + ", " + Where(*world) + ")";
    world->PressKey(kKeyLeft);
    const int back = world->FramesUntil([&] { return SpriteAlpha(*world, "ForegroundBush") > 0.99f; },
                                        2 * kFramesPerSecond);
    world->ReleaseKey(kKeyLeft);
    if (back < 0)
        return "the bush did not come back within 2 s of the hero walking out (alpha " +
               std::to_string(SpriteAlpha(*world, "ForegroundBush")) + ", " + Where(*world) + ")";
    if (HeroX(*world) > 12650.0f) return "the bush came back with the hero still behind it, " + Where(*world);
    return "";
}

// The hero, standing left of a pillar and facing it, casts the force blast: the
// pillar topples to the right and lands on its stone within 5 s.
std::string PillarLands(const char* scene, float heroX, float floorTop) {
    auto world = DropAt(scene, heroX, floorTop);
    GameObject* top = world->Find("FallingPillar");
    GameObject* stone = world->Find("PillarStone");
    FallingPillar* pillar = BehaviourOf<FallingPillar>(top);
    if (!pillar || !stone) return "no pillar or no stone";
    const float standingX = top->GetTransform().GetGlobalPosition()[0];
    Tap(*world, kKeyZ);
    const int landed = world->FramesUntil([&] { return pillar->IsLanded(); }, 5 * kFramesPerSecond);
    const Math::Vector4 at = top->GetTransform().GetGlobalPosition();
    const float angle = top->GetTransform().GetGlobalRotation().ToEuler()[2];
    std::ostringstream seen;
    seen << "pillar top at (" << at[0] << ", " << at[1] << "), turned " << angle << " degrees, " << Where(*world);
    if (landed < 0) return "the pillar did not land within 5 s of the blast: " + seen.str();
    if (!(at[0] > standingX + 100.0f)) return "the pillar did not fall to the right, toward its stone: " + seen.str();
    RigidBody* stoneBody = stone->GetComponent<RigidBody>();
    if (!stoneBody || !stoneBody->Get_IsStaticState()) return "the stone does not hold still: " + seen.str();
    // Landed for good: one more second changes nothing.
    world->Frames(kFramesPerSecond);
    const float later = top->GetTransform().GetGlobalRotation().ToEuler()[2];
    if (std::fabs(later - angle) > 0.5f) return "the landed pillar still turns: " + seen.str();
    return "";
}

std::string TownPillarLands() { return PillarLands("Town", -5050.0f, -1316.0f); }
std::string TutorialPillarLands() { return PillarLands("Tutorial", 7850.0f, -1715.0f); }

float PlatformY(SceneLoadWorld& world) {
    VinesPlatform* vines = BehaviourOf<VinesPlatform>(world.Find("VinesPlatform"));
    GameObject* platform = vines ? vines->GetPlatform() : nullptr;
    return platform ? platform->GetTransform().GetGlobalPosition()[1] : 0.0f;
}

std::string VinesPlatformFallsUnderTheBlast() {
    // On the west roof's edge, facing the vines.
    auto world = DropAt("Town", 1840.0f, -966.0f);
    const float hung = PlatformY(*world);
    Tap(*world, kKeyZ);
    const int fell = world->FramesUntil([&] { return PlatformY(*world) < hung - 250.0f; }, 3 * kFramesPerSecond);
    if (fell < 0)
        return "the platform did not fall 250 within 3 s of the blast (from " + std::to_string(hung) + " to " +
               std::to_string(PlatformY(*world)) + ", " + Where(*world) + ")";
    return "";
}

std::string VinesShakeUnderAHit() {
    auto world = DropAt("Town", 1840.0f, -966.0f);
    const float hung = PlatformY(*world);
    VinesPlatform* vines = BehaviourOf<VinesPlatform>(world->Find("VinesPlatform"));
    if (!vines) return "no vines";
    Tap(*world, kKeyC);
    const int shook = world->FramesUntil([&] { return vines->GetShake().GetIntensity() > 0.0f; }, kFramesPerSecond);
    if (shook < 0) return "the vines did not shake within 1 s of the hit, " + Where(*world);
    world->Frames(kFramesPerSecond);
    // Bumped by the hero's lunge it may stir, but it hangs on.
    if (std::fabs(PlatformY(*world) - hung) > 20.0f)
        return "a hit dropped the platform (from " + std::to_string(hung) + " to " + std::to_string(PlatformY(*world)) +
               ")";
    return "";
}

std::string TrainingPostShakes() {
    auto world = LoadAt("Tutorial", 2500.0f, -1615.0f);
    world->Frames(20);
    FallingPillar* post = BehaviourOf<FallingPillar>(world->Find("TrainingPost"));
    if (!post) return "no training post";
    Tap(*world, kKeyC);
    const int shook = world->FramesUntil([&] { return post->GetShake().GetIntensity() > 0.0f; }, kFramesPerSecond);
    if (shook < 0) return "the post did not shake within 1 s of the hit, " + Where(*world);
    return "";
}

const PropRow kPropRows[] = {
    {"BushFadesAndComesBack", "ForestFinal", &BushFadesAndComesBack},
    {"PillarLandsOnItsStopper", "Town", &TownPillarLands},
    {"TutorialPillarLandsOnItsStopper", "Tutorial", &TutorialPillarLands},
    {"VinesPlatformFallsUnderTheBlast", "Town", &VinesPlatformFallsUnderTheBlast},
    {"VinesShakeUnderAHit", "Town", &VinesShakeUnderAHit},
    {"TrainingPostShakesUnderAHit", "Tutorial", &TrainingPostShakes},
};

class ForestTownProps : public ::testing::TestWithParam<PropRow> {};

TEST_P(ForestTownProps, BehavesFromTheHerosApproach) {
    const PropRow& row = GetParam();
    const std::string seen = row.mpRun();
    EXPECT_EQ(seen, "") << row.mpName << " in " << row.mpScene << ": " << seen;
}

INSTANTIATE_TEST_SUITE_P(Game, ForestTownProps, ::testing::ValuesIn(kPropRows),
                         [](const ::testing::TestParamInfo<PropRow>& info) { return std::string(info.param.mpName); });

// ---- the levels' shape ----------------------------------------------------------------

// The hero's reach measured on the level, from a place on a floor with room to
// the right: a jump straight up tapped (height), the same with the skill cast on
// the way up (the best of a few moments: height), and a tapped jump from a stand
// with right held (the way covered until the hero is back at the height it left,
// or runs into something: less than it could).
struct Reach {
    float mfTapHeight = 0.0f;
    float mfAerialHeight = 0.0f;
    float mfWay = 0.0f;
};

float PeakAfter(SceneLoadWorld& world, float y0, int frames) {
    float peak = y0;
    for (int i = 0; i < frames; ++i) {
        world.Frames(1);
        peak = std::max(peak, HeroY(world));
    }
    return peak - y0;
}

Reach Measure(const char* scene, float x, float floorTop) {
    Reach reach;
    {
        auto world = DropAt(scene, x, floorTop);
        const float y0 = HeroY(*world);
        Tap(*world, kKeySpace, 1);
        reach.mfTapHeight = PeakAfter(*world, y0, 3 * kFramesPerSecond);
    }
    {
        // The skill held: its press casts on the ground; the jump then casts it
        // again in the air at once.
        auto world = DropAt(scene, x, floorTop);
        const float y0 = HeroY(*world);
        world->PressKey(kKeyZ);
        world->Frames(kFramesPerSecond);
        Tap(*world, kKeySpace, 1);
        reach.mfAerialHeight = PeakAfter(*world, y0, 3 * kFramesPerSecond);
        world->ReleaseKey(kKeyZ);
    }
    {
        auto world = DropAt(scene, x, floorTop);
        const float x0 = HeroX(*world);
        const float y0 = HeroY(*world);
        world->PressKey(kKeyRight);
        Tap(*world, kKeySpace, 1);
        float last = x0;
        for (int i = 0; i < 3 * kFramesPerSecond; ++i) {
            world->Frames(1);
            const bool bUp = i > 10;
            if (bUp && (HeroY(*world) <= y0 + 0.5f || std::fabs(HeroX(*world) - last) < 0.01f)) break;
            last = HeroX(*world);
        }
        reach.mfWay = last - x0;
    }
    return reach;
}

// A floor of the walk, by name, as loaded: its left and right ends and its top.
struct Floor {
    float mfX0, mfX1, mfTop;
};

Floor FloorOf(SceneLoadWorld& world, const char* name) {
    GameObject* object = world.Find(name);
    if (!object) return {0, 0, -1e9f};
    const Math::Vector4 p = object->GetTransform().GetGlobalPosition();
    const Math::Vector4 s = object->GetTransform().GetGlobalScale();
    return {p[0] - 0.5f * std::fabs(s[0]), p[0] + 0.5f * std::fabs(s[0]), p[1] + 0.5f * s[1]};
}

enum class eHow { Walk, Jump, AerialJump, Pit, Drop };

struct Step {
    const char* mpFloor;
    eHow meHow; // how the hero gets onto it from the step before
};

struct LevelShape {
    const char* mpScene;
    float mfSpawnX, mfSpawnY;
    float mfMeasureX, mfMeasureTop; // where the reach is measured
    std::vector<Step> maWalk;
    bool mbMarkedExit;
};

// The margins a player gets: a step at least 100 under the jump, a gap at least
// 300 narrower than the way a jump covers in its first second.
constexpr float kRiseMargin = 100.0f;
constexpr float kGapMargin = 300.0f;
// The cliff that asks for the skill in the air: above the plain jump, 50 under
// the jump with the skill.
constexpr float kAerialMargin = 50.0f;

const LevelShape kShapes[] = {
    {"Tutorial", 2500.0f, -1615.0f, 1550.0f, -1715.0f,
     {{"Ground", eHow::Walk}, {"Pit", eHow::Pit}, {"Clearing", eHow::Jump}, {"Cliff", eHow::AerialJump}},
     false},
    {"ForestFinal", -1100.0f, 410.0f, -1850.0f, 310.0f,
     {{"Ground", eHow::Walk},
      {"Pit1", eHow::Pit},
      {"Bank", eHow::Jump},
      {"Rise", eHow::Jump},
      {"Crown", eHow::Jump},
      {"Bough", eHow::Walk},
      {"GoblinFloor", eHow::Drop},
      {"Pit2", eHow::Pit},
      {"Glade", eHow::Jump}},
     true},
    {"Town", -5217.0f, -1216.0f, -6150.0f, -1316.0f,
     {{"Street", eHow::Walk},
      {"Pit", eHow::Pit},
      {"Square", eHow::Jump},
      {"RoofWest", eHow::Jump},
      {"Alley", eHow::Pit},
      {"RoofEast", eHow::Jump},
      {"Yard", eHow::Drop},
      {"Awning", eHow::Jump},
      {"Terrace", eHow::Jump}},
     true},
};

class ForestTownShape : public ::testing::TestWithParam<LevelShape> {};

TEST_P(ForestTownShape, TheSpawnStandsOnGround) {
    const LevelShape& shape = GetParam();
    auto world = LoadAt(shape.mpScene, shape.mfSpawnX, shape.mfSpawnY);
    world->Frames(kFramesPerSecond);
    EXPECT_NEAR(HeroX(*world), shape.mfSpawnX, 5.0f) << shape.mpScene;
    EXPECT_NEAR(HeroY(*world), shape.mfSpawnY, 5.0f) << shape.mpScene << ": the hero fell from its spawn";
}

TEST_P(ForestTownShape, TheExitIsMarked) {
    const LevelShape& shape = GetParam();
    auto world = LoadAt(shape.mpScene, shape.mfSpawnX, shape.mfSpawnY);
    GameObject* exit = world->Find("LevelExit");
    if (!shape.mbMarkedExit) {
        // The tutorial leaves by its own ending; its manager is there.
        EXPECT_EQ(exit, nullptr);
        EXPECT_NE(world->Find("TutorialManager"), nullptr);
        return;
    }
    ASSERT_NE(exit, nullptr) << shape.mpScene;
    GameObject* portal = world->Find("ExitPortal");
    ASSERT_NE(portal, nullptr) << shape.mpScene;
    ASSERT_NE(portal->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(portal->GetTransform().GetParent()->GetOwner(), exit);
    EXPECT_NE(portal->GetComponent<SpriteRenderer>(), nullptr);
    // The portal stands on the last floor of the walk.
    const Floor last = FloorOf(*world, shape.maWalk.back().mpFloor);
    const Math::Vector4 at = portal->GetTransform().GetGlobalPosition();
    EXPECT_GT(at[0], last.mfX0) << shape.mpScene;
    EXPECT_LT(at[0], last.mfX1) << shape.mpScene;
    EXPECT_NEAR(at[1] - 0.5f * portal->GetTransform().GetGlobalScale()[1], last.mfTop, 1.0f) << shape.mpScene;
}

TEST_P(ForestTownShape, EveryStepAndGapOfTheWalkIsWithinTheMeasuredJump) {
    const LevelShape& shape = GetParam();
    const Reach reach = Measure(shape.mpScene, shape.mfMeasureX, shape.mfMeasureTop);
    ASSERT_GT(reach.mfTapHeight, 0.0f) << shape.mpScene << ": the hero did not jump";
    ASSERT_GT(reach.mfWay, 0.0f) << shape.mpScene << ": the measuring jump went nowhere";
    std::printf("%s: tapped jump %.0f high, with the skill %.0f, %.0f far\n", shape.mpScene, reach.mfTapHeight,
                reach.mfAerialHeight, reach.mfWay);
    auto world = LoadAt(shape.mpScene, shape.mfSpawnX, shape.mfSpawnY);
    Floor from = FloorOf(*world, shape.maWalk.front().mpFloor);
    ASSERT_GT(from.mfTop, -1e8f) << shape.maWalk.front().mpFloor;
    // The spawn is on the first floor.
    EXPECT_GT(shape.mfSpawnX, from.mfX0);
    EXPECT_LT(shape.mfSpawnX, from.mfX1);
    EXPECT_NEAR(shape.mfSpawnY - 100.0f, from.mfTop, 1.0f);
    for (size_t i = 1; i < shape.maWalk.size(); ++i) {
        const Step& step = shape.maWalk[i];
        const Floor to = FloorOf(*world, step.mpFloor);
        ASSERT_GT(to.mfTop, -1e8f) << step.mpFloor << " is missing";
        const std::string where = std::string(shape.mpScene) + ": onto " + step.mpFloor;
        if (step.meHow == eHow::Pit) {
            // Below the way; a jump climbs back out of it.
            EXPECT_LT(to.mfTop, from.mfTop) << where;
            EXPECT_LE(from.mfTop - to.mfTop, reach.mfTapHeight - kRiseMargin) << where;
            EXPECT_LE(to.mfX1 - to.mfX0, reach.mfWay - kGapMargin) << where << ": the pit is too wide";
            continue; // the gap is measured from the floor before the pit
        }
        const float gap = to.mfX0 - from.mfX1;
        const float rise = to.mfTop - from.mfTop;
        switch (step.meHow) {
        case eHow::Walk:
            EXPECT_LE(std::fabs(gap), 1.0f) << where;
            EXPECT_LE(std::fabs(rise), 1.0f) << where;
            break;
        case eHow::Jump:
            EXPECT_LE(gap, reach.mfWay - kGapMargin) << where;
            EXPECT_LE(rise, reach.mfTapHeight - kRiseMargin) << where << " (tapped jump "
                                                             << reach.mfTapHeight << ")";
            break;
        case eHow::AerialJump:
            EXPECT_GT(rise, reach.mfTapHeight) << where << ": a plain jump should not do";
            EXPECT_LE(rise, reach.mfAerialHeight - kAerialMargin) << where << " (jump and skill "
                                                                << reach.mfAerialHeight << ")";
            break;
        case eHow::Drop:
            EXPECT_LT(rise, 0.0f) << where;
            break;
        case eHow::Pit:
            break;
        }
        from = to;
    }
}

std::string ShapeName(const ::testing::TestParamInfo<LevelShape>& info) { return info.param.mpScene; }

INSTANTIATE_TEST_SUITE_P(Game, ForestTownShape, ::testing::ValuesIn(kShapes), ShapeName);

TEST(ForestTownWalk, TheForestBoughDropsTheHeroOntoTheGoblinsFloor) {
    auto world = DropAt("ForestFinal", 7600.0f, 910.0f);
    ASSERT_NEAR(HeroY(*world), 1010.0f, 5.0f) << "the hero does not stand on the bough";
    world->PressKey(kKeyDown);
    world->Frames(5);
    Tap(*world, kKeySpace);
    world->Frames(3 * kFramesPerSecond);
    world->ReleaseKey(kKeyDown);
    EXPECT_NEAR(HeroY(*world), 460.0f, 5.0f) << "down and jump did not drop the hero onto the goblins' floor, "
                                             << Where(*world);
}

TEST(ForestTownWalk, OnlyARollPassesUnderTheTutorialsLowBeam) {
    // The beam spans 11820..11860 on the cliff; the hero runs at it from 11000 and,
    // at full run, rolls as it comes within 100 of it (the roll carries on the
    // run's speed, which damping takes within about 300).
    for (const bool bRoll : {false, true}) {
        auto world = DropAt("Tutorial", 11000.0f, -1065.0f);
        world->PressKey(kKeyRight);
        const int near = world->FramesUntil([&] { return HeroX(*world) > 11670.0f; }, 2 * kFramesPerSecond);
        ASSERT_GE(near, 0) << "the hero did not run up to the beam, " << Where(*world);
        if (bRoll) Tap(*world, kKeyCtrl);
        world->Frames(2 * kFramesPerSecond);
        world->ReleaseKey(kKeyRight);
        if (bRoll)
            EXPECT_GT(HeroX(*world), 11910.0f) << "the roll did not pass under the beam, " << Where(*world);
        else
            EXPECT_LT(HeroX(*world), 11820.0f) << "walking passed the beam, " << Where(*world);
    }
}

TEST(ForestTownWalk, TheRallyingGoblinsPackComesDownOntoTheOpenYard) {
    auto world = LoadAt("Town", -5217.0f, -1216.0f);
    world->Frames(2);
    const CollisionSystem& collision = *world->Engine().GetSystem<CollisionSystem>();
    GameObject* rallying = nullptr;
    for (GameObject* object : world->Objects()) {
        if (object->GetName() != OString("GoblinProxy")) continue;
        const float x = object->GetTransform().GetGlobalPosition()[0];
        if (x > 4200.0f && x < 7200.0f) rallying = object;
    }
    ASSERT_NE(rallying, nullptr) << "no goblin in the yard";
    GameObject* goblin = nullptr;
    for (Transform* child : rallying->GetTransform().GetAllChild())
        if (child && child->GetOwner() && child->GetOwner()->GetName() == OString("Goblin")) goblin = child->GetOwner();
    const GoblinAI* ai = BehaviourOf<GoblinAI>(goblin);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->RallyCount, 1) << "the yard's goblin calls one pack";
    // Where it may rally (anywhere on its patrol), the pack appears 200 above it,
    // its two goblins 90 to either side: straight below each is the yard.
    const float y = rallying->GetTransform().GetGlobalPosition()[1] + 200.0f;
    for (float x = 5000.0f; x <= 6400.0f; x += 100.0f) {
        for (float dx : {-90.0f, 90.0f}) {
            CollisionEvent hit;
            ASSERT_TRUE(collision.RaycastFirstHit(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f),
                                                  Math::Vector4(x + dx, y, 0.0f, 1.0f), &hit, 2000.0f,
                                                  kEnemyGroundLayer, false))
                << "nothing under x " << x + dx;
            ASSERT_NE(hit.mpOtherObject, nullptr);
            EXPECT_STREQ(hit.mpOtherObject->GetName().c_str(), "Yard") << "under x " << x + dx;
        }
    }
}

// ---- the enemies on the way -----------------------------------------------------------

// An enemy of the walk: the one of that name nearest x as loaded, and the floor of
// the walk it must stand on (a goblin or a charger, after three seconds of its
// own patrol, far from the hero) or fly over (a bat: straight below it).
struct EnemyRow {
    const char* mpScene;
    const char* mpName;
    float mfX;
    const char* mpFloor;
};

const EnemyRow kEnemyRows[] = {
    {"Tutorial", "Goblin", 4100.0f, "Ground"},
    {"Tutorial", "Goblin", 9500.0f, "Clearing"},
    {"Tutorial", "Bat", 7200.0f, "Clearing"},
    {"ForestFinal", "Bat", 2200.0f, "Bank"},
    {"ForestFinal", "Goblin", 3300.0f, "Bank"},
    {"ForestFinal", "Goblin", 5000.0f, "Rise"},
    {"ForestFinal", "Goblin", 6600.0f, "Crown"},
    {"ForestFinal", "Goblin", 8800.0f, "GoblinFloor"},
    {"ForestFinal", "Goblin", 11800.0f, "Glade"},
    {"Town", "Goblin", -3900.0f, "Street"},
    {"Town", "Goblin", -1200.0f, "Square"},
    {"Town", "Charger", 600.0f, "Square"},
    {"Town", "Goblin", 3000.0f, "RoofEast"},
    {"Town", "Goblin", 5700.0f, "Yard"},
};

class ForestTownEnemies : public ::testing::TestWithParam<EnemyRow> {};

TEST_P(ForestTownEnemies, StandsOnOrFliesOverItsFloor) {
    const EnemyRow& row = GetParam();
    const LevelShape* shape = nullptr;
    for (const LevelShape& each : kShapes)
        if (std::string(each.mpScene) == row.mpScene) shape = &each;
    ASSERT_NE(shape, nullptr);
    auto world = LoadAt(row.mpScene, shape->mfSpawnX, shape->mfSpawnY);
    world->Frames(2);
    GameObject* enemy = nullptr;
    float best = 1e9f;
    for (GameObject* object : world->Objects()) {
        if (object->GetName() != OString(row.mpName)) continue;
        const float d = std::fabs(object->GetTransform().GetGlobalPosition()[0] - row.mfX);
        if (d < best) {
            best = d;
            enemy = object;
        }
    }
    ASSERT_NE(enemy, nullptr) << row.mpScene << ": no " << row.mpName;
    ASSERT_LT(best, 50.0f) << row.mpScene << ": no " << row.mpName << " at x " << row.mfX;
    const Floor floor = FloorOf(*world, row.mpFloor);
    ASSERT_GT(floor.mfTop, -1e8f) << row.mpFloor;
    const std::string what = std::string(row.mpScene) + ": the " + row.mpName + " from x " +
                             std::to_string(row.mfX) + " on " + row.mpFloor;
    if (std::string(row.mpName) == "Bat") {
        const Math::Vector4 at = enemy->GetTransform().GetGlobalPosition();
        const CollisionSystem& collision = *world->Engine().GetSystem<CollisionSystem>();
        CollisionEvent hit;
        ASSERT_TRUE(collision.RaycastFirstHit(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f),
                                              Math::Vector4(at[0], at[1] - 100.0f, 0.0f, 1.0f), &hit, 2000.0f,
                                              kEnemyGroundLayer, false))
            << what << ": nothing below it";
        ASSERT_NE(hit.mpOtherObject, nullptr);
        EXPECT_STREQ(hit.mpOtherObject->GetName().c_str(), row.mpFloor) << what;
        EXPECT_LT(at[1] - floor.mfTop, 700.0f) << what << ": out of its dive's reach";
        return;
    }
    world->Frames(3 * kFramesPerSecond);
    const Math::Vector4 at = enemy->GetTransform().GetGlobalPosition();
    const float bottom = at[1] - 0.5f * std::fabs(enemy->GetTransform().GetGlobalScale()[1]);
    EXPECT_NEAR(bottom, floor.mfTop, 25.0f) << what << ": at (" << at[0] << ", " << at[1] << ")";
    EXPECT_GT(at[0], floor.mfX0) << what;
    EXPECT_LT(at[0], floor.mfX1) << what;
    // Its patrol lies within its floor.
    if (Transform* parent = enemy->GetTransform().GetParent()) {
        for (Transform* child : parent->GetAllChild()) {
            GameObject* point = child ? child->GetOwner() : nullptr;
            if (!point || (point->GetName() != OString("Point_1") && point->GetName() != OString("Point_2")))
                continue;
            const float px = point->GetTransform().GetGlobalPosition()[0];
            EXPECT_GT(px, floor.mfX0 + 100.0f) << what << ": a waypoint at " << px;
            EXPECT_LT(px, floor.mfX1 - 100.0f) << what << ": a waypoint at " << px;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Game, ForestTownEnemies, ::testing::ValuesIn(kEnemyRows),
                         [](const ::testing::TestParamInfo<EnemyRow>& info) {
                             return std::string(info.param.mpScene) + "_" + info.param.mpName + "_" +
                                    std::to_string(info.index);
                         });

} // namespace
} // namespace QuorvaneTest



