// GameObject and Component: flags, tags, attachment, component lookup by family
// and real type, destruction marks, cloning, and the type numbers of every kind.
#include "objects/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "foundation/Degrees.h"
#include "graphics/Camera.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioListener.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "physics/AABB.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/Convex.h"
#include "physics/PointCollider.h"
#include "physics/RayCollider.h"
#include "physics/RigidBody.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Gives each test its own folder and engine. mpEngine is declared after mDir and so is destroyed
// first, while the folder is still there.
class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty file is enough to bring the Resource folder into being before the engine starts
        // on it.
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        LoggerSystem::GetInstance()->SetOutput(nullptr);
    }

    Scene& Current() { return mpEngine->Scenes().GetCurrentScene(); }
    // The caller chooses the id, so a test can name an owner by number, as the records with 77 and
    // 999 do. The object belongs to the current scene and starts out active.
    GameObject& Make(uint64_t id, const char* name = "Object") {
        GameObject* object = Current().CreateGameObject(id);
        object->SetName(OString(name));
        object->SetFlag(eObjFlag_Active);
        return *object;
    }
    // The component comes from its donor's pool and is not the test's to delete. Once marked for
    // removal it is freed at the end of the frame, so pointers to it must not be used after
    // EndFrame.
    template <typename T>
    T* Create() {
        return ComponentDonor<T>::GetDonor()->CreateComponent();
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

// One row of the table below. It owns its component, which is built directly and not taken from a
// donor.
struct TypeNumbers {
    const char* mpName;
    std::unique_ptr<Component> mpComponent;
    uint32_t mnFamily;
    uint32_t mnReal;
};

} // namespace

TEST_F(GameObjectTest, EveryKindHasItsFamilyAndRealTypeNumber) {
    std::vector<TypeNumbers> table;
    // 0xFFFFFFFF means no number has been assigned. The plain Component has neither number, and
    // Transform has a family but no real type.
    table.push_back({"Component", std::make_unique<Component>(), 0xFFFFFFFFu, 0xFFFFFFFFu});
    table.push_back({"Transform", std::make_unique<Transform>(), 0, 0xFFFFFFFFu});
    table.push_back({"Camera", std::make_unique<Camera>(), 1, 0});
    table.push_back({"Renderer", std::make_unique<Renderer>(), 2, 1});
    table.push_back({"RigidBody", std::make_unique<RigidBody>(), 3, 2});
    // Colliders share family 4 and differ in their real type: 3, 4, 5, 10 and 11. Lookups by base
    // class depend on the shared family number.
    table.push_back({"AABB", std::make_unique<AABB>(), 4, 3});
    table.push_back({"Convex", std::make_unique<Convex>(), 4, 4});
    table.push_back({"Circle", std::make_unique<Circle>(), 4, 5});
    table.push_back({"AudioSource", std::make_unique<AudioSource>(), 5, 6});
    table.push_back({"SpriteRenderer", std::make_unique<SpriteRenderer>(), 2, 7});
    table.push_back({"TextRenderer", std::make_unique<TextRenderer>(), 2, 8});
    table.push_back({"AiController", std::make_unique<AiController>(), 6, 9});
    table.push_back({"PointCollider", std::make_unique<PointCollider>(), 4, 10});
    table.push_back({"RayCollider", std::make_unique<RayCollider>(), 4, 11});
    table.push_back({"ParticleEmitter", std::make_unique<ParticleEmitter>(), 7, 12});
    table.push_back({"AudioListener", std::make_unique<AudioListener>(), 8, 13});
    // VideoRenderer has a family of its own, 9, and not the 2 that the sprite and text renderers
    // share with Renderer.
    table.push_back({"VideoRenderer", std::make_unique<VideoRenderer>(), 9, 14});
    for (const TypeNumbers& row : table) {
        EXPECT_EQ(row.mpComponent->GetComponentType(), row.mnFamily) << row.mpName;
        EXPECT_EQ(row.mpComponent->GetRealComponentType(), row.mnReal) << row.mpName;
    }
    EXPECT_EQ(Component().GetEditorName(), "Generic Component");
    // The base class has nothing to clone and returns null, so code that calls Duplicate on a
    // Component pointer has to allow for that.
    EXPECT_EQ(Component().Duplicate(), nullptr);
}

