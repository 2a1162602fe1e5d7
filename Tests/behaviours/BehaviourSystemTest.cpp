// The BehaviourSystem at run time: which behaviours the passes run, deferred
// removal (at the end of the frame, and never under a running pass or delivery),
// the four send forms of named messages, duplication and shutdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector2.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "support/BehaviourTestClasses.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::AttachBehaviour;
using QuorvaneTest::FieldBehaviour;
using QuorvaneTest::HookLog;
using QuorvaneTest::Listener;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::Probe;
using QuorvaneTest::TempDir;
using QuorvaneTest::Unreflected;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;

using Lines = std::vector<std::string>;

// Each test gets an engine of its own on a temporary directory, with the test behaviours
// registered. HookLog is reached through static calls and so outlives the engine, which lets a
// test count destructions even after a shutdown.
class BehaviourSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests of the process, so lines and destruction counts left by
        // an earlier test must go before this engine starts.
        HookLog::Clear();
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        // Registration needs the system, so it follows the engine's construction. It adds the 19
        // prototypes that the shutdown test counts.
        QuorvaneTest::RegisterTestBehaviours(System());
    }
    // Stops the engine while the directory and the fixture still exist.
    void TearDown() override { mpEngine.reset(); }

    BehaviourSystem& System() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }
    SceneSystem& Scenes() { return mpEngine->Scenes(); }
    Scene& Current() { return Scenes().GetCurrentScene(); }
    // The flags are those of the object; they decide whether the passes run its behaviours.
    GameObject& Make(uint64_t id, uint32_t flags = eObjFlag_Active) {
        GameObject* object = Current().CreateGameObject(id);
        object->ReplaceFlag(flags);
        return *object;
    }
    template <typename X>
    X* Attach(GameObject& object) {
        return AttachBehaviour<X>(System(), object);
    }
    // The tag starts each line the listener logs, so tests with several listeners can tell who
    // received what and in which order.
    Listener* Tagged(GameObject& object, const char* tag) {
        Listener* listener = Attach<Listener>(object);
        listener->mStrTag = tag;
        return listener;
    }
    // Counts the entries of the class list, including those marked but not yet freed. The name
    // must belong to a registered class, because the result of the lookup is used unchecked. Each
    // entry pairs an owner id with the behaviour.
    uint64_t LiveCount(const char* name) { return System().FindClassList(name)->second.size(); }
    void EndFrame() { mpEngine->EndFrame(); }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

// ---- the passes --------------------------------------------------------------------

TEST_F(BehaviourSystemTest, BehaviourWithoutOwnerIsMarkedByEitherPassAndFreedAtTheEndOfTheFrame) {
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "FixedUpdate" : "Update");
        HookLog::Clear();
        // RequestBehaviour creates a live behaviour and stores the id 5 for it, but attaches it to
        // no object, so its owner is null.
        auto* probe = static_cast<Probe*>(System().RequestBehaviour(5, Probe::kName));
        ASSERT_NE(probe, nullptr);
        // An extra bit that has to be gone after the pass: marking replaces the flags as a whole
        // and does not add to them.
        probe->SetFlags(0x40000000u);
        if (fixed)
            System().FixedUpdate(kStep);
        else
            System().Update(kFrame);
        EXPECT_EQ(probe->mnUpdate + probe->mnFixedUpdate, 0);
        EXPECT_EQ(probe->GetFlags(), 0x80000000u);
        if (!fixed) {
            // Checked after Update only, since that is the pass that refreshes the stored id;
            // without an owner it becomes all ones.
            EXPECT_EQ(System().FindClassList(Probe::kName)->second[0].first, ~uint64_t{0});
        }
        EndFrame();
        EXPECT_EQ(LiveCount(Probe::kName), 0u);
        EXPECT_EQ(HookLog::Destroyed(), 1);
    }
}

