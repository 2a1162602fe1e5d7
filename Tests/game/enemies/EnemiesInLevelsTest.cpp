// The enemies placed in the committed levels, played as the game plays them: each
// row finds its enemy by name, puts the hero on the floor beside it and runs the
// level until the behaviour shows (the bat bites, the charger rams, the goblin
// patrols its waypoints and strikes, a rally's pack lands, a knocked-back goblin
// lands and fights again, the Salamander walks, slashes, breathes fire and hits).
// Rows place the hero relative to the enemy, so they keep holding while the
// levels' layouts move their enemies. A failing row says the behaviour, the scene
// and what was seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/Blackboard.h"
#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector2.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/player/CharacterController.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "game/support/ScenePlay.h"

namespace {

using Quorvane::CharacterController;
using Quorvane::GameObject;
using Quorvane::PrimativeEnemy;
using QuorvaneTest::ScenePlay;

// How near the enemy must be to the hero when the hero is hit for the hit to be
// the enemy's (the enemies' reach, with the hero's half width).
constexpr float kReach = 320.0f;
constexpr float kSalamanderReach = 1000.0f;

Quorvane::NeuralTree::Blackboard* BoardOf(GameObject* object) {
    Quorvane::AiController* controller = object ? object->GetComponent<Quorvane::AiController>() : nullptr;
    return controller ? controller->GetBlackboard().get() : nullptr;
}

bool BoardBool(GameObject* object, const char* key) {
    Quorvane::NeuralTree::Blackboard* board = BoardOf(object);
    return board && board->GetBool(OString(key));
}

float Distance(const GameObject& a, const GameObject& b) {
    const Math::Vector4 d = ScenePlay::PositionOf(a) - ScenePlay::PositionOf(b);
    return std::sqrt(d[0] * d[0] + d[1] * d[1]);
}

float Health(GameObject* enemy) {
    const PrimativeEnemy* health = ScenePlay::FindBehaviour<PrimativeEnemy>(enemy);
    return health ? health->mfCurrentHealth : -1.0f;
}

// Counts the hits the hero takes: each one starts its invulnerability (also in god
// mode, which only refills the health afterwards). A hit counts for the enemy when
// the enemy is within reach at that moment.
class HitWatch {
public:
    HitWatch(ScenePlay& play, GameObject* enemy, float reach = kReach) : mPlay(play), mpEnemy(enemy), mfReach(reach) {}
    // Call once a frame; true when the enemy's hit came in this frame.
    bool Frame() {
        CharacterController* hero = mPlay.HeroController();
        if (!hero) return false;
        const float timer = hero->mfInvulTimer;
        const bool hit = timer > mfLastTimer + 0.5f;
        mfLastTimer = timer;
        if (!hit) return false;
        GameObject* heroObject = mPlay.Hero();
        const float d = (mpEnemy && heroObject) ? Distance(*mpEnemy, *heroObject) : 1.0e9f;
        mfNearestHit = std::min(mfNearestHit, d);
        ++mnHits;
        return d <= mfReach;
    }
    int Hits() const { return mnHits; }
    float NearestHit() const { return mfNearestHit; }

private:
    ScenePlay& mPlay;
    GameObject* mpEnemy;
    float mfReach;
    float mfLastTimer = 0.0f;
    float mfNearestHit = 1.0e9f;
    int mnHits = 0;
};

std::string Seen(ScenePlay& play, GameObject* enemy) {
    std::ostringstream out;
    if (!play.Loaded()) {
        out << "in " << play.SceneName() << ": the level ended (the hero walked out of it)";
        return out.str();
    }
    out << "in " << play.SceneName() << ": " << ScenePlay::Describe(enemy) << ", health " << Health(enemy)
        << ", alert " << BoardBool(enemy, "IsAlert") << ", flinching " << BoardBool(enemy, "IsFlinching")
        << "; hero " << ScenePlay::Describe(play.Hero());
    if (CharacterController* hero = play.HeroController()) out << " health " << hero->mfCurrHealth;
    return out.str();
}

// ---- the bat and the charger ------------------------------------------------------

struct StrikeRow {
    const char* mpScene;
    const char* mpEnemy;
    size_t mnIndex;
    // Where the hero stands, from the enemy's x.
    float mfHeroDx;
    float mfSeconds;
    const char* mpBehaviour;
};

class EnemyStrikesTheHero : public ::testing::TestWithParam<StrikeRow> {};

TEST_P(EnemyStrikesTheHero, WithinReachOfItsPlace) {
    const StrikeRow& row = GetParam();
    ScenePlay play(QUORVANE_SOURCE_DIR, row.mpScene);
    ASSERT_TRUE(play.Loaded()) << row.mpScene;
    GameObject* enemy = play.Find(row.mpEnemy, row.mnIndex);
    ASSERT_NE(enemy, nullptr) << "no " << row.mpEnemy << " in " << row.mpScene;
    const Math::Vector4 start = ScenePlay::PositionOf(*enemy);
    ASSERT_TRUE(play.PutHeroBeside(*enemy, row.mfHeroDx)) << "no floor beside " << Seen(play, enemy);
    HitWatch watch(play, enemy);
    float fastest = 0.0f;
    const float seconds = play.RunUntil(
        [&] {
            if (const Quorvane::RigidBody* body = enemy->GetComponent<Quorvane::RigidBody>())
                fastest = std::max(fastest, std::fabs(body->GetLinearVelocity()[0]));
            return watch.Frame();
        },
        row.mfSeconds);
    EXPECT_GT(seconds, 0.0f) << row.mpBehaviour << " never reached the hero " << Seen(play, enemy)
                             << "; started at (" << start[0] << ", " << start[1] << "), fastest " << fastest
                             << " u/s, hero hits " << watch.Hits() << " (nearest " << watch.NearestHit() << ")";
}

const StrikeRow kStrikeRows[] = {
    {"ForestFinal", "Bat", 0, 300.0f, 25.0f, "the bat's bite"},
    {"CastleFinal", "Bat", 0, 300.0f, 25.0f, "the bat's bite"},
    {"Town", "Charger", 0, -500.0f, 20.0f, "the charger's ram"},
    {"Town", "Goblin", 0, -300.0f, 20.0f, "the goblin's strike"},
    {"ForestFinal", "Goblin", 0, -350.0f, 20.0f, "the goblin's strike"},
};

std::string StrikeName(const ::testing::TestParamInfo<StrikeRow>& info) {
    return std::string(info.param.mpScene) + "_" + info.param.mpEnemy + std::to_string(info.param.mnIndex);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyStrikesTheHero, ::testing::ValuesIn(kStrikeRows), StrikeName);

// ---- the goblins' patrols --------------------------------------------------------

struct PatrolRow {
    const char* mpScene;
    size_t mnIndex;
};

class GoblinPatrol : public ::testing::TestWithParam<PatrolRow> {};

// Its waypoints: the siblings "Point_1" and "Point_2" under its parent.
bool Waypoints(GameObject& goblin, float& x1, float& x2) {
    Quorvane::Transform* parent = goblin.GetTransform().GetParent();
    if (!parent) return false;
    bool b1 = false, b2 = false;
    for (Quorvane::Transform* child : parent->GetAllChild()) {
        GameObject* object = child ? child->GetOwner() : nullptr;
        if (!object) continue;
        if (object->GetName() == OString("Point_1")) x1 = ScenePlay::PositionOf(*object)[0], b1 = true;
        if (object->GetName() == OString("Point_2")) x2 = ScenePlay::PositionOf(*object)[0], b2 = true;
    }
    return b1 && b2;
}

TEST_P(GoblinPatrol, WalksBetweenItsWaypointsOnItsFloor) {
    const PatrolRow& row = GetParam();
    ScenePlay play(QUORVANE_SOURCE_DIR, row.mpScene);
    ASSERT_TRUE(play.Loaded());
    GameObject* goblin = play.Find("Goblin", row.mnIndex);
    ASSERT_NE(goblin, nullptr) << "no goblin " << row.mnIndex << " in " << row.mpScene;
    float x1 = 0.0f, x2 = 0.0f;
    ASSERT_TRUE(Waypoints(*goblin, x1, x2)) << Seen(play, goblin);
    const Math::Vector4 start = ScenePlay::PositionOf(*goblin);
    const std::optional<float> floor = play.FloorTopBelow(start[0], start[1]);
    ASSERT_TRUE(floor) << "nothing under " << Seen(play, goblin);
    // The hero far from it, where it does not notice it.
    play.PutHero(start[0] + 3000.0f, start[1] + 3000.0f, true);
    if (GameObject* hero = play.Hero()) hero->SetActive(false);

    float low = start[0], high = start[0], lowest = start[1], highest = start[1];
    play.RunUntil(
        [&] {
            const Math::Vector4 at = ScenePlay::PositionOf(*goblin);
            low = std::min(low, at[0]);
            high = std::max(high, at[0]);
            lowest = std::min(lowest, at[1]);
            highest = std::max(highest, at[1]);
            return false;
        },
        30.0f);
    const float left = std::min(x1, x2), right = std::max(x1, x2);
    std::ostringstream seen;
    seen << Seen(play, goblin) << "; walked x " << low << ".." << high << ", y " << lowest << ".." << highest
         << ", waypoints " << left << ".." << right << ", floor " << *floor;
    EXPECT_GE(low, left - 100.0f) << "the goblin's patrol overshot its left waypoint " << seen.str();
    EXPECT_LE(high, right + 100.0f) << "the goblin's patrol overshot its right waypoint " << seen.str();
    EXPECT_LE(low, left + 100.0f) << "the goblin's patrol never reached its left waypoint " << seen.str();
    EXPECT_GE(high, right - 100.0f) << "the goblin's patrol never reached its right waypoint " << seen.str();
    // It stays on its floor (its centre half its height above it).
    EXPECT_GT(lowest, *floor) << "the goblin fell through its floor " << seen.str();
    EXPECT_LT(highest, *floor + 200.0f) << "the goblin left its floor " << seen.str();
}

const PatrolRow kPatrolRows[] = {{"Town", 0}, {"ForestFinal", 0}, {"ForestFinal", 1}};

std::string PatrolName(const ::testing::TestParamInfo<PatrolRow>& info) {
    return std::string(info.param.mpScene) + "_Goblin" + std::to_string(info.param.mnIndex);
}

INSTANTIATE_TEST_SUITE_P(Levels, GoblinPatrol, ::testing::ValuesIn(kPatrolRows), PatrolName);

// ---- a rally's pack ---------------------------------------------------------------

// The first goblin of the scene that may still call a pack.
GameObject* RallyingGoblin(ScenePlay& play) {
    for (GameObject* goblin : play.FindAll("Goblin"))
        if (Quorvane::NeuralTree::Blackboard* board = BoardOf(goblin); board && board->GetInt(OString("Rally Count")) > 0)
            return goblin;
    return nullptr;
}

TEST(GoblinRally, ThePackItCallsLandsOnItsFloor) {
    ScenePlay play(QUORVANE_SOURCE_DIR, "Town");
    ASSERT_TRUE(play.Loaded());
    GameObject* goblin = RallyingGoblin(play);
    ASSERT_NE(goblin, nullptr) << "no goblin of Town may call a pack";
    const Math::Vector4 start = ScenePlay::PositionOf(*goblin);
    const std::optional<float> floor = play.FloorTopBelow(start[0], start[1]);
    ASSERT_TRUE(floor);
    ASSERT_TRUE(play.PutHeroBeside(*goblin, -300.0f, true));
    ASSERT_GT(play.RunUntil([&] { return play.Find("GoblinPack") != nullptr; }, 15.0f), 0.0f)
        << "the goblin never rallied " << Seen(play, goblin);
    // The pack drops from above the caller and lands beside it.
    std::vector<GameObject*> pack = play.FindAll("Goblin_1");
    for (GameObject* other : play.FindAll("Goblin_2")) pack.push_back(other);
    ASSERT_EQ(pack.size(), 2u);
    play.Run(3.0f);
    ASSERT_TRUE(play.Loaded()) << "the level ended while the pack fell";
    for (GameObject* mate : pack) {
        const Math::Vector4 at = ScenePlay::PositionOf(*mate);
        const Quorvane::RigidBody* body = mate->GetComponent<Quorvane::RigidBody>();
        ASSERT_NE(body, nullptr);
        const std::optional<float> under = play.FloorTopBelow(at[0], at[1]);
        ASSERT_TRUE(under) << "nothing under " << Seen(play, mate);
        EXPECT_NEAR(*under, *floor, 1.0f) << "the pack goblin is not over its caller's floor " << Seen(play, mate);
        // Its centre half its height (70) above the floor, at rest on it.
        EXPECT_NEAR(at[1], *floor + 70.0f, 15.0f) << "the pack goblin did not land " << Seen(play, mate);
        EXPECT_LT(std::fabs(body->GetLinearVelocity()[1]), 20.0f) << Seen(play, mate);
        EXPECT_TRUE(BoardBool(mate, "Is Grounded")) << Seen(play, mate);
    }
}

// ---- a knocked-back goblin ------------------------------------------------------

struct KnockRow {
    const char* mpScene;
    size_t mnIndex;
    float mfHeroDx;
};

class GoblinKnockedBack : public ::testing::TestWithParam<KnockRow> {};

TEST_P(GoblinKnockedBack, LandsAndFightsAgain) {
    const KnockRow& row = GetParam();
    ScenePlay play(QUORVANE_SOURCE_DIR, row.mpScene);
    ASSERT_TRUE(play.Loaded());
    GameObject* goblin = play.Find("Goblin", row.mnIndex);
    ASSERT_NE(goblin, nullptr);
    const Math::Vector4 start = ScenePlay::PositionOf(*goblin);
    const std::optional<float> floor = play.FloorTopBelow(start[0], start[1]);
    ASSERT_TRUE(floor);
    ASSERT_TRUE(play.PutHeroBeside(*goblin, row.mfHeroDx, true));
    ASSERT_GT(play.RunUntil([&] { return BoardBool(goblin, "IsAlert"); }, 10.0f), 0.0f)
        << "the goblin never noticed the hero " << Seen(play, goblin);

    // The hero's force blast: its damage, then its push away from the hero.
    Quorvane::BehaviourSystem& behaviours = *play.World().Engine().GetSystem<Quorvane::BehaviourSystem>();
    const float away = ScenePlay::PositionOf(*goblin)[0] >= ScenePlay::PositionOf(*play.Hero())[0] ? 1.0f : -1.0f;
    behaviours.SendMessage(goblin, "TakeDamage", 1.0f);
    behaviours.SendMessage(goblin, "TakeForce", 80.0f, Math::Vector2(away, 0.0f));
    float highest = start[1], farthest = 0.0f;
    const float landed = play.RunUntil(
        [&] {
            const Math::Vector4 at = ScenePlay::PositionOf(*goblin);
            highest = std::max(highest, at[1]);
            farthest = std::max(farthest, std::fabs(at[0] - start[0]));
            return !BoardBool(goblin, "IsFlinching");
        },
        5.0f);
    ASSERT_GT(landed, 0.0f) << "the knocked-back goblin never stopped flinching " << Seen(play, goblin)
                            << "; rose to " << highest << ", thrown " << farthest;
    const Math::Vector4 at = ScenePlay::PositionOf(*goblin);
    EXPECT_NEAR(at[1], start[1], 20.0f) << "the knocked-back goblin is not back on its floor " << Seen(play, goblin);
    EXPECT_LT(farthest, 600.0f) << "the knock-back threw the goblin away " << Seen(play, goblin);

    HitWatch watch(play, goblin);
    EXPECT_GT(play.RunUntil([&] { return watch.Frame(); }, 20.0f), 0.0f)
        << "the knocked-back goblin never struck again " << Seen(play, goblin) << "; hero hits " << watch.Hits();
}

const KnockRow kKnockRows[] = {{"Town", 0, -300.0f}, {"ForestFinal", 0, -350.0f}};

std::string KnockName(const ::testing::TestParamInfo<KnockRow>& info) {
    return std::string(info.param.mpScene) + "_Goblin" + std::to_string(info.param.mnIndex);
}

INSTANTIATE_TEST_SUITE_P(Levels, GoblinKnockedBack, ::testing::ValuesIn(kKnockRows), KnockName);

// ---- the Salamander -------------------------------------------------------------

TEST(Salamander, WalksSlashesBreathesFireAndHitsTheHero) {
    ScenePlay play(QUORVANE_SOURCE_DIR, "BossBattle");
    ASSERT_TRUE(play.Loaded());
    GameObject* boss = play.Find("Salamander");
    ASSERT_NE(boss, nullptr);
    GameObject* slash = play.Find("S_Slash");
    GameObject* fire = play.Find("S_Fire");
    ASSERT_NE(slash, nullptr);
    ASSERT_NE(fire, nullptr);
    const Math::Vector4 start = ScenePlay::PositionOf(*boss);
    const std::optional<float> floor = play.FloorTopBelow(start[0], start[1]);
    ASSERT_TRUE(floor);
    // Inside the introduction's trigger, in god mode: the fight runs to its attacks.
    ASSERT_TRUE(play.PutHeroBeside(*boss, 900.0f, true));
    Quorvane::AiController* controller = boss->GetComponent<Quorvane::AiController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_GT(play.RunUntil([&] { return !controller->GetLock(); }, 10.0f), 0.0f)
        << "the introduction never handed the fight over " << Seen(play, boss);

    // Its slash box reaches 480 units ahead of its centre, its flame farther.
    HitWatch watch(play, boss, kSalamanderReach);
    bool slashed = false, breathed = false, hit = false;
    float low = start[0], high = start[0];
    play.RunUntil(
        [&] {
            const Math::Vector4 at = ScenePlay::PositionOf(*boss);
            low = std::min(low, at[0]);
            high = std::max(high, at[0]);
            slashed = slashed || slash->IsActive();
            breathed = breathed || play.Find("Boss_Flame_Relay") != nullptr;
            hit = watch.Frame() || hit;
            return slashed && breathed && hit && high - low > 200.0f;
        },
        40.0f);
    std::ostringstream seen;
    seen << Seen(play, boss) << "; walked x " << low << ".." << high << ", state "
         << (BoardOf(boss) ? BoardOf(boss)->GetString(OString("CurrState")).c_str() : "?") << ", floor " << *floor
         << ", hero hits " << watch.Hits() << " (nearest " << watch.NearestHit() << ")";
    EXPECT_GT(high - low, 200.0f) << "the Salamander did not walk " << seen.str();
    EXPECT_TRUE(slashed) << "the Salamander never slashed " << seen.str();
    EXPECT_TRUE(breathed) << "the Salamander never breathed fire " << seen.str();
    EXPECT_TRUE(hit) << "the Salamander's hits never reached the hero " << seen.str();
    const Math::Vector4 at = ScenePlay::PositionOf(*boss);
    EXPECT_NEAR(at[1], start[1], 60.0f) << "the Salamander is not on its floor " << seen.str();
}

// ---- the hero's spawn on a floor --------------------------------------------------

TEST(HeroSpawn, ExactlyOnAFloorsTopItStaysThere) {
    // Where the level's own spawn stands, the floor's top; then the same level
    // with the hero handed over exactly on it (its centre half its height above).
    float x = 0.0f, top = 0.0f;
    {
        ScenePlay first(QUORVANE_SOURCE_DIR, "Town");
        ASSERT_TRUE(first.Loaded());
        ASSERT_NE(first.Hero(), nullptr);
        const Math::Vector4 spawn = ScenePlay::PositionOf(*first.Hero());
        const std::optional<float> floor = first.FloorTopBelow(spawn[0], spawn[1] + 150.0f);
        ASSERT_TRUE(floor);
        x = spawn[0];
        top = *floor;
    }
    const float y = top + ScenePlay::kHeroHalfHeight;
    ScenePlay play(QUORVANE_SOURCE_DIR, "Town", 1, {{"SpawnPositionX", x}, {"SpawnPositionY", y}});
    ASSERT_TRUE(play.Loaded());
    GameObject* hero = play.Hero();
    ASSERT_NE(hero, nullptr);
    float lowest = y, highest = y;
    play.RunUntil(
        [&] {
            const float at = ScenePlay::PositionOf(*hero)[1];
            lowest = std::min(lowest, at);
            highest = std::max(highest, at);
            return false;
        },
        1.0f);
    EXPECT_NEAR(lowest, y, 2.0f) << "the hero sank into the floor it spawned on " << ScenePlay::Describe(hero);
    EXPECT_NEAR(highest, y, 2.0f) << "the hero was thrown off the floor it spawned on " << ScenePlay::Describe(hero);
    EXPECT_NEAR(ScenePlay::PositionOf(*hero)[0], x, 2.0f) << ScenePlay::Describe(hero);
}

} // namespace