TEST_F(GameObjectTest, ComponentFlagsIdsAndOwner) {
    Camera camera;
    EXPECT_EQ(camera.GetOwnerID(), Component::kNoOwner);
    camera.SetFlags(eObjFlag_Active | eObjFlag_Transparent);
    camera.DestroyComponent();
    // The mark replaces the flags instead of being added to them: Active and Transparent are both
    // gone.
    EXPECT_EQ(camera.GetFlags(), eObjFlag_Remove);
    camera.SetActive(true);
    EXPECT_EQ(camera.GetFlags(), eObjFlag_Remove) << "a marked component keeps its flags";

    Camera other;
    other.SetFlags(eObjFlag_Active);
    const Camera copy(other);
    // Copy construction makes a new component with its own id but the same flags. Assignment,
    // checked below, takes over the id as well, so two components then share one.
    EXPECT_NE(copy.GetID(), other.GetID());
    EXPECT_EQ(copy.GetFlags(), eObjFlag_Active);
    Camera assigned;
    assigned = other;
    EXPECT_EQ(assigned.GetID(), other.GetID());

    const std::string path = (mDir.Path() / "c.txt").string();
    {
        // The inner scope ends the serialiser before the file is read back, so the text has been
        // written out by then.
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        // The qualified name runs only the base class part, which keeps Camera's own fields out of
        // the expected text.
        other.Component::Serialise(serial);
    }
    // The record is id, flags, owner id. Flags 1 is Active, and 18446744073709551615 is the
    // largest 64-bit value, which stands for no owner.
    EXPECT_EQ(mDir.Read("c.txt"), std::to_string(other.GetID()) + ",1,18446744073709551615,");
}

TEST_F(GameObjectTest, AddComponentAttachesOnceAndWakesOnce) {
    GameObject& object = Make(1);
    Camera* camera = Create<Camera>();
    object.AddComponent(camera);
    object.AddComponent(camera);
    // The second call with the same component is ignored. The count is 1 and not 2 because the
    // object's Transform is not in this list.
    EXPECT_EQ(object.GetAllComponents().size(), 1u);
    EXPECT_EQ(camera->GetOwner(), &object);
    EXPECT_EQ(camera->GetOwnerID(), 1u);
    // Removal has two stages: the object's list loses the entry at once and the component is
    // marked, but its memory stays in the pool until EndFrame. That is why its flags can still be
    // read here.
    object.RemoveComponent(camera);
    EXPECT_TRUE(object.GetAllComponents().IsEmpty());
    EXPECT_EQ(camera->GetFlags(), eObjFlag_Remove);
    mpEngine->EndFrame();
    EXPECT_TRUE(ComponentDonor<Camera>::GetDonor()->GetComponentPool().IsEmpty());
}

TEST_F(GameObjectTest, DestroyComponentOnALivingObjectLeavesNoDanglingEntry) {
    GameObject& object = Make(1);
    Camera* camera = Create<Camera>();
    object.AddComponent(camera);
    // Destruction starts from the component this time, so it has to detach itself from its owner.
    // Otherwise the object would hold a pointer to freed memory after EndFrame.
    camera->DestroyComponent();
    EXPECT_TRUE(object.GetAllComponents().IsEmpty()) << "the owner must not keep a component its system frees";
    mpEngine->EndFrame();
    EXPECT_TRUE(ComponentDonor<Camera>::GetDonor()->GetComponentPool().IsEmpty());
    EXPECT_EQ(object.GetComponent<Camera>(), nullptr);
}

TEST_F(GameObjectTest, GetComponentMatchesByFamilyOrByRealType) {
    GameObject& object = Make(1);
    AABB* box = Create<AABB>();
    SpriteRenderer* sprite = Create<SpriteRenderer>();
    object.AddComponent(box);
    object.AddComponent(sprite);
    // The box is in the same family as Convex, 4, but has real type 3 where Convex has 4. Asking
    // for a concrete type must not settle for a relative.
    EXPECT_EQ(object.GetComponent<Convex>(), nullptr);
    // Collider is a base class, so the family number alone decides and the box matches.
    EXPECT_EQ(object.GetComponent<Collider>(), box);
    EXPECT_EQ(object.GetComponent<AABB>(), box);
    EXPECT_EQ(object.GetComponent<Renderer>(), sprite);
    EXPECT_EQ(object.GetComponent<SpriteRenderer>(), sprite);
    EXPECT_EQ(object.GetComponent<TextRenderer>(), nullptr);
    Circle* circle = Create<Circle>();
    object.AddComponent(circle);
    const AutoArray<Component*> colliders = object.GetComponents<Collider>();
    ASSERT_EQ(colliders.size(), 2u);
    // Results come in the order of attachment, and the sprite attached between the two is skipped.
    EXPECT_EQ(colliders[0], box);
    EXPECT_EQ(colliders[1], circle);
}

