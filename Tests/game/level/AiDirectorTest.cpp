// Drop shadows through the engine loop: the set-up's order, names, depths and sizes,
// alpha and width by height, the turn by the slope's sign, an owner removed in the
// frame, inactive owners, an owner freed before the director saw its mark, a shadow
// prefab that does not load, and the one handler.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "game/level/AiDirector.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/Convex.h"
#include "game/support/EnemyTestScenes.h"
#include "game/support/GameTestWorld.h"

using Quorvane::AiDirector;
using Quorvane::GameObject;
using Quorvane::SpriteRenderer;
using namespace QuorvaneTest;

namespace {

// Each test builds its characters first, then calls StartScene, then runs frames, because the
// director collects its owners during the first frame and not when the scene starts. Owners,
// shadows and base widths are parallel arrays: one index names the same character in all three,
// and the tests lean on that pairing.
class AiDirectorTest : public ::testing::Test {
protected:
    // A character 40 x 60 with a polygon collider, its centre at (x, y).
    GameObject& Character(const char* name, const char* tag, float x, float y) {
        GameObject& object = mWorld.MakeObject(name, nullptr, x, y);
        object.AddTag(tag);
        object.GetTransform().SetScale(40.0f, 60.0f, 1.0f);
        mWorld.AttachBox(object, false);
        return object;
    }
    // Passing false leaves the enemy prefabs unwritten, so the shadow prefab cannot load. Such a
    // call has to come before the first frame, when the set-up asks for the prefab.
    AiDirector& Director(bool prefab = true) {
        if (prefab) WriteEnemyPrefabs(mWorld);
        GameObject& object = mWorld.MakeObject("Director");
        return mWorld.AttachBehaviour<AiDirector>(object);
    }
    // The director keeps ids rather than pointers, so the lookup gives null once a shadow is gone.
    // The index must be below the array's size, which is why tests check sizes before they use it.
    GameObject* Shadow(const AiDirector& director, uint64_t i) {
        return mWorld.Scenes().FindGameObject(director.GetShadows()[i]);
    }
    static Math::Vector4 At(const GameObject& object) { return object.GetTransform().GetGlobalPosition(); }
    static float Alpha(const GameObject& object) { return object.GetComponent<SpriteRenderer>()->GetTint()[3]; }
    // The ray's origin is 0.3 x 60 = 18 below a character's centre.
    static constexpr float kRayDrop = 18.0f;

    // GoogleTest makes a new fixture for each test, so no object or prefab set-up in this world
    // carries over to the next one.
    GameTestWorld mWorld;
};

} // namespace

// The hero is made last yet must come first, which shows that the player's place does not depend
// on creation order. The enemies follow in the order they were made.
TEST_F(AiDirectorTest, SetUpGivesThePlayerTheFirstShadowThenEachEnemyOneDepthCloser) {
    AiDirector& director = Director();
    GameObject& goblin = Character("Goblin", "Enemy", -300.0f, 500.0f);
    GameObject& bat = Character("Bat", "Enemy", 300.0f, 500.0f);
    // A depth other than 0 shows that the offset is added to the owner's own z: the bat's shadow
    // lies at 2 - 0.12 = 1.88.
    bat.GetTransform().SetPosition(300.0f, 500.0f, 2.0f);
    GameObject& hero = Character("CharacterController", "Player", 0.0f, 500.0f);
    mWorld.StartScene();
    EXPECT_FALSE(director.IsSetUp());
    mWorld.Frame();
    ASSERT_TRUE(director.IsSetUp());
    ASSERT_EQ(director.GetOwners().size(), 3u);
    EXPECT_EQ(director.GetOwners()[0], hero.GetID());
    EXPECT_EQ(director.GetOwners()[1], goblin.GetID());
    EXPECT_EQ(director.GetOwners()[2], bat.GetID());
    const char* names[] = {"CharacterController_Shadow", "Goblin_Shadow", "Bat_Shadow"};
    // The offset starts at -0.1 and drops by 0.01 for each further owner, so no two shadows of
    // characters at the same depth share a z.
    const float depths[] = {-0.1f, -0.11f, 2.0f - 0.12f};
    for (uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        GameObject* shadow = Shadow(director, i);
        ASSERT_NE(shadow, nullptr);
        EXPECT_STREQ(shadow->GetNamePtr(), names[i]);
        EXPECT_NEAR(At(*shadow)[2], depths[i], 1e-5f);
        // 40 x 1.5 wide, 60 x 1.5 high, the prefab's own z scale.
        EXPECT_FLOAT_EQ(director.GetBaseWidths()[i], 60.0f);
        EXPECT_FLOAT_EQ(shadow->GetTransform().GetGlobalScale()[1], 90.0f);
        EXPECT_FLOAT_EQ(shadow->GetTransform().GetGlobalScale()[2], 1.0f);
    }
    // Nothing below: hidden at the ray origin, the depth kept.
    mWorld.Frame(3);
    GameObject* shadow = Shadow(director, 1);
    EXPECT_EQ(Alpha(*shadow), 0.0f);
    EXPECT_FLOAT_EQ(At(*shadow)[0], -300.0f);
    EXPECT_FLOAT_EQ(At(*shadow)[1], 500.0f - kRayDrop);
    EXPECT_NEAR(At(*shadow)[2], -0.11f, 1e-5f);
}