TEST_F(BehaviourSystemTest, OwnerFlagsDecideWhetherABehaviourRunsItsOwnFlagsDoNot) {
    struct Case {
        uint32_t mnOwnerFlags;
        uint32_t mnBehaviourFlags;
        bool mbRuns;
    };
    // The third row shows that a removal mark on the behaviour does not keep it from running while
    // its owner is active; the mark counts at the end of the frame. The last two rows show that an
    // owner that is inactive or editor-only stops it, however active the behaviour is itself.
    const Case cases[] = {
        {eObjFlag_Active, eObjFlag_Active, true},
        {eObjFlag_Active, 0, true},
        {eObjFlag_Active, eObjFlag_Remove, true},
        {0, eObjFlag_Active, false},
        {eObjFlag_Active | eObjFlag_EditorOnly, eObjFlag_Active, false},
    };
    uint64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mnOwnerFlags) + " / " + std::to_string(c.mnBehaviourFlags));
        GameObject& object = Make(++id, c.mnOwnerFlags);
        Probe* probe = Attach<Probe>(object);
        // All bits are cleared first, so the behaviour holds exactly the flags of the case and
        // none left over from attaching.
        probe->RemoveFlags(~0u);
        probe->SetFlags(c.mnBehaviourFlags);
        System().FixedUpdate(kStep);
        System().Update(kFrame);
        EXPECT_EQ(probe->mnFixedUpdate, c.mbRuns ? 1 : 0);
        EXPECT_EQ(probe->mnUpdate, c.mbRuns ? 1 : 0);
        probe->RemoveFlags(~0u);
        // Has this case's behaviour freed at the end of the frame, so the next case starts with an
        // empty class list.
        probe->SetFlags(eObjFlag_Remove);
        EndFrame();
    }
}

TEST_F(BehaviourSystemTest, UpdateRefreshesTheStoredOwnerId) {
    GameObject& object = Make(6);
    auto* probe = static_cast<Probe*>(System().RequestBehaviour(5, Probe::kName));
    // The behaviour was requested under id 5 and is now attached to object 6, so the stored id is
    // out of date. FixedUpdate leaves it at 5; Update writes 6. Code that reads the id between the
    // two passes can therefore still see the old one.
    object.AddComponent(probe, BehaviourTag{});
    System().FixedUpdate(kStep);
    EXPECT_EQ(System().FindClassList(Probe::kName)->second[0].first, 5u);
    System().Update(kFrame);
    EXPECT_EQ(System().FindClassList(Probe::kName)->second[0].first, 6u);
}

TEST_F(BehaviourSystemTest, BehaviourCreatedDuringAPassFirstRunsInTheNextPass) {
    GameObject& object = Make(7);
    Probe* spawner = Attach<Probe>(object);
    spawner->mpOnUpdate = [](Probe& self) {
        // Only the first update spawns. Without this line the second pass would add another 40 and
        // the counts below would not hold.
        if (self.mnUpdate != 1) return;
        // Enough new entries to make the class list grow under the pass.
        for (int i = 0; i < 40; ++i) AttachBehaviour<Probe>(*BehaviourSystem::GetLinked(), *self.GetOwner());
    };
    System().Update(kFrame);
    auto& entries = System().FindClassList(Probe::kName)->second;
    // The spawner and its 40 new behaviours. The reference to the list is taken after the pass,
    // when the growth is over.
    ASSERT_EQ(entries.size(), 41u);
    // Index 0 is the spawner, so the check starts at 1. A pass that asked for the list's size anew
    // at each step would already have run the new entries, and one that held a pointer into the
    // old storage would be left with freed memory once the list grew.
    for (uint64_t i = 1; i < entries.size(); ++i) EXPECT_EQ(static_cast<Probe*>(entries[i].second)->mnUpdate, 0);
    System().Update(kFrame);
    for (uint64_t i = 1; i < entries.size(); ++i) EXPECT_EQ(static_cast<Probe*>(entries[i].second)->mnUpdate, 1);
    EXPECT_EQ(spawner->mnUpdate, 2);
}

// ---- removal -----------------------------------------------------------------------

TEST_F(BehaviourSystemTest, RemoveBehaviourOutsideAPassDeletesAtOnce) {
    GameObject& object = Make(8);
    Probe* probe = Attach<Probe>(object);
    // A behaviour the system did not create. Removing it, like removing null, must change nothing:
    // the count below stays at 1 and the local object is destroyed by its own scope.
    Probe outsider;
    System().RemoveBehaviour(nullptr);
    System().RemoveBehaviour(&outsider);
    EXPECT_EQ(LiveCount(Probe::kName), 1u);
    System().RemoveBehaviour(probe);
    EXPECT_EQ(HookLog::Destroyed(), 1);
    EXPECT_EQ(LiveCount(Probe::kName), 0u);
    // The object must forget the behaviour in the same call, or it would keep a pointer to freed
    // memory.
    EXPECT_TRUE(object.GetAllBehaviours().IsEmpty());
}

