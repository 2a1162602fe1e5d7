// AiController and AISystem: the placeholder tree that never ticks, the lock, the
// copies and their blackboards, removal with the owner, and the saved block.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "behaviours/AISystem.h"
#include "behaviours/AiController.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "behaviours/NeuralTreeTask.h"
#include "foundation/OString.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
namespace NT = Quorvane::NeuralTree;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts its ticks on the blackboard's "Ticks" and keeps running.
class CountTicks : public NT::Task {
public:
    using Task::Task;
    // A missing "Ticks" reads as 0, so the first tick stores 1. The count lives on the blackboard
    // and not in the task, which lets a test read it without reaching into the tree.
    NT::eStatus Update(float) override {
        GetBlackboard()->SetInt(OString("Ticks"), GetBlackboard()->GetInt(OString("Ticks")) + 1);
        return NT::eStatus::Running;
    }
};

class AiControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts a Resource directory in place before the engine starts on this path; the saved
        // scene goes there later.
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
    }
    AISystem& System() { return *mpEngine->Engine().GetSystem<AISystem>(); }
    Scene& Current() { return mpEngine->Scenes().GetCurrentScene(); }
    // A controller in the pool attached to a new object of that id.
    AiController& Attached(uint64_t id, uint32_t flags = eObjFlag_Active) {
        GameObject* object = Current().CreateGameObject(id);
        // The parameter sets the flags of the object only. The controller below is made active in
        // either case, so a test that wants it without flags has to clear them itself.
        object->ReplaceFlag(flags);
        AiController* controller = System().CreateComponent();
        controller->SetFlags(eObjFlag_Active);
        // CreateComponent returns a controller without an owner; this call ties it to the object.
        // The returned reference points into the system's pool and is valid only as long as the
        // controller stays there.
        object->AddComponent(controller);
        return *controller;
    }
    // The builder gets the controller's own blackboard, so CountTicks writes to the place where
    // Ticks reads. Build then hands the finished tree to the controller.
    static void GiveTree(AiController& controller) {
        NT::Builder(controller.GetBlackboard())
            .Root<NT::Sequence>()
            .AddTask<CountTicks>()
            .End()
            .Build(OString("Counting Tree"), controller);
    }
    static int Ticks(AiController& controller) { return controller.GetBlackboard()->GetInt(OString("Ticks")); }

    // Members are destroyed in reverse order, so the engine goes first and its directory is still
    // there while it shuts down.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

TEST_F(AiControllerTest, FreshControllerHasThePlaceholderTreeAndNeverTicks) {
    AiController& controller = Attached(1);
    EXPECT_EQ(controller.GetStatus(), NT::eStatus::None);
    ASSERT_TRUE(controller.GetTreeAsRef());
    EXPECT_STREQ(controller.GetTreeAsRef()->GetName().c_str(), "Generic AI Tree");
    EXPECT_FALSE(controller.GetTreeAsRef()->HasRoot());
    // The tree and its controller share one blackboard object, not two with equal content.
    EXPECT_EQ(controller.GetTreeAsRef()->GetBlackboard().get(), controller.GetBlackboard().get());
    EXPECT_EQ(controller.GetComponentType(), 6u);
    EXPECT_EQ(controller.GetRealComponentType(), 9u);
    EXPECT_EQ(controller.GetEditorName(), "AI Controller");
    // The placeholder has no root, so a pass over an owned, active controller still leaves the
    // status at None.
    System().Update(kFrame);
    EXPECT_EQ(controller.GetStatus(), NT::eStatus::None);
}

TEST_F(AiControllerTest, LockedControllerKeepsItsStatusUntilUnlocked) {
    AiController& controller = Attached(2);
    GiveTree(controller);
    System().Update(kFrame);
    EXPECT_EQ(controller.GetStatus(), NT::eStatus::Running);
    EXPECT_EQ(Ticks(controller), 1);
    controller.SetLocked(true);
    EXPECT_TRUE(controller.GetLock());
    // Two passes under the lock change neither the status nor the count. After unlocking, the
    // count goes from 1 to 2, so the lock pauses the tree and does not restart it.
    System().Update(kFrame);
    System().Update(kFrame);
    EXPECT_EQ(controller.GetStatus(), NT::eStatus::Running);
    EXPECT_EQ(Ticks(controller), 1);
    controller.SetLocked(false);
    System().Update(kFrame);
    EXPECT_EQ(Ticks(controller), 2);
}

TEST_F(AiControllerTest, OwnedControllersTickWhateverTheFlagsOwnerlessOnesDoNot) {
    AiController& inactive = Attached(3, 0);
    // Attached made the controller active, so its flags are cleared here. Neither the object nor
    // the controller now has a flag that could explain the tick.
    inactive.RemoveFlags(~0u);
    GiveTree(inactive);
    // This controller has a tree as well, so the missing owner is the only thing that can keep its
    // count at 0.
    AiController* loose = System().CreateComponent();
    GiveTree(*loose);
    System().Update(kFrame);
    EXPECT_EQ(Ticks(inactive), 1);
    EXPECT_EQ(Ticks(*loose), 0);
    EXPECT_EQ(loose->GetStatus(), NT::eStatus::None);
}