// The expected fractions follow 1 - height / 400. At height 100 that is 0.75, so alpha is 0.75 and
// the width is 0.75 x 60 = 45, taken from the base width and not from the width of the frame
// before.
TEST_F(AiDirectorTest, FadesAndNarrowsWithHeightOverFlatGround) {
    struct Case {
        float mfHeight; // of the ray origin above the ground
        float mfFraction;
    };
    AiDirector& director = Director();
    // The allowance lifts the shadow off the surface it hits: the ground's top is at y 0, so the
    // shadows are expected at y 2.
    director.heightAllowance = 2.0f;
    // Centred at -50 and 100 high, the block has its top at exactly 0, so a ray origin's y is also
    // its height above the ground.
    MakeBlock(mWorld, "Ground", 0.0f, -50.0f, 4000.0f, 100.0f, Quorvane::kEnemyGroundLayer);
    const Case cases[] = {{100.0f, 0.75f}, {200.0f, 0.5f}, {300.0f, 0.25f}};
    std::vector<GameObject*> owners;
    // Adding the ray drop puts the ray origin, not the centre, at the wanted height: for 100 the
    // centre goes to 118, and 118 - 18 = 100.
    for (int i = 0; i < 3; ++i)
        owners.push_back(&Character(("Enemy" + std::to_string(i)).c_str(), "Enemy", 300.0f * i,
                                    cases[i].mfHeight + kRayDrop));
    mWorld.StartScene();
    mWorld.Frame(4);
    ASSERT_EQ(director.GetShadows().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].mfHeight);
        GameObject& shadow = *Shadow(director, i);
        EXPECT_NEAR(Alpha(shadow), cases[i].mfFraction, 1e-4f);
        EXPECT_NEAR(shadow.GetTransform().GetGlobalScale()[0], cases[i].mfFraction * 60.0f, 1e-3f);
        EXPECT_FLOAT_EQ(shadow.GetTransform().GetGlobalScale()[1], 90.0f); // the height is kept
        EXPECT_NEAR(At(shadow)[1], 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(At(shadow)[0], 300.0f * i);
        EXPECT_NEAR(shadow.GetTransform().GetRotation().ToEuler()[2], 0.0f, 1e-3f);
    }
}

// Both signs are needed, since an angle taken from the normal without its direction would pass one
// case and fail the other.
TEST_F(AiDirectorTest, TurnsWithTheSlopeBySign) {
    struct Case {
        const char* mpName;
        float mfSlope; // degrees, counter-clockwise
        float mfTurn;  // degrees
    };
    AiDirector& director = Director();
    const Case cases[] = {{"normal leaning toward -x: counter-clockwise", 30.0f, 30.0f},
                          {"normal leaning toward +x: clockwise", -30.0f, -30.0f}};
    for (int i = 0; i < 2; ++i) {
        // The blocks are 600 wide and 1000 apart, so each character is above its own slope only.
        // The tilted top under the centre is near -100 + 50 / cos 30 = -42, about 174 below the
        // ray origin at 132.
        MakeBlock(mWorld, "Slope", 1000.0f * i, -100.0f, 600.0f, 100.0f, Quorvane::kEnemyGroundLayer, cases[i].mfSlope);
        Character(("Enemy" + std::to_string(i)).c_str(), "Enemy", 1000.0f * i, 150.0f);
    }
    mWorld.StartScene();
    mWorld.Frame(4);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].mpName);
        EXPECT_NEAR(Shadow(director, i)->GetTransform().GetRotation().ToEuler()[2], cases[i].mfTurn, 0.05f);
    }
}

// Removal moves the last entry into the gap instead of shifting the rest: A, B, C becomes C, B.
// All the arrays must make the same move, or a shadow would follow the wrong character.
TEST_F(AiDirectorTest, AnOwnerRemovedInTheFrameTakesItsShadowAndTheOthersKeepTheirs) {
    AiDirector& director = Director();
    GameObject& a = Character("A", "Enemy", 0.0f, 100.0f);
    GameObject& b = Character("B", "Enemy", 200.0f, 100.0f);
    GameObject& c = Character("C", "Enemy", 400.0f, 100.0f);
    mWorld.StartScene();
    mWorld.Frame(2);
    // The ids are copied now because the removal reorders the arrays, after which index 0 no
    // longer means A.
    const uint64_t shadowA = director.GetShadows()[0];
    const uint64_t shadowC = director.GetShadows()[2];
    a.Destroy();
    mWorld.Frame();
    EXPECT_EQ(mWorld.Scenes().FindGameObject(shadowA), nullptr);
    ASSERT_EQ(director.GetOwners().size(), 2u);
    // The last entry took the first's place, paired as before.
    EXPECT_EQ(director.GetOwners()[0], c.GetID());
    EXPECT_EQ(director.GetShadows()[0], shadowC);
    // B and C go to new, different places, so a swapped pair or a shadow that stopped following
    // would show up in the x values below.
    GameTestWorld::Place(b, 250.0f, 100.0f);
    GameTestWorld::Place(c, 700.0f, 100.0f);
    mWorld.Frame(3);
    EXPECT_FLOAT_EQ(At(*Shadow(director, 0))[0], 700.0f);
    EXPECT_FLOAT_EQ(At(*Shadow(director, 1))[0], 250.0f);
}

