// The Behaviour base: identity on construction, copy and assignment, the removal
// flag set by BehaviourDestroy, the base bodies that do nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourMessage.h"
#include "objects/GameObject.h"
#include "support/BehaviourTestClasses.h"

using Quorvane::Behaviour;
using Quorvane::GameObject;

namespace {

// Overrides only what the base leaves pure.
class Bare : public Behaviour {
public:
    void OnCollisionEnter(const Quorvane::CollisionEvent&) override {}
    void OnCollisionStay(const Quorvane::CollisionEvent&) override {}
    void OnCollisionExit(const Quorvane::CollisionEvent&) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerStay(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

// Overrides GameObjectDestroy with an empty body, as many game classes do.
class EmptyDestroy : public Bare {
public:
    // The counter shows that BehaviourDestroy reached this override through virtual dispatch on a
    // base pointer, and how many times it did so.
    void GameObjectDestroy() override { ++mnCalls; }
    int mnCalls = 0;
};

// Counts live payload values, to show that the base frees the message.
struct Counted {
    // Each constructor adds one and the destructor takes one away, so zero means that no value is
    // left. Declaring the copy constructor suppresses an implicit move, so a move also goes
    // through the counted copy and the balance holds.
    static inline int snLive = 0;
    Counted() { ++snLive; }
    Counted(const Counted&) { ++snLive; }
    ~Counted() { --snLive; }
};

} // namespace

TEST(Behaviour, DefaultIsActiveWithoutOwnerAndAFreshId) {
    // A set drops duplicates, so its final size of 100 proves that all ids differ. Each behaviour
    // dies before the next is built, so an id must not be handed out again after its holder is
    // gone.
    std::set<uint64_t> ids;
    for (int i = 0; i < 100; ++i) {
        Bare behaviour;
        EXPECT_EQ(behaviour.GetFlags(), 0x1u);
        EXPECT_TRUE(behaviour.IsActive());
        EXPECT_EQ(behaviour.GetOwner(), nullptr);
        EXPECT_EQ(behaviour.GetOwnerID(), ~uint64_t{0});
        ids.insert(behaviour.GetID());
    }
    EXPECT_EQ(ids.size(), 100u);
}

TEST(Behaviour, BaseBodiesAnswerNothing) {
    Bare behaviour;
    EXPECT_EQ(behaviour.GetBehaviourName(), nullptr);
    EXPECT_EQ(behaviour.Duplicate(), nullptr);
    EXPECT_EQ(behaviour.GetEditorName(), "Generic Behaviour");
    EXPECT_EQ(behaviour.GetComponentType(), 0xFFFFFFFEu);
    EXPECT_EQ(behaviour.GetRealComponentType(), 0xFFFFFFFFu);
    EXPECT_FALSE(behaviour.GetMetaData());
    EXPECT_FALSE(static_cast<const Behaviour&>(behaviour).GetMetaData());
    EXPECT_FALSE(behaviour.GetMetaData()["Value"]);
}

TEST(Behaviour, CopyKeepsTheFlagsButTakesANewIdAndNoOwner) {
    GameObject owner(12);
    Bare source;
    // Clearing the default flag first means that the value expected of the copy comes from the
    // next call alone.
    source.RemoveFlags(~0u);
    source.SetFlags(0x20000001u);
    source.SetOwner(&owner);
    const Bare copy(source);
    EXPECT_EQ(copy.GetFlags(), 0x20000001u);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_NE(copy.GetID(), source.GetID());
    // The source's id is read again after the move, so this relies on a move leaving the source's
    // identity in place.
    const Bare moved(std::move(source));
    EXPECT_EQ(moved.GetFlags(), 0x20000001u);
    EXPECT_EQ(moved.GetOwner(), nullptr);
    EXPECT_NE(moved.GetID(), source.GetID());
}

TEST(Behaviour, AssignmentTakesTheSourceIdentity) {
    GameObject owner(12);
    Bare source;
    source.SetOwner(&owner);
    source.SetFlags(0x40000000u);
    Bare target;
    // Unlike copy construction, assignment makes the target share the source's id and owner. The
    // target starts with 0x1 alone, so matching flags must have come across.
    target = source;
    EXPECT_EQ(target.GetID(), source.GetID());
    EXPECT_EQ(target.GetFlags(), source.GetFlags());
    EXPECT_EQ(target.GetOwner(), &owner);
    Bare other;
    other = std::move(target);
    EXPECT_EQ(other.GetID(), source.GetID());
}

TEST(Behaviour, BehaviourDestroyLeavesExactlyTheRemovalFlagAndRunsTheOverride) {
    Bare plain;
    EmptyDestroy overriding;
    // The casts give the initializer list a single element type. They also make both calls go
    // through the base pointer, as the engine would hold them.
    for (Behaviour* behaviour : {static_cast<Behaviour*>(&plain), static_cast<Behaviour*>(&overriding)}) {
        behaviour->RemoveFlags(~0u);
        behaviour->SetFlags(0x20000001u);
        behaviour->BehaviourDestroy();
        // The comparison is exact: the earlier 0x20000001 must be gone and only the top bit left.
        // It holds for the override too, which never calls the base, so the flag cannot depend on
        // GameObjectDestroy.
        EXPECT_EQ(behaviour->GetFlags(), 0x80000000u);
        // Once marked, activation changes nothing.
        behaviour->SetActive(true);
        EXPECT_EQ(behaviour->GetFlags(), 0x80000000u);
    }
    EXPECT_EQ(overriding.mnCalls, 1);
}

TEST(Behaviour, BaseReceiveMessageFreesThePayloadAndDoesNothingElse) {
    Bare behaviour;
    // The counter is static and shared by the whole program, so the absolute counts below need it
    // to start at zero.
    ASSERT_EQ(Counted::snLive, 0);
    {
        const Counted payload;
        behaviour.ReceiveMessage("Anything", Quorvane::BehaviourMessage::Make(payload, 3, 2.5f));
        behaviour.ReceiveMessage(nullptr, Quorvane::BehaviourMessage::Make(payload));
        behaviour.ReceiveMessage("Empty", Quorvane::BehaviourMessage());
        // Only the local payload is left. Every copy held by the two messages must have been
        // released by now, including the one sent under a null name.
        EXPECT_EQ(Counted::snLive, 1);
    }
    EXPECT_EQ(Counted::snLive, 0);
    EXPECT_EQ(behaviour.GetFlags(), 0x1u);
}

TEST(Behaviour, TestClassCopyDuplicatesItsHandlersAndFields) {
    QuorvaneTest::Probe source;
    source.mfTuning = 2.5f;
    // The caller owns what Duplicate returns, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<Behaviour> copy(source.Duplicate());
    auto* probe = dynamic_cast<QuorvaneTest::Probe*>(copy.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mfTuning, 2.5f);
    ASSERT_EQ(probe->mHandlers.size(), 1u);
    // Different concept addresses show that the handler was cloned. A shared one would tie the
    // copy to the source's handler.
    EXPECT_NE(probe->mHandlers.begin()->second.GetConcept(), source.mHandlers.begin()->second.GetConcept());
}
