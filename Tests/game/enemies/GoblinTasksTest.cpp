// The goblin's tasks one by one on its own Blackboard, in a started scene whose tree
// is held still: the patrol's legs, arrivals, walls and the goblins without
// waypoints; the rally with its marker and packs; the flinch; the death with its
// throw, spin, layers, fade and removal by parent name; the chase, the wait, the
// slash, the lunge and the leap. The hero is a recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "game/GameLayers.h"
#include "objects/AudioSource.h"
#include "game/support/GoblinTestScenes.h"

using Quorvane::GameObject;
using Quorvane::GoblinAI;
using Quorvane::NeuralTree::eStatus;
using namespace QuorvaneTest;

namespace {

using Lines = std::vector<std::string>;
// The step of a hand-made tick, from which the expected counts follow: 0.6 s is 30 ticks, 2 s is
// 100.
constexpr float kDt = 0.02f;

OString K(const char* key) { return OString(key); }

// The recorder logs other calls as well; comparing the start of each line with "Take" keeps
// TakeForce and TakeDamage, in the order in which they arrived.
Lines HeroStrikes(GameTestWorld& world) {
    Lines lines;
    for (const std::string& line : world.HeroLog().maLines)
        if (line.rfind("Take", 0) == 0) lines.push_back(line);
    return lines;
}

// Objects of that name not marked for removal.
int CountLive(GameTestWorld& world, const char* name) {
    int n = 0;
    for (GameObject* object : ObjectsNamed(world, name))
        if (!(object->GetFlags() & Quorvane::eObjFlag_Remove)) ++n;
    return n;
}

// The new task is not part of the goblin's tree but works on the same Blackboard, so a test can
// set keys, tick the task alone and read what it wrote.
template <typename T, typename... Args>
SharedPtr<T> MakeTask(const GoblinRig& rig, Args... args) {
    return CreateShared<T>(rig.SharedBoard(), args...);
}

// Ticks go through the node's own entry point, not Update, so a task that has ended can simply be
// ticked again, as several tests do.
eStatus Tick(Quorvane::NeuralTree::Node& task, float dt = kDt) { return Quorvane::NeuralTree::Node::Tick(task, dt); }

// The tests read the velocity right after a tick, with no frame between, so that only the task's
// own push is in the difference.
float Vx(const GoblinRig& rig) { return rig.mpBody->GetLinearVelocity()[0]; }
float Vy(const GoblinRig& rig) { return rig.mpBody->GetLinearVelocity()[1]; }

// A started goblin scene after one frame (the colliders are placed).
GoblinRig Started(GameTestWorld& world, const GoblinSetup& setup) {
    GoblinRig rig = MakeGoblinScene(world, setup);
    world.StartScene();
    world.Frame();
    return rig;
}

} // namespace

// ---- Patrol -----------------------------------------------------------------------