// Duplicate copies the blackboard's values into a new blackboard but leaves the tree behind. The
// copy gets its own id, has no owner yet and starts with a rootless tree that is bound to its own
// blackboard.
TEST_F(AiControllerTest, DuplicateOwnsACopyOfTheBlackboardAndNoTree) {
    AiController& source = Attached(4);
    GiveTree(source);
    source.GetBlackboard()->SetFloat(OString("mfSpeed"), 2.5f);
    source.GetBlackboard()->SetBool(OString("mbAlerted"), true);
    AiController* copy = source.Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetID(), source.GetID());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->GetFlags(), 0x1u);
    EXPECT_NE(copy->GetBlackboard().get(), source.GetBlackboard().get());
    EXPECT_EQ(copy->GetBlackboard()->GetFloat(OString("mfSpeed")), 2.5f);
    EXPECT_TRUE(copy->GetBlackboard()->GetBool(OString("mbAlerted")));
    EXPECT_FALSE(copy->GetTreeAsRef()->HasRoot());
    EXPECT_EQ(copy->GetTreeAsRef()->GetBlackboard().get(), copy->GetBlackboard().get());
    // Writing to the copy and reading the source shows that the two share no storage: the source
    // still reads 2.5.
    copy->GetBlackboard()->SetFloat(OString("mfSpeed"), 9.0f);
    EXPECT_EQ(source.GetBlackboard()->GetFloat(OString("mfSpeed")), 2.5f);
    // The copy sits in the system's pool beside its source, which makes two.
    EXPECT_EQ(System().GetComponentPool().size(), 2u);
}

TEST_F(AiControllerTest, DuplicatedObjectCarriesItsOwnController) {
    AiController& source = Attached(5);
    source.GetBlackboard()->SetInt(OString("mnHealth"), 3);
    GameObject* clone = Current().FindGameObject(5)->Duplicate();
    ASSERT_NE(clone, nullptr);
    AiController* copy = clone->GetComponent<AiController>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    // Duplicating the object also attaches the copied controller to the clone, unlike a bare
    // Duplicate of the controller, which leaves the owner null.
    EXPECT_EQ(copy->GetOwner(), clone);
    EXPECT_EQ(copy->GetBlackboard()->GetInt(OString("mnHealth")), 3);
}

// Assignment is shallow where Duplicate is deep: the id, owner, lock, tree and blackboard all
// become those of the source, so a later write through either controller shows in both.
TEST_F(AiControllerTest, AssignmentSharesTheTreeAndBlackboard) {
    AiController& source = Attached(6);
    GiveTree(source);
    source.SetLocked(true);
    AiController target;
    target = source;
    EXPECT_EQ(target.GetID(), source.GetID());
    EXPECT_EQ(target.GetOwner(), source.GetOwner());
    EXPECT_TRUE(target.GetLock());
    EXPECT_EQ(target.GetTreeAsRef().get(), source.GetTreeAsRef().get());
    EXPECT_EQ(target.GetBlackboard().get(), source.GetBlackboard().get());
}

TEST_F(AiControllerTest, ClearedTreeIsNotTickedAndGivesAnEmptyPointer) {
    AiController& controller = Attached(7);
    GiveTree(controller);
    EXPECT_TRUE(controller.GetTreeAsPtr());
    // The tree is cleared before the first pass, so the status is still None and the count 0
    // afterwards. Update has to cope with a controller that has no tree at all.
    controller.ClearTree();
    EXPECT_FALSE(controller.GetTreeAsPtr());
    System().Update(kFrame);
    EXPECT_EQ(controller.GetStatus(), NT::eStatus::None);
    EXPECT_EQ(Ticks(controller), 0);
}

TEST_F(AiControllerTest, ControllerOfADestroyedObjectIsRemovedInTheSameFrame) {
    Attached(8);
    AiController* loose = System().CreateComponent();
    // GameObjectDestroy on a controller without an owner does not remove it. Only the controller
    // of the destroyed object leaves the pool, and the address check below tells which of the two
    // is left.
    loose->GameObjectDestroy();
    Current().FindGameObject(8)->Destroy();
    mpEngine->EndFrame();
    ASSERT_EQ(System().GetComponentPool().size(), 1u);
    EXPECT_EQ(&*System().GetComponentPool().begin(), loose);
}

TEST_F(AiControllerTest, SavedControllerComesBackWithItsIdOwnerAndBlackboard) {
    AiController& controller = Attached(9);
    GiveTree(controller);
    controller.GetBlackboard()->SetFloat(OString("mfSpeed"), 2.5f);
    controller.GetBlackboard()->SetString(OString("Target"), OString("Hero"));
    // The id is copied now because the load frees the old controller, and the reference to it must
    // not be used after that.
    const uint64_t nID = controller.GetID();
    const std::string path = (mDir.Path() / "Resource/Ai.qscene").string();
    ASSERT_TRUE(mpEngine->Scenes().SaveScene(path, "Ai"));
    mpEngine->Scenes().LoadScene(path);
    // The load takes effect at the end of the frame. A pool size of 1 then means that the old
    // controller is gone and the loaded one has taken its place.
    mpEngine->EndFrame();
    ASSERT_EQ(System().GetComponentPool().size(), 1u);
    AiController& loaded = *System().GetComponentPool().begin();
    EXPECT_EQ(loaded.GetID(), nID);
    EXPECT_EQ(loaded.GetFlags(), 0x1u);
    EXPECT_EQ(loaded.GetOwner(), Current().FindGameObject(9));
    EXPECT_EQ(loaded.GetBlackboard()->GetFloat(OString("mfSpeed")), 2.5f);
    EXPECT_STREQ(loaded.GetBlackboard()->GetString(OString("Target")).c_str(), "Hero");
    // The tree is not part of the saved block. The counting tree given above does not come back,
    // and the loaded controller has the rootless placeholder, so code that needs a tree must build
    // it again after a load.
    EXPECT_STREQ(loaded.GetTreeAsRef()->GetName().c_str(), "Generic AI Tree");
    EXPECT_FALSE(loaded.GetTreeAsRef()->HasRoot());
}