TEST_F(AiDirectorTest, AnOwnerFreedBeforeTheDirectorSawItsMarkIsDroppedWithItsShadow) {
    AiDirector& director = Director();
    GameObject& a = Character("A", "Enemy", 0.0f, 100.0f);
    Character("B", "Enemy", 200.0f, 100.0f);
    mWorld.StartScene();
    mWorld.Frame(2);
    const uint64_t shadowA = director.GetShadows()[0];
    // Marked and freed by the scene's end of frame, as after the director's pass.
    a.Destroy();
    // With no director pass between the mark and this call, the director is left with an id that
    // finds no object, and must drop the entry on that alone. The reference to A must not be used
    // from here on.
    mWorld.Scenes().PostUpdate();
    mWorld.Frame(2);
    EXPECT_EQ(director.GetOwners().size(), 1u);
    EXPECT_EQ(mWorld.Scenes().FindGameObject(shadowA), nullptr);
}

// Two inactive characters in a row come before the active one, so skipping them must neither leave
// empty entries nor shift the pairing of the third.
TEST_F(AiDirectorTest, InactiveOwnersGetNoShadowAndTheRestStayPaired) {
    AiDirector& director = Director();
    GameObject& first = Character("First", "Enemy", 0.0f, 100.0f);
    GameObject& second = Character("Second", "Enemy", 200.0f, 100.0f);
    GameObject& third = Character("Third", "Enemy", 400.0f, 100.0f);
    first.SetActive(false);
    second.SetActive(false);
    mWorld.StartScene();
    mWorld.Frame(3);
    ASSERT_EQ(director.GetOwners().size(), 1u);
    EXPECT_EQ(director.GetOwners()[0], third.GetID());
    EXPECT_FLOAT_EQ(At(*Shadow(director, 0))[0], 400.0f);
    // An owner that goes inactive leaves its shadow where it was.
    third.SetActive(false);
    // The move to 900 makes the check meaningful: a shadow still following its owner would leave
    // 400.
    GameTestWorld::Place(third, 900.0f, 100.0f);
    mWorld.Frame(3);
    EXPECT_FLOAT_EQ(At(*Shadow(director, 0))[0], 400.0f);
}

// The set-up still counts as done when loading fails. An owner is entered only together with its
// shadow, so all three arrays stay empty and keep equal lengths.
TEST_F(AiDirectorTest, AShadowThatDoesNotLoadGivesNoEntry) {
    AiDirector& director = Director(false);
    Character("A", "Enemy", 0.0f, 100.0f);
    mWorld.StartScene();
    mWorld.Frame(3);
    EXPECT_TRUE(director.IsSetUp());
    EXPECT_TRUE(director.GetOwners().IsEmpty());
    EXPECT_TRUE(director.GetShadows().IsEmpty());
    EXPECT_TRUE(director.GetBaseWidths().IsEmpty());
}

TEST_F(AiDirectorTest, AddToShadowArrayAddsACharacterADepthFurther) {
    AiDirector& director = Director();
    Character("CharacterController", "Player", 0.0f, 100.0f);
    mWorld.StartScene();
    mWorld.Frame(2);
    // Made after the set-up and without the Enemy or Player tag, this character can enter the
    // arrays only through the message.
    GameObject& late = Character("Late", "Untagged", 500.0f, 100.0f);
    // Twice the usual width tells this entry from the hero's: 80 x 1.5 = 120.
    late.GetTransform().SetScale(80.0f, 60.0f, 1.0f);
    // The handler is found by its name and runs within the call, so the new entry is checked
    // before another frame.
    mWorld.Behaviours().SendMessage(director.GetOwner(), "AddToShadowArray", &late);
    ASSERT_EQ(director.GetOwners().size(), 2u);
    EXPECT_EQ(director.GetOwners()[1], late.GetID());
    GameObject& shadow = *Shadow(director, 1);
    EXPECT_STREQ(shadow.GetNamePtr(), "Late_Shadow");
    // The set-up left the offset at -0.11; the handler adds 0.001.
    EXPECT_NEAR(At(shadow)[2], -0.109f, 1e-5f);
    EXPECT_FLOAT_EQ(director.GetBaseWidths()[1], 120.0f);
    // Further frames show that a late entry is followed like those from the set-up.
    mWorld.Frame(3);
    EXPECT_FLOAT_EQ(At(shadow)[0], 500.0f);
}