TEST(GoblinPatrol, ArrivalsWallsAndTheGoblinsWithoutWaypoints) {
    struct Case {
        const char* mpWhat;
        const char* mpParent;
        float mfX;
        bool mbTowardTwo, mbFacingRight, mbHitWall;
        float mfLeaderX; // 0: no leader; 1: waypoint 2 placed exactly 1 unit away
        eStatus meStatus;
        float mfVx;       // velocity change
        bool mbPoint1or2; // after the tick
        bool mbFacingAfter;
    };
    // Arrival flips "Point1or2" and pushes with 28, which is 0.8 of the walking 35. That push
    // follows the side the goblin faces, not the waypoint: in the third case it heads for waypoint
    // 2 on its right but faces left, and gets -28. The follower walks right although "Point1or2"
    // names waypoint 1, because a leader comes before the waypoints, and the key stays as it was.
    const Case cases[] = {
        {"arrival at waypoint 2: the flat push", "GoblinProxy", 299.5f, true, true, false, 0.0f, eStatus::Success,
         28.0f, false, true},
        {"arrival at waypoint 1: 0.8 x speed x k", "GoblinProxy", -299.2f, false, false, false, 0.0f,
         eStatus::Success, -28.0f, true, false},
        {"exactly 1 unit away counts", "GoblinProxy", 299.0f, true, false, false, 1.0f, eStatus::Success, -28.0f,
         false, false},
        {"walking toward waypoint 2", "GoblinProxy", 0.0f, true, false, false, 0.0f, eStatus::Running, 35.0f, true,
         true},
        {"a wall turns it back toward waypoint 1", "GoblinProxy", 0.0f, true, true, true, 0.0f, eStatus::Running,
         -35.0f, false, false},
        {"a lone goblin heading for waypoint 1 walks left", nullptr, 0.0f, false, true, false, 0.0f,
         eStatus::Running, -35.0f, false, false},
        {"a lone goblin heading for waypoint 2 walks right", nullptr, 0.0f, true, false, false, 0.0f,
         eStatus::Running, 35.0f, true, true},
        {"a follower walks to its leader", nullptr, 0.0f, false, false, false, 500.0f, eStatus::Running, 35.0f, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        GameTestWorld world;
        // The hero at 5000 is too far away to alert the goblin, which would end the patrol.
        GoblinRig rig = Started(world, {.mpParent = c.mpParent, .mfX = c.mfX, .mfHeroX = 5000.0f});
        if (c.mfLeaderX == 1.0f) {
            // The target exactly one unit to the right of where the goblin stands.
            rig.Board().SetVector(K("PatrolPoint2"), Math::Vector4(rig.X() + 1.0f, 0.0f, 0.0f, 1.0f));
        } else if (c.mfLeaderX != 0.0f) {
            GameObject& leader = world.MakeObject("Leader", nullptr, c.mfLeaderX, 0.0f);
            rig.Board().SetObject(K("Master"), leader.GetID());
        }
        // The keys are written after the started frame, because the goblin's own Update publishes
        // some of them and would replace them.
        auto& b = rig.Board();
        b.SetBool(K("Point1or2"), c.mbTowardTwo);
        b.SetBool(K("Is Facing Right"), c.mbFacingRight);
        b.SetBool(K("HitWall"), c.mbHitWall);
        b.SetBool(K("IsAlert"), false);
        const float fScale = rig.mpGoblin->GetTransform().GetGlobalScale()[0];
        const float v0 = Vx(rig);
        auto patrol = MakeTask<GoblinAI::Patrol>(rig);
        EXPECT_EQ(Tick(*patrol), c.meStatus);
        EXPECT_NEAR(Vx(rig) - v0, c.mfVx, 1e-3f);
        EXPECT_EQ(b.GetBool(K("Point1or2")), c.mbPoint1or2);
        // Says something only in the wall case: a "HitWall" that was set must have been used up by
        // the tick, or the goblin would turn again on the next one.
        EXPECT_FALSE(b.GetBool(K("HitWall")) && c.mbHitWall);
        EXPECT_EQ(b.GetBool(K("Is Facing Right")), c.mbFacingAfter);
        // The sprite's mirroring follows the side.
        const float fNow = rig.mpGoblin->GetTransform().GetGlobalScale()[0];
        // Two yes-or-no answers are compared: the x scale may change exactly when the side does.
        // Walking toward waypoint 2 turns left into right, so the scale must differ; at the exact
        // 1 unit the side stays, and so must the scale.
        EXPECT_EQ(fNow == fScale, c.mbFacingAfter == c.mbFacingRight);
    }
}

TEST(GoblinPatrol, AlertFlinchingOrDeadFailsAtOnceAndTheLegRunsOut) {
    // One key at a time in a fresh world, so each is shown to be enough by itself, for Idle as
    // well as for Patrol.
    for (const char* key : {"IsAlert", "IsFlinching", "IsDead"}) {
        SCOPED_TRACE(key);
        GameTestWorld world;
        GoblinRig rig = Started(world, {.mfHeroX = 5000.0f});
        rig.Board().SetBool(K(key), true);
        auto patrol = MakeTask<GoblinAI::Patrol>(rig);
        auto idle = MakeTask<GoblinAI::Idle>(rig, 3.0f);
        EXPECT_EQ(Tick(*patrol), eStatus::Failure);
        EXPECT_EQ(Tick(*idle), eStatus::Failure);
    }
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = 5000.0f});
    auto patrol = MakeTask<GoblinAI::Patrol>(rig);
    EXPECT_EQ(Tick(*patrol), eStatus::Running);
    // The first tick starts the leg with the full 5 s, and the task reads the time left from the
    // Blackboard. That is why writing 0 there ends the leg on the next tick with no time passing.
    EXPECT_EQ(rig.Board().GetFloat(K("State Timer")), 5.0f);
    rig.Board().SetFloat(K("State Timer"), 0.0f);
    EXPECT_EQ(Tick(*patrol), eStatus::Success);
}