TEST_F(GameObjectTest, SetActiveReachesDescendantsExceptWhatIsMarked) {
    GameObject& parent = Make(1);
    GameObject& child = Make(2);
    GameObject& grandchild = Make(3);
    child.GetTransform().SetParent(&parent.GetTransform());
    grandchild.GetTransform().SetParent(&child.GetTransform());
    Camera* camera = Create<Camera>();
    RigidBody* body = Create<RigidBody>();
    grandchild.AddComponent(camera);
    grandchild.AddComponent(body);
    // Switched on explicitly, so that finding it inactive later proves the change travelled from
    // the parent through two levels.
    camera->SetActive(true);
    body->DestroyComponent();
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(grandchild.IsActive());
    EXPECT_FALSE(camera->IsActive());
    // Exact equality matters here and after the second SetActive: turning the tree off and on must
    // neither clear the mark nor bring back Active on something waiting to be freed.
    EXPECT_EQ(body->GetFlags(), eObjFlag_Remove);
    parent.SetActive(true);
    EXPECT_TRUE(grandchild.IsActive());
    EXPECT_EQ(body->GetFlags(), eObjFlag_Remove);
}

TEST_F(GameObjectTest, DestroyMarksTheSubtreeAndItsComponentsExactly) {
    GameObject& parent = Make(1);
    GameObject& child = Make(2);
    child.GetTransform().SetParent(&parent.GetTransform());
    // Extra flags are set so that the exact comparisons below show they are wiped, not merely
    // joined by Remove.
    parent.SetFlag(eObjFlag_Transparent | eObjFlag_Layer1);
    Camera* camera = Create<Camera>();
    child.AddComponent(camera);
    camera->SetFlags(eObjFlag_Active);
    // The marks reach the child and its camera at once, but nothing is freed before the frame
    // ends, so the references remain usable below.
    parent.Destroy();
    EXPECT_EQ(parent.GetFlags(), eObjFlag_Remove);
    EXPECT_EQ(child.GetFlags(), eObjFlag_Remove);
    EXPECT_EQ(camera->GetFlags(), eObjFlag_Remove);
    // Once marked, an object ignores later flag changes; otherwise it could come back to life just
    // before it is freed.
    parent.SetActive(true);
    parent.SetDragging(true);
    EXPECT_EQ(parent.GetFlags(), eObjFlag_Remove);
}

TEST_F(GameObjectTest, TagsByNameThroughTheTagTable) {
    GameObject& object = Make(1);
    object.AddTag("Player");
    object.AddTag(std::string("Enemy"));
    object.AddTag(OString("NoSuchTag"));
    // Player is 0x8 and Enemy is 0x10, together 0x18. The unknown name adds no bit and raises no
    // error.
    EXPECT_EQ(object.GetTags(), 0x18u);
    EXPECT_TRUE(object.HasTag("Player"));
    EXPECT_FALSE(object.HasTag("NoSuchTag"));
    // An object that has tags does not count as untagged.
    EXPECT_FALSE(object.HasTag("Untagged"));
    const AutoArray<std::string> names = object.GetAllTags_str();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Player");
    EXPECT_EQ(names[1], "Enemy");
    // Clears only bit 0x8: 0x18 becomes 0x10, so Enemy stays.
    object.RemoveTag(static_cast<Tags>(0x8));
    EXPECT_EQ(object.GetTags(), 0x10u);
}

TEST_F(GameObjectTest, CallbacksWithoutBehavioursOrWithANullOtherDoNothing) {
    GameObject& object = Make(1);
    object.OnTriggerEnter(nullptr);
    // With no behaviours attached there is nobody to call, so even an object passed to itself is
    // harmless.
    object.OnTriggerEnter(&object);
    object.Load();
    object.Unload();
    EXPECT_TRUE(object.GetAllBehaviours().IsEmpty());
}