TEST_F(BehaviourSystemTest, RemoveBehaviourDuringAnUpdatePassWaitsForPostUpdate) {
    GameObject& object = Make(9);
    Probe* doomed = Attach<Probe>(object);
    Probe* after = Attach<Probe>(object);
    // The behaviour removes itself from inside its own Update. Deleting it at once would return
    // into a destroyed object and pull an entry out from under the pass.
    doomed->mpOnUpdate = [](Probe& self) { BehaviourSystem::GetLinked()->RemoveBehaviour(&self); };
    System().Update(kFrame);
    EXPECT_EQ(HookLog::Destroyed(), 0);
    // The pointer may still be read because the behaviour is only marked so far. It has left the
    // object's list already, while the class list still counts it, hence 1 there and 2 here until
    // the frame ends.
    EXPECT_EQ(doomed->GetFlags(), 0x80000000u);
    EXPECT_EQ(after->mnUpdate, 1);
    ASSERT_EQ(object.GetAllBehaviours().size(), 1u);
    EXPECT_EQ(object.GetAllBehaviours()[0], after);
    EXPECT_EQ(LiveCount(Probe::kName), 2u);
    EndFrame();
    EXPECT_EQ(HookLog::Destroyed(), 1);
    EXPECT_EQ(LiveCount(Probe::kName), 1u);
}

TEST_F(BehaviourSystemTest, RemoveBehaviourFromAHandlerWaitsAndTheRestOfTheListStillReceives) {
    GameObject& object = Make(10);
    Probe* doomed = Attach<Probe>(object);
    doomed->mpOnRun = [](Probe& self) { BehaviourSystem::GetLinked()->RemoveBehaviour(&self); };
    Tagged(object, "L");
    System().SendMessage(&object, "Run");
    // The listener has no handler for "Run", so it logs just the receipt. That line shows that the
    // delivery went on past the behaviour that removed itself.
    EXPECT_EQ(HookLog::Lines(), (Lines{"L got Run"}));
    EXPECT_EQ(HookLog::Destroyed(), 0);
    EXPECT_EQ(object.GetAllBehaviours().size(), 1u);
    EndFrame();
    EXPECT_EQ(HookLog::Destroyed(), 1);
    EXPECT_EQ(LiveCount(Probe::kName), 0u);
}

TEST_F(BehaviourSystemTest, RemovalInsideACollisionCallbackWaitsForPostUpdate) {
    GameObject& object = Make(11);
    GameObject& other = Make(12);
    Probe* doomed = Attach<Probe>(object);
    doomed->mpOnTrigger = [](Probe& self) { BehaviourSystem::GetLinked()->RemoveBehaviour(&self); };
    // This call comes neither from a pass nor from a message, so the callbacks of the object must
    // hold back deletion on their own account as well.
    object.OnTriggerEnter(&other);
    EXPECT_EQ(HookLog::Destroyed(), 0);
    EXPECT_TRUE(object.GetAllBehaviours().IsEmpty());
    EndFrame();
    EXPECT_EQ(HookLog::Destroyed(), 1);
}

TEST_F(BehaviourSystemTest, BehaviourMarkedWhileItsObjectStaysIsTakenOutOfTheObjectsList) {
    GameObject& object = Make(13);
    Probe* destroyed = Attach<Probe>(object);
    Probe* marked = Attach<Probe>(object);
    Probe* kept = Attach<Probe>(object);
    destroyed->BehaviourDestroy();
    // The qualified call runs the version in Component and bypasses an override in the behaviour.
    // Both ways of marking must end in the same clean-up, although neither takes the behaviour out
    // of the object's list by itself.
    marked->Component::GameObjectDestroy();
    EndFrame();
    EXPECT_EQ(HookLog::Destroyed(), 2);
    ASSERT_EQ(object.GetAllBehaviours().size(), 1u);
    EXPECT_EQ(object.GetAllBehaviours()[0], kept);
    // The object can still fan out to its list.
    object.Awake();
    // One call came with attaching and one from the line above. A freed behaviour left in the list
    // would have been called here too.
    EXPECT_EQ(kept->mnAwake, 2);
}

TEST_F(BehaviourSystemTest, BehavioursOfADestroyedObjectAreFreedInTheSameFrame) {
    GameObject& parent = Make(14);
    GameObject& child = Make(15);
    // The child hangs below the parent, so destroying the parent takes the child and its Listener
    // along. The survivor belongs to an object outside that tree.
    child.GetTransform().SetParent(&parent.GetTransform());
    Attach<Probe>(parent);
    Attach<Listener>(child);
    Probe* survivor = Attach<Probe>(Make(16));
    parent.Destroy();
    EndFrame();
    EXPECT_EQ(HookLog::Destroyed(), 2);
    EXPECT_EQ(LiveCount(Probe::kName), 1u);
    EXPECT_EQ(LiveCount(Listener::kName), 0u);
    System().Update(kFrame);
    EXPECT_EQ(survivor->mnUpdate, 1);
}