// Through the loop: the calm goblin walks its waypoints and turns at each.
TEST(GoblinPatrol, TheLoopWalksBetweenTheWaypoints) {
    GameTestWorld world;
    GoblinRig rig = MakeGoblinScene(world, {.mfHeroX = 5000.0f, .mbLocked = false});
    rig.mpBody->SetLinearDamping(Math::Vector2(0.9f, 0.0f), false);
    world.StartScene();
    float fMin = 0.0f, fMax = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        world.Frame();
        fMin = std::min(fMin, rig.X());
        fMax = std::max(fMax, rig.X());
    }
    // The waypoints lie at 300 and -300. Passing 250 on both sides takes at least one turn, which
    // a goblin stuck at either end would not make.
    EXPECT_GT(fMax, 250.0f);
    EXPECT_LT(fMin, -250.0f);
}

// ---- Alert ------------------------------------------------------------------------

TEST(GoblinAlert, RalliesSummonPacksOnlyWhileRalliesRemain) {
    struct Case {
        int mnRallies;
        bool mbIce;
        int mnMarkers, mnPacks, mnIcePacks;
    };
    // With 2 rallies one marker and one pack appear and the count falls to 1; with 0 or -1 nothing
    // appears, yet the count still falls, to -1 and -2. The ice goblin calls its own kind of pack.
    const Case cases[] = {{2, false, 1, 1, 0}, {1, true, 1, 0, 1}, {0, false, 0, 0, 0}, {-1, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mnRallies);
        GameTestWorld world;
        GoblinRig rig = Started(world, {.mfHeroX = 5000.0f, .mbIce = c.mbIce});
        rig.Board().SetInt(K("Rally Count"), c.mnRallies);
        auto alert = MakeTask<GoblinAI::Alert>(rig);
        eStatus status = eStatus::Running;
        // A frame follows each tick so that the scene keeps moving while the task runs; the limit
        // of 100 stops a task that never ends.
        for (int i = 0; i < 100 && status == eStatus::Running; ++i) {
            status = Tick(*alert);
            world.Frame();
        }
        // Even a rally that worked ends in Failure, which lets a Selector above go on to its next
        // child.
        EXPECT_EQ(status, eStatus::Failure);
        EXPECT_EQ(CountLive(world, "UI_Rally"), c.mnMarkers);
        EXPECT_EQ(CountLive(world, "GoblinPack"), c.mnPacks);
        EXPECT_EQ(CountLive(world, "GoblinPack_Ice"), c.mnIcePacks);
        // The count keeps falling below 0.
        EXPECT_EQ(rig.Board().GetInt(K("Rally Count")), c.mnRallies - 1);
        for (const char* name : {"GoblinPack", "GoblinPack_Ice"})
            for (GameObject* pack : ObjectsNamed(world, name)) {
                // Packs appear 200 units up, at depth 1.
                const Math::Vector4 at = pack->GetTransform().GetGlobalPosition();
                EXPECT_FLOAT_EQ(at[1], 200.0f);
                EXPECT_FLOAT_EQ(at[2], 1.0f);
            }
    }
}

// ---- Flinch -----------------------------------------------------------------------

