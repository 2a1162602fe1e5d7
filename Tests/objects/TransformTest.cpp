// Transform: local matrix, world values, re-parenting that keeps the world
// placement, refused parents, waking by stored parent id, the file block.
#include "objects/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Degrees.h"
#include "foundation/Radians.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using Math::Degrees;
using Math::Matrix4;
using Math::Quaternion;
using Math::Vector4;
using Quorvane::GameObject;
using Quorvane::Transform;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Gives each test an engine and a temporary directory of its own, so objects and files made by one
// test cannot reach the next.
class TransformTest : public ::testing::Test {
protected:
    // The placeholder is written before the engine is built, so the directory handed to the engine
    // already has its Resource folder.
    void SetUp() override {
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    }

    Quorvane::Scene& Scene() { return mpEngine->Scenes().GetCurrentScene(); }
    // Ids within one test must differ, because a stored parent id is matched against them when a
    // child wakes.
    GameObject& Make(uint64_t id) { return *Scene().CreateGameObject(id); }

    // Declared before mpEngine on purpose: members are destroyed in reverse order, so the engine
    // goes first, while its directory still exists.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

// Compares x, y and z and ignores w, so the 1 in the expected vectors is not checked.
void ExpectNear(const Vector4& a, const Vector4& b, float tolerance, const char* what) {
    for (unsigned i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << what << " lane " << i;
}

// Elements 0 to 11 are the upper three rows, with the translation at 3, 7 and 11. The bottom row
// is left out.
void ExpectSameWorld(const Matrix4& a, const Matrix4& b, float tolerance) {
    for (unsigned i = 0; i < 12; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

} // namespace

TEST_F(TransformTest, ZeroRotationBecomesIdentityWhenTheMatrixIsBuilt) {
    Transform& transform = Make(1).GetTransform();
    transform.SetRotation(Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    transform.SetPosition(1.0f, 2.0f, 3.0f);
    // The matrix has to be fetched before the rotation is checked, since building it is what swaps
    // the zero quaternion for the identity.
    const Matrix4& matrix = transform.GetLocalTransformMatrix();
    EXPECT_EQ(transform.GetRotation(), Quaternion());
    EXPECT_EQ(matrix, Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
}

TEST_F(TransformTest, SetRotationShowsInTheWorldMatrix) {
    Transform& transform = Make(1).GetTransform();
    // Fetching the world matrix before the rotation is set means a cached matrix that SetRotation
    // failed to invalidate would show up in the second product. The quarter turn about z must then
    // carry (1, 0, 0) to (0, 1, 0).
    const Vector4 before = transform.GetTransformMatrix() * Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    transform.SetRotation(Degrees(0), Degrees(0), Degrees(90));
    const Vector4 after = transform.GetTransformMatrix() * Vector4(1.0f, 0.0f, 0.0f, 1.0f);
    ExpectNear(before, Vector4(1.0f, 0.0f, 0.0f, 1.0f), 1e-6f, "before");
    ExpectNear(after, Vector4(0.0f, 1.0f, 0.0f, 1.0f), 1e-6f, "after");
}

TEST_F(TransformTest, SetGlobalPositionUnderATranslatedParentPlacesInTheWorld) {
    GameObject& parent = Make(1);
    GameObject& child = Make(2);
    parent.GetTransform().SetPosition(100.0f, -50.0f, 0.0f);
    child.GetTransform().SetParent(&parent.GetTransform());
    // The world position is turned into a local one by taking off the parent's: 3 - 100 = -97, 4 -
    // (-50) = 54, and z stays 5.
    child.GetTransform().SetGlobalPosition(3.0f, 4.0f, 5.0f);
    ExpectNear(child.GetTransform().GetGlobalPosition(), Vector4(3.0f, 4.0f, 5.0f, 1.0f), 1e-4f, "world");
    ExpectNear(child.GetTransform().GetPosition(), Vector4(-97.0f, 54.0f, 5.0f, 1.0f), 1e-4f, "local");
}

// Placements without shear: uniform parent scales, any rotation about z, any
// child scale. Attaching and detaching leave the world matrix where it was.
TEST_F(TransformTest, SetParentAndRemoveParentKeepRandomWorldPlacements) {
    // The seed is fixed so that a failing round, named by the trace, comes up again on the next
    // run.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(-500.0f, 500.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::uniform_real_distribution<float> scale(0.25f, 4.0f);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Objects of earlier rounds stay in the scene, so the ids must not repeat: round 0 takes
        // 10 to 12, round 1 takes 13 to 15, and the last round ends at 609.
        GameObject& grand = Make(10 + round * 3);
        GameObject& parent = Make(11 + round * 3);
        GameObject& child = Make(12 + round * 3);
        for (GameObject* object : {&grand, &parent}) {
            // One draw serves all three lanes. A non-uniform parent scale over a rotated child
            // would shear it, and position, rotation and scale cannot express shear.
            const float s = scale(random);
            object->GetTransform().SetScale(s, s, s);
            object->GetTransform().SetPosition(position(random), position(random), 0.0f);
            object->GetTransform().SetRotation(Degrees(0), Degrees(0), Degrees(angle(random)));
        }
        // The parent is placed first and attached afterwards, so it too passes through
        // re-parenting, and the child later hangs two levels deep.
        parent.GetTransform().SetParent(&grand.GetTransform());
        Transform& transform = child.GetTransform();
        transform.SetScale(scale(random), scale(random), 1.0f);
        transform.SetPosition(position(random), position(random), position(random));
        transform.SetRotation(Degrees(0), Degrees(0), Degrees(angle(random)));
        // Held by value, because the matrix must still be the original one after the parent
        // changes below.
        const Matrix4 world = transform.GetTransformMatrix();

        transform.SetParent(&parent.GetTransform());
        EXPECT_EQ(transform.GetParent(), &parent.GetTransform());
        EXPECT_EQ(transform.GetParentID(), parent.GetID());
        // The tolerance leaves room for rounding: offsets of hundreds of units are divided by a
        // parent scale as small as 0.25 and multiplied back.
        ExpectSameWorld(transform.GetTransformMatrix(), world, 2e-3f);
        transform.RemoveParent();
        EXPECT_EQ(transform.GetParent(), nullptr);
        EXPECT_EQ(transform.GetParentID(), Transform::kNoParent);
        ExpectSameWorld(transform.GetTransformMatrix(), world, 2e-3f);
        transform.SetParent(&parent.GetTransform());
        // A null parent must behave like RemoveParent. The comparison is still with the first
        // matrix, so the error of both round trips has to fit the tolerance.
        transform.SetParent(nullptr);
        ExpectSameWorld(transform.GetTransformMatrix(), world, 2e-3f);
    }
}

TEST_F(TransformTest, DescendantsAndItselfAreRefusedAsParents) {
    GameObject& a = Make(1);
    GameObject& b = Make(2);
    GameObject& c = Make(3);
    a.GetTransform().SetPosition(10.0f, 0.0f, 0.0f);
    b.GetTransform().SetPosition(0.0f, 5.0f, 0.0f);
    b.GetTransform().SetParent(&a.GetTransform());
    c.GetTransform().SetParent(&b.GetTransform());
    // The candidates are a grandchild, a child and the object itself. Accepting one would close a
    // loop, and a walk up the parents would never reach a root.
    for (Transform* refused : {&c.GetTransform(), &b.GetTransform(), &a.GetTransform()}) {
        a.GetTransform().SetParent(refused);
        EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
        EXPECT_EQ(a.GetTransform().GetParentID(), Transform::kNoParent);
        ExpectNear(a.GetTransform().GetGlobalPosition(), Vector4(10.0f, 0.0f, 0.0f, 1.0f), 1e-5f, "kept");
    }
    // A child that was attached elsewhere comes away at its world placement.
    b.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(b.GetTransform().GetParent(), nullptr);
    // Under a, the local position of b was (0 - 10, 5, 0) = (-10, 5, 0). Merely clearing the link
    // would leave b there, so (0, 5, 0) shows that the world values were restored.
    ExpectNear(b.GetTransform().GetGlobalPosition(), Vector4(0.0f, 5.0f, 0.0f, 1.0f), 1e-5f, "b");
    // The link has two ends, so the former parent's child list must lose its entry as well.
    EXPECT_TRUE(a.GetTransform().GetAllChild().IsEmpty());
}

// Attaching divides the child's scale by the parent's lane by lane: 3 / 2 = 1.5 and 3 / 1 = 3. In
// y the divisor is 0, and the lane becomes 0 instead of infinity.
TEST_F(TransformTest, ParentWhoseScaleHasAZeroLaneGivesZeroInThatLane) {
    GameObject& parent = Make(1);
    GameObject& child = Make(2);
    parent.GetTransform().SetScale(2.0f, 0.0f, 1.0f);
    child.GetTransform().SetScale(3.0f, 3.0f, 3.0f);
    child.GetTransform().SetParent(&parent.GetTransform());
    const Vector4 scale = child.GetTransform().GetScale();
    EXPECT_FLOAT_EQ(scale[0], 1.5f);
    EXPECT_EQ(scale[1], 0.0f);
    EXPECT_FLOAT_EQ(scale[2], 3.0f);
}

TEST_F(TransformTest, WakeReparentsByTheStoredIdAndKeepsTheWorldPlacement) {
    GameObject& parent = Make(100);
    GameObject& child = Make(200);
    parent.GetTransform().SetPosition(5.0f, 5.0f, 0.0f);
    parent.GetTransform().SetScale(2.0f, 2.0f, 2.0f);
    child.GetTransform().SetPosition(9.0f, 1.0f, 0.0f);
    struct Case {
        uint64_t mnParentID;
        bool mbAttached;
    };
    // Id 100 is the other object, 0 and 999 belong to no object made here, kNoParent is the
    // explicit empty value, and 200 is the child itself.
    for (const Case& test : {Case{100, true}, Case{0, false}, Case{Transform::kNoParent, false}, Case{999, false},
                             Case{200, false}}) {
        SCOPED_TRACE("parent id " + std::to_string(test.mnParentID));
        // Detaching resets the child between cases. Attached to 100, its local position is ((9 -
        // 5) / 2, (1 - 5) / 2) = (2, -2), and detaching must bring back (9, 1) for the next case.
        child.GetTransform().RemoveParent();
        // Only the id is stored here; the parent pointer is looked up in Awake, so the two calls
        // cannot change places.
        child.GetTransform().SetParentID(test.mnParentID);
        child.Awake();
        EXPECT_EQ(child.GetTransform().GetParent() != nullptr, test.mbAttached);
        ExpectNear(child.GetTransform().GetGlobalPosition(), Vector4(9.0f, 1.0f, 0.0f, 1.0f), 1e-5f, "world");
    }
}

TEST_F(TransformTest, WakingAgainUnderTheSameParentKeepsTheChildOrderAndPlacement) {
    GameObject& parent = Make(100);
    parent.GetTransform().SetPosition(3.0f, 7.0f, 0.0f);
    parent.GetTransform().SetScale(3.0f, 3.0f, 1.0f);
    std::vector<GameObject*> children;
    for (uint64_t id = 201; id <= 205; ++id) {
        GameObject& child = Make(id);
        // Neither 0.1 * id nor 1/3 is exact in binary, and the parent's scale of 3 adds more
        // rounding, so recomputing the local values on waking could shift their last bits.
        child.GetTransform().SetPosition(0.1f * static_cast<float>(id), 1.0f / 3.0f, 0.0f);
        child.GetTransform().SetParent(&parent.GetTransform());
        children.push_back(&child);
    }
    std::vector<Vector4> local;
    // The local positions are copied after attaching and before waking, then compared with exact
    // equality, not with a tolerance.
    for (GameObject* child : children) local.push_back(child->GetTransform().GetPosition());
    for (GameObject* child : children) child->Awake();
    const auto& order = parent.GetTransform().GetAllChild();
    // Fatal on a mismatch, because the loop indexes the child list by the number of children.
    ASSERT_EQ(order.size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(order[i], &children[i]->GetTransform()) << "child " << i;
        EXPECT_EQ(children[i]->GetTransform().GetPosition()[0], local[i][0]) << "child " << i;
        EXPECT_EQ(children[i]->GetTransform().GetPosition()[1], local[i][1]) << "child " << i;
    }
}

TEST_F(TransformTest, BlockHoldsWorldValuesAndNaNIsWrittenAsOne) {
    GameObject& parent = Make(7);
    GameObject& child = Make(8);
    parent.GetTransform().SetPosition(1.0f, 2.0f, 0.0f);
    child.GetTransform().SetParent(&parent.GetTransform());
    child.GetTransform().SetPosition(std::numeric_limits<float>::quiet_NaN(), 3.0f, 0.0f);
    const std::string path = (mDir.Path() / "t.txt").string();
    {
        // The scope ends the writer's life before the file is read back.
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
        parent.GetTransform().SetPosition(1.0f, 2.0f, 0.0f);
        Transform plain;
        plain.SetScale(1.0f, 2.0f, 3.0f);
        plain.SetPosition(std::numeric_limits<float>::quiet_NaN(), -4.5f, 6.0f);
        // Only an id is given, with no parent object, so the 7 in the file has to come from the
        // stored id.
        plain.SetParentID(7);
        plain.Serialise(serial);
    }
    // The order is scale, position, rotation, parent id. The NaN in x appears as the 1 after the
    // scale of 1,2,3.
    EXPECT_EQ(mDir.Read("t.txt"), "[START_Transform]\n1,2,3,1,-4.5,6,0,0,0,1,7,\n[END_Transform]\n");
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    Transform read;
    read.Unserialise(serial);
    EXPECT_EQ(read.GetParentID(), 7u);
    // Reading restores the id alone; the pointer stays null because this transform is never woken.
    EXPECT_EQ(read.GetParent(), nullptr);
    EXPECT_EQ(read.GetPosition(), Vector4(1.0f, -4.5f, 6.0f, 1.0f));
}