TEST_F(BehaviourSystemTest, OneEndOfFrameFreesMarkedBehavioursOfFreedAndStandingOwnersAlike) {
    // Enough objects for several blocks of the scene's pool; every fifth object is
    // destroyed with its behaviour, every seventh keeps standing while its behaviour is
    // marked, every eleventh drops its behaviour with RemoveComponent.
    constexpr int kObjects = 300;
    std::vector<GameObject*> objects;
    std::vector<Probe*> probes;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(&Make(1000 + i));
        probes.push_back(Attach<Probe>(*objects.back()));
    }
    int nDoomed = 0;
    std::vector<bool> bStands(kObjects, true);
    for (int i = 0; i < kObjects; ++i) {
        // The tests run in this order, so an index that fits several counts for the first: 35 is
        // destroyed and not just marked. Of 300 objects, 60 are destroyed, 34 have their behaviour
        // marked and 19 drop it, which makes 113.
        if (i % 5 == 0) {
            objects[i]->Destroy();
            bStands[i] = false;
        } else if (i % 7 == 0) {
            probes[i]->BehaviourDestroy();
        } else if (i % 11 == 0) {
            objects[i]->RemoveComponent(probes[i]);
        } else {
            continue;
        }
        ++nDoomed;
    }
    // One more behaviour without an owner, which brings the expected number of destructions to 114
    // and leaves 301 - 114 = 187 alive.
    auto* orphan = static_cast<Probe*>(System().RequestBehaviour(5, Probe::kName));
    orphan->SetFlags(eObjFlag_Remove);
    ++nDoomed;
    EndFrame();
    EXPECT_EQ(HookLog::Destroyed(), nDoomed);
    EXPECT_EQ(LiveCount(Probe::kName), static_cast<uint64_t>(kObjects + 1 - nDoomed));
    for (int i = 0; i < kObjects; ++i) {
        // The destroyed objects are freed by now, so their pointers must not be followed.
        if (!bStands[i]) continue;
        // Multiples of 5 were skipped above, so an object still has its behaviour exactly when its
        // index is a multiple of neither 7 nor 11.
        const bool bKept = i % 7 != 0 && i % 11 != 0;
        ASSERT_EQ(objects[i]->GetAllBehaviours().size(), bKept ? 1u : 0u) << "object " << i;
        if (bKept) {
            EXPECT_EQ(objects[i]->GetAllBehaviours()[0], probes[i]);
        }
    }
    // The survivors still run.
    System().Update(kFrame);
    // Index 1 is divisible by none of the three numbers, so its behaviour must still be there.
    EXPECT_EQ(probes[1]->mnUpdate, 1);
}

TEST_F(BehaviourSystemTest, AnObjectTakingAFreedOwnersPlaceKeepsItsOwnBehaviours) {
    GameObject& doomedOwner = Make(30);
    Attach<Probe>(doomedOwner);
    doomedOwner.Destroy();
    // The two halves of the frame's end are run one by one here, to get a new object in between
    // them.
    Scenes().PostUpdate(); // frees the object; its behaviour still names the address
    GameObject& newcomer = Make(31);
    // The rest of the test means something only if the address really is reused, so it stops here
    // otherwise.
    ASSERT_EQ(&newcomer, &doomedOwner) << "the pool reuses the lowest free slot";
    Probe* fresh = Attach<Probe>(newcomer);
    // The old behaviour still points to an owner at the newcomer's address. Taking it out of that
    // owner's list must not remove the fresh behaviour or upset the list, so the pointer alone is
    // no proof that the behaviour belongs there.
    System().PostUpdate();
    EXPECT_EQ(HookLog::Destroyed(), 1);
    ASSERT_EQ(newcomer.GetAllBehaviours().size(), 1u);
    EXPECT_EQ(newcomer.GetAllBehaviours()[0], fresh);
}

TEST_F(BehaviourSystemTest, ShutdownDeletesEveryLiveBehaviourAndEveryPrototype) {
    Attach<Probe>(Make(17));
    Attach<Listener>(Make(18));
    // A behaviour without an owner counts as well: shutdown goes by the system's lists and not by
    // the objects.
    System().RequestBehaviour(19, Unreflected::kName);
    mpEngine->Stop();
    // 3 live behaviours and the 19 test prototypes.
    EXPECT_EQ(HookLog::Destroyed(), 22);
}