TEST(GoblinFlinch, FacesThePlayerAndEndsOnlyOnTheGround) {
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = -300.0f});
    auto& b = rig.Board();
    // "IsAttackingCurr" starts as true to show that being hit gives up the attack turn, and the
    // hero stands behind the goblin to show that it turns round.
    b.SetBool(K("IsFlinching"), true);
    b.SetBool(K("IsAttackingCurr"), true);
    b.SetBool(K("Is Grounded"), false);
    auto flinch = MakeTask<GoblinAI::Flinch>(rig, 0.25f);
    EXPECT_EQ(Tick(*flinch), eStatus::Running);
    EXPECT_FALSE(b.GetBool(K("Is Facing Right"))); // the player is to the left
    EXPECT_TRUE(b.GetBool(K("IsAlert")));
    EXPECT_FALSE(b.GetBool(K("IsAttackingCurr")));
    // 50 ticks are a full second, four times the flinch's 0.25 s, and still it runs while the
    // goblin is off the ground.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Tick(*flinch), eStatus::Running); // in the air
    b.SetBool(K("Is Grounded"), true);
    // The second spent in the air doesn't count: after the landing the task still needs about its
    // whole 0.25 s.
    int n = 0;
    while (Tick(*flinch) == eStatus::Running && n < 100) ++n;
    EXPECT_NEAR(n, 12, 1); // 0.25 s of 20 ms frames, minus the first
    EXPECT_FALSE(b.GetBool(K("IsFlinching")));

    // A hit while the player is dead: success at once, still flinching.
    b.SetBool(K("IsFlinching"), true);
    b.SetBool(K("Has Player Died"), true);
    // The same task object is ticked again after it ended, so this tick starts a new flinch.
    EXPECT_EQ(Tick(*flinch), eStatus::Success);
    EXPECT_TRUE(b.GetBool(K("IsFlinching")));
}

// ---- Death ------------------------------------------------------------------------

TEST(GoblinDeath, ThrownSpinningMovedToTheGroundLayerAndFaded) {
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = 300.0f});
    rig.Board().SetBool(K("IsDead"), true);
    auto death = MakeTask<GoblinAI::Death>(rig, 1.5f);
    // The first tick does all of the throw: velocity, spin, collider layers and sound are checked
    // before any other tick.
    EXPECT_EQ(Tick(*death), eStatus::Running);
    // Away from the player (to the left) and up.
    EXPECT_NEAR(Vx(rig), -4000.0f, 1e-2f);
    EXPECT_NEAR(Vy(rig), 800.0f, 1e-2f);
    EXPECT_GT(rig.mpBody->GetAngularVelocity()[2], 0.0f);
    // Every collider of the goblin has to change layer, not just the first, since one left behind
    // would go on meeting what the living goblin met.
    for (Quorvane::Component* component : rig.mpGoblin->GetComponents<Quorvane::Collider>())
        EXPECT_EQ(static_cast<Quorvane::Collider*>(component)->GetColLayer(), Quorvane::kEnemyGroundLayer);
    EXPECT_EQ(rig.mpGoblin->GetComponent<Quorvane::AudioSource>()->GetFileName(), "goblin_flinch.wav");

    // On its side the spin stops.
    rig.mpGoblin->GetTransform().SetRotation(Math::Quaternion::FromEuler(
        Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(90.0f * 3.14159265f / 180.0f)));
    Tick(*death);
    EXPECT_EQ(rig.mpBody->GetAngularVelocity()[2], 0.0f);

    // One tick above, one on its side and these 28 make 30, or 0.6 s. The expected alpha of 0.9
    // equals the time left, 1.5 - 0.6.
    for (int i = 0; i < 28; ++i) Tick(*death); // 0.6 s gone
    EXPECT_NEAR(rig.mpSprite->GetTint()[3], 0.9f, 1e-3f);
    EXPECT_EQ(Tick(*death), eStatus::Running);
}