TEST_F(GameObjectTest, DuplicateClonesNameComponentsAndChildrenInPlace) {
    GameObject& holder = Make(1, "Holder");
    GameObject& source = Make(2, "Bat");
    GameObject& wing = Make(3, "Wing");
    holder.GetTransform().SetPosition(100.0f, 0.0f, 0.0f);
    // The moved and turned holder makes local and global positions differ. A clone that mixed up
    // the two would miss (10, 20).
    holder.GetTransform().SetRotation(Math::Degrees(0), Math::Degrees(0), Math::Degrees(90));
    source.GetTransform().SetParent(&holder.GetTransform());
    source.GetTransform().SetGlobalPosition(10.0f, 20.0f, 0.0f);
    wing.GetTransform().SetParent(&source.GetTransform());
    // The wing lies (2, 1) away from the bat in global terms, and its clone has to end up at the
    // same global point.
    wing.GetTransform().SetGlobalPosition(12.0f, 21.0f, 0.0f);
    Camera* camera = Create<Camera>();
    camera->SetFlags(eObjFlag_Active);
    source.AddComponent(camera);
    wing.AddComponent(Create<RigidBody>());

    GameObject* clone = source.Duplicate();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetID(), source.GetID());
    EXPECT_STREQ(clone->GetNamePtr(), "Bat_clone");
    // The suffix is added to the whole current name, so cloning a clone adds it again. This also
    // makes a further object in the scene.
    EXPECT_STREQ(clone->Duplicate()->GetNamePtr(), "Bat_clone_clone");
    // The clone becomes a sibling of the source under the same holder, not a child of the source.
    EXPECT_EQ(clone->GetTransform().GetParent(), &holder.GetTransform());
    const Math::Vector4 at = clone->GetTransform().GetGlobalPosition();
    EXPECT_NEAR(at[0], 10.0f, 1e-3f);
    EXPECT_NEAR(at[1], 20.0f, 1e-3f);
    // Only the camera is counted. The wing's body belongs to the child and is checked on the
    // child's clone.
    ASSERT_EQ(clone->GetAllComponents().size(), 1u);
    Component* copy = clone->GetAllComponents()[0];
    EXPECT_NE(copy, camera);
    // The copy is a separate component with a new id, the same flags, and the clone as its owner.
    EXPECT_NE(copy->GetID(), camera->GetID());
    EXPECT_EQ(copy->GetFlags(), camera->GetFlags());
    EXPECT_EQ(copy->GetOwner(), clone);

    ASSERT_EQ(clone->GetTransform().GetAllChild().size(), 1u);
    GameObject* wingClone = clone->GetTransform().GetAllChild()[0]->GetOwner();
    EXPECT_STREQ(wingClone->GetNamePtr(), "Wing_clone");
    // A transform's parent id is the id of the object that owns the parent transform, so it must
    // point at the clone and not at the source.
    EXPECT_EQ(wingClone->GetTransform().GetParentID(), clone->GetID());
    const Math::Vector4 wingAt = wingClone->GetTransform().GetGlobalPosition();
    EXPECT_NEAR(wingAt[0], 12.0f, 1e-3f);
    EXPECT_NEAR(wingAt[1], 21.0f, 1e-3f);
    EXPECT_NE(wingClone->GetComponent<RigidBody>(), nullptr);
}

TEST_F(GameObjectTest, ComponentReadWithAMissingOwnerIsNotWoken) {
    // The fields are id 42, flags 1 and owner 999. The only object made here has id 5, so the
    // owner cannot be found.
    mDir.Write("rec.txt", "[START_Camera]\n42,1,999,\n[END_Camera]\n");
    Make(5);
    Camera* camera = Create<Camera>();
    TextSerialiser serial((mDir.Path() / "rec.txt").string().c_str(), TextSerialiser::eMode_Read);
    camera->Unserialise(serial);
    EXPECT_EQ(camera->GetID(), 42u);
    // The record's own id is still taken over, but the owner stays null instead of pointing at
    // some other object.
    EXPECT_EQ(camera->GetOwner(), nullptr);
}

TEST_F(GameObjectTest, OwnerLookupWhileAChangeIsPendingUsesTheCurrentScene) {
    GameObject& object = Make(77);
    mDir.Write("Resource/Next.qscene", "");
    // The change is only requested here. Until it is carried out there is no active scene, while
    // the current scene still holds object 77.
    mpEngine->Scenes().LoadScene("Next");
    ASSERT_EQ(mpEngine->Scenes().GetActiveScene(), nullptr);
    mDir.Write("rec.txt", "[START_Camera]\n42,1,77,\n[END_Camera]\n");
    Camera* camera = Create<Camera>();
    TextSerialiser serial((mDir.Path() / "rec.txt").string().c_str(), TextSerialiser::eMode_Read);
    camera->Unserialise(serial);
    // A lookup through the active scene would find nothing at this point, so the owner must come
    // from the current scene.
    EXPECT_EQ(camera->GetOwner(), &object);
}