// ---- messages ----------------------------------------------------------------------

TEST_F(BehaviourSystemTest, MessageToThreeBehavioursRunsTheOneHandlerOnce) {
    GameObject& object = Make(20);
    Attach<Probe>(object);
    Tagged(object, "L");
    Attach<Unreflected>(object);
    System().SendMessage(&object, "Ping");
    // The listener logs the receipt first and the handler's own line second. The other two
    // behaviours get the message too but add no line.
    EXPECT_EQ(HookLog::Lines(), (Lines{"L got Ping", "L Ping"}));
}

TEST_F(BehaviourSystemTest, HandlerRunsOnlyForItsExactNameAndDecayedArgumentTypes) {
    GameObject& object = Make(21);
    Tagged(object, "L");
    const Math::Vector2 right(1.0f, 0.0f);
    using Send = void (*)(BehaviourSystem& system, GameObject& object, const Math::Vector2& right);
    // Each row holds a function because SendMessage takes its argument types from the call itself:
    // 3u and 3 give different payloads. A row with only the receipt line means that the message
    // arrived but no handler matched it.
    struct Case {
        const char* mWhat;
        Send mpSend;
        Lines mExpected;
    };
    const Case cases[] = {
        {"unsigned to unsigned",
         [](BehaviourSystem& s, GameObject& o, const Math::Vector2&) { s.SendMessage(&o, "Count", 3u); },
         {"L got Count", "L Count 3"}},
        {"int to unsigned",
         [](BehaviourSystem& s, GameObject& o, const Math::Vector2&) { s.SendMessage(&o, "Count", 3); },
         {"L got Count"}},
        {"float and Vector2 to const Vector2&",
         [](BehaviourSystem& s, GameObject& o, const Math::Vector2& r) { s.SendMessage(&o, "Force", 4.0f, r); },
         {"L got Force", "L Force 4"}},
        {"double and Vector2 to float",
         [](BehaviourSystem& s, GameObject& o, const Math::Vector2& r) { s.SendMessage(&o, "Force", 4.0, r); },
         {"L got Force"}},
        {"name in another case",
         [](BehaviourSystem& s, GameObject& o, const Math::Vector2&) { s.SendMessage(&o, "ping"); },
         {"L got ping"}},
        {"arguments to a handler without",
         [](BehaviourSystem& s, GameObject& o, const Math::Vector2&) { s.SendMessage(&o, "Ping", true); },
         {"L got Ping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        HookLog::Clear();
        c.mpSend(System(), object, right);
        EXPECT_EQ(HookLog::Lines(), c.mExpected);
    }
}

TEST_F(BehaviourSystemTest, MessageSentByAHandlerIsDeliveredBeforeTheOuterDeliveryMovesOn) {
    GameObject& object = Make(22);
    Tagged(object, "A");
    Tagged(object, "B");
    System().SendMessage(&object, "Relay");
    // Both listeners relay, so "Second" goes round twice: A's relay reaches A and B before B hears
    // "Relay" at all, and then B's relay does the same. That makes twelve lines, six for each
    // relay.
    EXPECT_EQ(HookLog::Lines(), (Lines{"A got Relay", "A Relay", "A got Second", "A Second", "B got Second",
                                       "B Second", "B got Relay", "B Relay", "A got Second", "A Second",
                                       "B got Second", "B Second"}));
}

TEST_F(BehaviourSystemTest, BroadcastReachesEveryObjectWhateverItsFlags) {
    Tagged(Make(23), "active");
    Tagged(Make(24, 0), "inactive");
    Tagged(Make(25, eObjFlag_Active | eObjFlag_EditorOnly), "editor");
    // An object without behaviours: the broadcast passes over it and logs nothing.
    Make(26);
    System().SendMessageToAll("Ping");
    // Unlike the passes, a broadcast does not look at the flags, so inactive and editor-only
    // objects hear it too, in the order they were created.
    EXPECT_EQ(HookLog::Lines(), (Lines{"active got Ping", "active Ping", "inactive got Ping", "inactive Ping",
                                       "editor got Ping", "editor Ping"}));
}

TEST_F(BehaviourSystemTest, BroadcastWhileASceneChangeIsPendingReachesNoOne) {
    Tagged(Make(27), "L");
    const std::string path = (mDir.Path() / "Resource/Next.qscene").string();
    ASSERT_TRUE(Scenes().SaveScene(path, "Next"));
    Scenes().LoadScene(path);
    // Between LoadScene and the end of the frame there is no active scene. The broadcast finds its
    // objects through that scene, so the message is dropped and not kept for later.
    ASSERT_EQ(Scenes().GetActiveScene(), nullptr);
    System().SendMessageToAll("Ping");
    EXPECT_TRUE(HookLog::Lines().empty());
}

TEST_F(BehaviourSystemTest, SendsByIdAndToTheOwnerFindTheirObjectInTheCurrentScene) {
    GameObject& object = Make(28);
    Listener* sender = Tagged(object, "A");
    Tagged(object, "B");
    System().SendMessageByID(28, "Ping");
    // No object has the id 999. This send and the two with null below must do nothing, so all
    // eight expected lines come from the send to 28 and the one to the sender's owner.
    System().SendMessageByID(999, "Ping");
    // The message goes to all behaviours of the owner, the sender included, which is why A logs
    // "Count" as well as B.
    System().SendMessageToOwner(sender, "Count", 2u);
    System().SendMessageToOwner(nullptr, "Ping");
    System().SendMessage(nullptr, "Ping");
    EXPECT_EQ(HookLog::Lines(), (Lines{"A got Ping", "A Ping", "B got Ping", "B Ping", "A got Count", "A Count 2",
                                       "B got Count", "B Count 2"}));
    // A sender without owner has no object to reach.
    auto* loose = static_cast<Listener*>(System().RequestBehaviour(28, Listener::kName));
    HookLog::Clear();
    System().SendMessageToOwner(loose, "Ping");
    EXPECT_TRUE(HookLog::Lines().empty());
}

// ---- duplication -------------------------------------------------------------------

TEST_F(BehaviourSystemTest, GameObjectDuplicateCopiesEveryBehaviourIntoTheLiveLists) {
    GameObject& source = Make(30);
    GameObject& child = Make(31);
    child.GetTransform().SetParent(&source.GetTransform());
    Probe* probe = Attach<Probe>(source);
    probe->mfTuning = 3.5f;
    auto* field = Attach<FieldBehaviour<int>>(source);
    field->mValue = 7;
    Attach<Listener>(child);

    GameObject* clone = source.Duplicate();
    ASSERT_NE(clone, nullptr);
    // The copies keep the order of the source, so index 0 is the Probe and index 1 the field
    // behaviour.
    ASSERT_EQ(clone->GetAllBehaviours().size(), 2u);
    auto* probeCopy = dynamic_cast<Probe*>(clone->GetAllBehaviours()[0]);
    auto* fieldCopy = dynamic_cast<FieldBehaviour<int>*>(clone->GetAllBehaviours()[1]);
    ASSERT_TRUE(probeCopy && fieldCopy);
    EXPECT_NE(probeCopy, probe);
    // Values set on the source after it was created come along: 3.5 here and 7 below, so the copy
    // is made from the live behaviour and not from the class's prototype.
    EXPECT_EQ(probeCopy->mfTuning, 3.5f);
    EXPECT_EQ(fieldCopy->mValue, 7);
    EXPECT_EQ(probeCopy->GetOwner(), clone);
    EXPECT_NE(probeCopy->GetID(), probe->GetID());
    EXPECT_GE(probeCopy->mnAwake, 2);
    const auto& probes = System().FindClassList(Probe::kName)->second;
    ASSERT_EQ(probes.size(), 2u);
    // The copy is appended after its source and is stored under the clone's id from the start,
    // without waiting for an Update to refresh it.
    EXPECT_EQ(probes[1].first, clone->GetID());
    EXPECT_EQ(probes[1].second, probeCopy);
    // The child's clone carries its own copy as well.
    ASSERT_EQ(clone->GetTransform().GetAllChild().size(), 1u);
    GameObject* childClone = clone->GetTransform().GetAllChild()[0]->GetOwner();
    ASSERT_EQ(childClone->GetAllBehaviours().size(), 1u);
    // The child's copy must be a new behaviour. A shared pointer would be freed with either object
    // while the other still listed it.
    EXPECT_NE(childClone->GetAllBehaviours()[0], child.GetAllBehaviours()[0]);
    EXPECT_EQ(LiveCount(Listener::kName), 2u);
    // The copies run like any other behaviour.
    System().Update(kFrame);
    // The source had not been updated before it was duplicated, so a count of 1 comes from this
    // pass alone.
    EXPECT_EQ(probeCopy->mnUpdate, 1);
}