TEST(GoblinDeath, RemovedByItsParentsName) {
    struct Case {
        const char* mpParent; // null: none
        bool mbIce;
        bool mbSecondGoblin;
        bool mbParentGone, mbGoblinGone;
    };
    // The parent's name has to match the goblin's kind. An ice goblin goes with "GoblinProxy_"
    // (with the underscore) or "GoblinPack_Ice", but under a plain "GoblinProxy" neither it nor
    // its parent is removed. A pack that still has another goblin stays, and only the dead one
    // goes.
    const Case cases[] = {
        {"GoblinProxy", false, false, true, true},   {"GoblinPack", false, false, true, true},
        {"GoblinPack", false, true, false, true},    {"GoblinProxy_", true, false, true, true},
        {"GoblinPack_Ice", true, false, true, true}, {"GoblinProxy", true, false, false, false},
        {"Camp", false, false, false, true}, // any other name: the goblin alone goes
        {nullptr, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mpParent ? c.mpParent : "no parent") + (c.mbIce ? " ice" : ""));
        GameTestWorld world;
        GoblinRig rig = MakeGoblinScene(world, {.mpParent = c.mpParent, .mbWaypoints = false, .mbIce = c.mbIce});
        if (c.mbSecondGoblin) world.MakeObject("Mate", rig.mpParent);
        world.StartScene();
        world.Frame();
        // The ids are kept, not the pointers, because the objects may be gone by the time they are
        // looked up.
        const uint64_t goblin = rig.mpGoblin->GetID();
        const uint64_t parent = rig.mpParent ? rig.mpParent->GetID() : 0;
        rig.Board().SetBool(K("IsDead"), true);
        auto death = MakeTask<GoblinAI::Death>(rig, 1.5f);
        // 80 ticks are 1.6 s, just past the 1.5 s of the death. The two frames after them let the
        // removal happen before the ids are looked up.
        for (int i = 0; i < 80; ++i) Tick(*death);
        world.Frame(2);
        EXPECT_EQ(world.Scenes().FindGameObject(goblin) == nullptr, c.mbGoblinGone);
        if (c.mpParent) {
            EXPECT_EQ(world.Scenes().FindGameObject(parent) == nullptr, c.mbParentGone);
        }
    }
}

// ---- Chase ------------------------------------------------------------------------

TEST(GoblinChase, SucceedsOnlyWithThePlayerAheadWithinReachAndItsTurn) {
    struct Case {
        float mfSurface; // distance to the near side of the hero's 50-unit box
        bool mbCanAttack;
        eStatus meStatus;
        float mfVx;
        int mnMarks;
    };
    // The reach of 150 is tested from both sides. At 149 without the turn the goblin stands still
    // and keeps running; with the turn it succeeds and shows its mark; at 151 it walks on, turn or
    // not taken into account.
    const Case cases[] = {{149.0f, false, eStatus::Running, 0.0f, 0},
                          {149.0f, true, eStatus::Success, 0.0f, 1},
                          {151.0f, true, eStatus::Running, 44.8f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mfSurface);
        GameTestWorld world;
        // The reach is measured to the near side of the hero's box, so his centre goes half its
        // width, 25, farther: 149 becomes 174.
        GoblinRig rig = Started(world, {.mfHeroX = c.mfSurface + 25.0f});
        rig.Board().SetBool(K("CanAttackCurr"), c.mbCanAttack);
        rig.Board().SetBool(K("HitWall"), false);
        // Marks are counted as a difference, so any that were there before the tick don't matter.
        const int before = CountLive(world, "Exclamation");
        const float v0 = Vx(rig);
        auto chase = MakeTask<GoblinAI::Chase>(rig, 2.0f);
        EXPECT_EQ(Tick(*chase), c.meStatus);
        EXPECT_NEAR(Vx(rig) - v0, c.mfVx, 1e-3f);
        world.Frame();
        EXPECT_EQ(CountLive(world, "Exclamation") - before, c.mnMarks);
        for (GameObject* mark : ObjectsNamed(world, "Exclamation"))
            EXPECT_FLOAT_EQ(mark->GetTransform().GetGlobalPosition()[1], 150.0f);
    }
}

TEST(GoblinChase, WithWaypointsItGivesUpAfterTwoSecondsWithoutItChasesOn) {
    // The cast gives both entries the same type, without which the braced list could not be
    // deduced.
    for (const char* parent : {"GoblinProxy", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(parent ? parent : "no waypoints");
        GameTestWorld world;
        GoblinRig rig = Started(world, {.mpParent = parent, .mfHeroX = 3000.0f});
        auto chase = MakeTask<GoblinAI::Chase>(rig, 2.0f);
        int n = 0;
        while (Tick(*chase) == eStatus::Running && n < 200) ++n;
        if (parent) {
            EXPECT_NEAR(n, 100, 1);
        } else {
            // Reaching the loop's limit of 200 ticks, twice the chase's 2 s, shows that the time
            // alone doesn't end it without waypoints.
            EXPECT_EQ(n, 200);
        }
    }
}

TEST(GoblinChase, AWallDropsTheAlertAndTurnsIt) {
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = 3000.0f});
    auto chase = MakeTask<GoblinAI::Chase>(rig, 2.0f);
    // Set after the started frame, whose Update publishes a "HitWall" of its own. The goblin faces
    // right at the start, so the last check shows a real turn.
    rig.Board().SetBool(K("HitWall"), true);
    rig.Board().SetBool(K("IsAlert"), true);
    EXPECT_EQ(Tick(*chase), eStatus::Failure);
    EXPECT_FALSE(rig.Board().GetBool(K("HitWall")));
    EXPECT_FALSE(rig.Board().GetBool(K("IsAlert")));
    EXPECT_FALSE(rig.Board().GetBool(K("Is Facing Right")));
}

// ---- WaitSpecial ------------------------------------------------------------------

TEST(GoblinWaitSpecial, HoldsTheTurnFreeAndEndsOnTimeOrOnAHit) {
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = 3000.0f});
    auto wait = MakeTask<GoblinAI::WaitSpecial>(rig, 0.6f);
    int n = 0;
    eStatus status = eStatus::Running;
    while (status == eStatus::Running && n < 100) {
        // Set again before every tick, so that each running tick has to clear it, not only the
        // first. This keeps the turn free for the mates during the wait.
        rig.Board().SetBool(K("IsAttackingCurr"), true);
        status = Tick(*wait);
        ++n;
        if (status == eStatus::Running) {
            EXPECT_FALSE(rig.Board().GetBool(K("IsAttackingCurr")));
        }
    }
    EXPECT_EQ(status, eStatus::Success);
    EXPECT_NEAR(n, 30, 1);
    // The wait has succeeded, so this tick starts it anew; the hit then comes in the middle of a
    // running wait.
    Tick(*wait);
    rig.Board().SetBool(K("IsFlinching"), true);
    EXPECT_EQ(Tick(*wait), eStatus::Failure);
}

// ---- Melee_Slash ------------------------------------------------------------------

TEST(GoblinSlash, HitsEveryFrameFromTheWindUpToTheEndOfTheAnimationThenArmsTheCooldown) {
    struct Case {
        float mfHeroX;
        bool mbHits;
    };
    // At 200 the hero is out of reach: the slash still runs to its end, succeeds and arms the
    // cooldown, but strikes nobody.
    for (const Case& c : {Case{100.0f, true}, Case{200.0f, false}}) {
        SCOPED_TRACE(c.mfHeroX);
        GameTestWorld world;
        GoblinRig rig = Started(world, {.mfHeroX = c.mfHeroX});
        // 30 cells at 0.028 s: 0.84 s of swing, the blade from 0.55 s on.
        auto slash = MakeTask<GoblinAI::Melee_Slash>(rig, 0.55f);
        eStatus status = eStatus::Running;
        int n = 0, nFirstHit = -1;
        while (status == eStatus::Running && n < 200) {
            status = Tick(*slash, kDt);
            ++n;
            // Checked right after the tick and before the frame, so the number is that of the tick
            // that struck. 0.55 s at 20 ms each is 27.5 ticks, hence the 28th.
            if (nFirstHit < 0 && !HeroStrikes(world).empty()) nFirstHit = n;
            world.Frame();
        }
        EXPECT_EQ(status, eStatus::Success);
        // Only a lower bound, because one more frame has run since the tick that set the timer.
        EXPECT_EQ(rig.Board().GetFloat(K("Cooldown Timer")) > 1.9f, true);
        EXPECT_TRUE(rig.Board().GetBool(K("Has Attacked")));
        EXPECT_EQ(rig.mpGoblin->GetComponent<Quorvane::AudioSource>()->GetFileName(), "goblin_attack.wav");
        const Lines strikes = HeroStrikes(world);
        if (!c.mbHits) {
            EXPECT_TRUE(strikes.empty());
            continue;
        }
        EXPECT_NEAR(nFirstHit, 28, 1);
        // Each striking tick sends a force and then the damage, so the lines come in pairs: six
        // lines are three strikes, and an odd number would mean half a strike.
        ASSERT_GE(strikes.size(), 6u);
        EXPECT_EQ(strikes[0], "TakeForce(100, (1, 0.3))");
        EXPECT_EQ(strikes[1], "TakeDamage(4, 1)");
        EXPECT_EQ(strikes.size() % 2, 0u);
    }
}

TEST(GoblinSlash, LosingTheTurnCutsItShortWithoutTheCooldown) {
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = 100.0f});
    auto slash = MakeTask<GoblinAI::Melee_Slash>(rig, 0.55f);
    // The turn is given by hand, so that the later loss is the only thing that changes between the
    // two ticks.
    rig.Board().SetBool(K("CanAttackCurr"), true);
    EXPECT_EQ(Tick(*slash), eStatus::Running);
    EXPECT_TRUE(rig.Board().GetBool(K("IsAttackingCurr")));
    rig.Board().SetBool(K("CanAttackCurr"), false);
    EXPECT_EQ(Tick(*slash), eStatus::Failure);
    // The cooldown belongs to a finished slash, so one cut short leaves the timer at 0.
    EXPECT_EQ(rig.Board().GetFloat(K("Cooldown Timer")), 0.0f);
}

// ---- Melee_Lunge and Melee_LungeEnd -----------------------------------------------

TEST(GoblinLunge, TurnsToThePlayerAndFailsOnAWallNoWaypointsOrDistance) {
    struct Case {
        const char* mpWhat;
        const char* mpParent;
        float mfHeroX;
        float mfWallX; // 0: none
        eStatus meStatus;
        bool mbFacingRight;
    };
    // The failures differ in what they do to the side: a wall turns the goblin away, to the left,
    // while missing waypoints or too great a distance leave it facing right. The limit of 950 lies
    // below the 1000 used here.
    const Case cases[] = {
        {"turns to a player on the left", "GoblinProxy", -300.0f, 0.0f, eStatus::Running, false},
        {"a wall before the player", "GoblinProxy", 300.0f, 150.0f, eStatus::Failure, false},
        {"no waypoints", nullptr, 300.0f, 0.0f, eStatus::Failure, true},
        {"farther than 950", "GoblinProxy", 1000.0f, 0.0f, eStatus::Failure, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        GameTestWorld world;
        GoblinRig rig = MakeGoblinScene(world, {.mpParent = c.mpParent, .mfHeroX = c.mfHeroX});
        if (c.mfWallX != 0.0f) MakeBlock(world, "Wall", c.mfWallX, 0.0f, 20.0f, 400.0f, Quorvane::kEnemyRayLayer);
        world.StartScene();
        world.Frame();
        // All three keys are written after the frame, so that each case starts facing right, with
        // its turn and with no wall reported yet.
        rig.Board().SetBool(K("HitWall"), false);
        rig.Board().SetBool(K("Is Facing Right"), true);
        rig.Board().SetBool(K("CanAttackCurr"), true);
        auto lunge = MakeTask<GoblinAI::Melee_Lunge>(rig);
        EXPECT_EQ(Tick(*lunge), c.meStatus);
        EXPECT_EQ(rig.Board().GetBool(K("Is Facing Right")), c.mbFacingRight);
        EXPECT_FALSE(rig.Board().GetBool(K("HitWall")));
        // True for the failing cases too: the lunge takes the attack turn as it starts, and
        // failing doesn't give it back.
        EXPECT_TRUE(rig.Board().GetBool(K("IsAttackingCurr")));
    }
}

TEST(GoblinLungeEnd, TheLeapGrowsWithTheDistanceAndIsCapped) {
    struct Case {
        float mfHeroX;
        float mfVx, mfVy; // mass 2
    };
    // From 55 to 155 units the leap gains 800 across and 50 up, or 8 and 0.5 per unit. At that
    // rate 900 units would give 6860 and 422.5, so the expected 6500 and 400 are the caps. To the
    // left only the sign of the horizontal part changes.
    const Case cases[] = {{55.0f, 100.0f, 0.0f}, {900.0f, 6500.0f, 400.0f}, {155.0f, 900.0f, 50.0f},
                          {-155.0f, -900.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mfHeroX);
        GameTestWorld world;
        GoblinRig rig = Started(world, {.mfHeroX = c.mfHeroX});
        // The goblin is made to face the hero, since the last case puts him on its left.
        rig.Board().SetBool(K("Is Facing Right"), c.mfHeroX > 0.0f);
        const float vx = Vx(rig), vy = Vy(rig);
        auto leap = MakeTask<GoblinAI::Melee_LungeEnd>(rig);
        Tick(*leap);
        EXPECT_NEAR(Vx(rig) - vx, c.mfVx, 1e-2f);
        EXPECT_NEAR(Vy(rig) - vy, c.mfVy, 1e-2f);
    }
}

TEST(GoblinLungeEnd, StrikesWithTheAttackDamageOnlyInItsSuccessfulExit) {
    struct Case {
        float mfHeroX;
        eStatus meExit;
        Lines mLines;
    };
    const Case cases[] = {{100.0f, eStatus::Success, {"TakeForce(100, (1, 0.3))", "TakeDamage(4, 1)"}},
                          {100.0f, eStatus::Failure, {}},
                          {-100.0f, eStatus::Success, {}}}; // behind the goblin
    for (const Case& c : cases) {
        GameTestWorld world;
        GoblinRig rig = Started(world, {.mfHeroX = c.mfHeroX});
        rig.Board().SetBool(K("Is Facing Right"), true);
        rig.Board().SetBool(K("IsAttackingCurr"), true);
        auto leap = MakeTask<GoblinAI::Melee_LungeEnd>(rig);
        // Init and Exit are called by hand with no Update between them, so any strike in the log
        // must come from Exit, and the test can choose the status it is given.
        leap->Init();
        leap->Exit(c.meExit);
        EXPECT_EQ(HeroStrikes(world), c.mLines);
        // A successful exit gives the turn back even when it hit nobody, as in the third case; a
        // failed one leaves the key set.
        EXPECT_EQ(rig.Board().GetBool(K("IsAttackingCurr")), c.meExit != eStatus::Success);
    }
}

TEST(GoblinLungeEnd, LandsPlaysTheLandingAndSucceedsAtItsEnd) {
    GameTestWorld world;
    GoblinRig rig = Started(world, {.mfHeroX = 3000.0f});
    auto leap = MakeTask<GoblinAI::Melee_LungeEnd>(rig);
    rig.Board().SetBool(K("Has Lunged"), false);
    // No frame runs until the landing has been checked, so the "Is Grounded" written here isn't
    // replaced by the goblin's own Update.
    rig.Board().SetBool(K("Is Grounded"), false);
    EXPECT_EQ(Tick(*leap), eStatus::Running);
    EXPECT_FALSE(rig.Board().GetBool(K("Has Lunged")));
    rig.Board().SetBool(K("Is Grounded"), true);
    // The first tick on the ground marks the landing and starts its animation but doesn't end the
    // task, which waits for the animation to finish.
    EXPECT_EQ(Tick(*leap), eStatus::Running);
    EXPECT_TRUE(rig.Board().GetBool(K("Has Lunged")));
    EXPECT_STREQ(rig.mpSprite->GetCurrentAnimation().c_str(), "Lunge_2");
    // The task is ticked inside the condition, so each check moves it on by one step while the
    // frames between them play the animation. A count above 0 shows that it did not end at the
    // first check.
    const int n = world.FramesUntil([&] { return Tick(*leap) != eStatus::Running; }, 100);
    EXPECT_GT(n, 0);
    EXPECT_EQ(leap->GetStatus(), eStatus::Success);
}
