// Prefab files through SceneSystem::Instantiate: fresh object ids, parent links
// rebuilt among the new objects, the root at the requested place, waking and
// initialisation, and records the reader passes over (unknown behaviour classes,
// classes without reflection data, bad component types, cut files).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "graphics/Camera.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "physics/RigidBody.h"
#include "runtime/LoggerSystem.h"
#include "support/BehaviourTestClasses.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::FieldBehaviour;
using QuorvaneTest::HookLog;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::Probe;
using QuorvaneTest::TempDir;

namespace {

std::string Data(const char* name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        HookLog::Clear();
        mDir.Write("Resource/Prefabs/Tower.qobj", Data("Tower.qobj"));
        mDir.Write("Resource/Prefabs/Helper.qobj", Data("Helper.qobj"));
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        QuorvaneTest::RegisterTestBehaviours(System());
    }
    void TearDown() override {
        mpEngine.reset();
        LoggerSystem::GetInstance()->SetOutput(mPreviousOutput);
    }

    BehaviourSystem& System() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }
    SceneSystem& Scenes() { return mpEngine->Scenes(); }
    Scene& Current() { return Scenes().GetCurrentScene(); }
    GameObject* Instantiate(const char* name, float x, float y) {
        return Scenes().Instantiate(OString(name), Math::Vector4(x, y, 0.0f, 1.0f));
    }
    GameObject* Child(GameObject* object) {
        const auto& children = object->GetTransform().GetAllChild();
        return children.size() == 1 ? children[0]->GetOwner() : nullptr;
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

} // namespace

TEST_F(PrefabTest, ThreeLevelsGetFreshIdsAndTheirParentLinksBack) {
    GameObject* root = Instantiate("Tower", 10.0f, 20.0f);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Current().GetAllObjects().size(), 3u);
    GameObject* floor = Child(root);
    ASSERT_NE(floor, nullptr);
    GameObject* roof = Child(floor);
    ASSERT_NE(roof, nullptr);
    EXPECT_STREQ(root->GetNamePtr(), "Tower");
    EXPECT_STREQ(floor->GetNamePtr(), "Floor");
    EXPECT_STREQ(roof->GetNamePtr(), "Roof");
    std::set<uint64_t> ids{root->GetID(), floor->GetID(), roof->GetID()};
    EXPECT_EQ(ids.size(), 3u);
    for (const uint64_t stored : {501u, 502u, 503u}) {
        EXPECT_EQ(ids.count(stored), 0u);
        EXPECT_EQ(Current().FindGameObject(stored), nullptr);
    }
    EXPECT_EQ(floor->GetTransform().GetParentID(), root->GetID());
    EXPECT_EQ(roof->GetTransform().GetParentID(), floor->GetID());
    EXPECT_EQ(root->GetTags(), 4u);
}

TEST_F(PrefabTest, RootLandsAtTheRequestedPositionAndTheChildrenMoveWithIt) {
    GameObject* root = Instantiate("Tower", 10.0f, 20.0f);
    ASSERT_NE(root, nullptr);
    const Math::Vector4 rootAt = root->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(rootAt[0], 10.0f);
    EXPECT_FLOAT_EQ(rootAt[1], 20.0f);
    // Stored world placements keep their offsets from the stored root.
    const Math::Vector4 floorAt = Child(root)->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(floorAt[0], 20.0f);
    EXPECT_FLOAT_EQ(floorAt[1], 20.0f);
    const Math::Vector4 roofAt = Child(Child(root))->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(roofAt[0], 20.0f);
    EXPECT_FLOAT_EQ(roofAt[1], 30.0f);
}

TEST_F(PrefabTest, BehavioursGetTheirValuesWakeAndInitialiseWhereTheObjectIsActive) {
    GameObject* root = Instantiate("Tower", 0.0f, 0.0f);
    ASSERT_NE(root, nullptr);
    GameObject* floor = Child(root);
    GameObject* roof = Child(floor);
    // The unknown class between the two registered ones leaves no trace.
    ASSERT_EQ(root->GetAllBehaviours().size(), 2u);
    auto* counter = dynamic_cast<FieldBehaviour<int>*>(root->GetAllBehaviours()[0]);
    auto* speed = dynamic_cast<FieldBehaviour<float>*>(root->GetAllBehaviours()[1]);
    ASSERT_TRUE(counter && speed);
    EXPECT_EQ(counter->mValue, 17);
    EXPECT_EQ(speed->mValue, 2.5f);
    EXPECT_EQ(counter->GetOwner(), root);
    EXPECT_EQ(counter->mnAwake, 2);
    EXPECT_EQ(counter->mnInit, 1);

    ASSERT_EQ(floor->GetAllBehaviours().size(), 1u);
    EXPECT_NE(dynamic_cast<Probe*>(floor->GetAllBehaviours()[0]), nullptr);

    // The class without reflection data has its member records passed over, so the
    // next record still reads right; the inactive object is woken, not initialised.
    ASSERT_EQ(roof->GetAllBehaviours().size(), 2u);
    auto* roofCounter = dynamic_cast<FieldBehaviour<int>*>(roof->GetAllBehaviours()[1]);
    ASSERT_NE(roofCounter, nullptr);
    EXPECT_EQ(roofCounter->mValue, 5);
    EXPECT_EQ(roofCounter->mnAwake, 2);
    EXPECT_EQ(roofCounter->mnInit, 0);

    // Every behaviour is live: the next pass runs those of active objects.
    EXPECT_EQ(System().FindClassList(FieldBehaviour<int>::kName)->second.size(), 2u);
    System().Update(0.016f);
    EXPECT_EQ(counter->mnUpdate, 1);
    EXPECT_EQ(roofCounter->mnUpdate, 0);
    bool logged = false;
    for (const std::string& line : gLog) logged = logged || line.find("RemovedLongAgo") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(PrefabTest, ComponentsKeepTheirStoredIdsAndABadTypeIsSkipped) {
    GameObject* first = Instantiate("Tower", 0.0f, 0.0f);
    GameObject* second = Instantiate("Prefabs/Tower.qobj", 5.0f, 0.0f);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->GetID(), second->GetID());
    for (GameObject* root : {first, second}) {
        ASSERT_EQ(root->GetAllComponents().size(), 1u);
        Camera* camera = root->GetComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetID(), 7000u);
        EXPECT_EQ(camera->GetOwner(), root);
        EXPECT_TRUE(camera->IsActive());
        AiController* controller = Child(root)->GetComponent<AiController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->GetID(), 8000u);
        EXPECT_TRUE(controller->GetBlackboard()->GetBool(OString("mbAlerted")));
    }
    EXPECT_EQ(ComponentDonor<Camera>::GetDonor()->GetComponentPool().size(), 2u);
    EXPECT_EQ(Current().GetAllObjects().size(), 6u);
}

TEST_F(PrefabTest, EditorOnlyObjectIsNotWokenEndsWithTheBitClearedAndKeepsAnOutsideParentId) {
    GameObject& holder = *Current().CreateGameObject(777);
    holder.SetFlag(eObjFlag_Active);
    GameObject* helper = Instantiate("Helper", 3.0f, 4.0f);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetFlags(), 0x1u);
    ASSERT_EQ(helper->GetAllBehaviours().size(), 1u);
    auto* probe = dynamic_cast<Probe*>(helper->GetAllBehaviours()[0]);
    ASSERT_NE(probe, nullptr);
    // Woken once, on attachment; the wake and initialisation pass skipped it.
    EXPECT_EQ(probe->mnAwake, 1);
    EXPECT_EQ(probe->mnInit, 0);
    EXPECT_EQ(helper->GetTransform().GetParentID(), 777u);
    // Its next wake finds the outside parent.
    helper->Awake();
    EXPECT_EQ(helper->GetTransform().GetParent(), &holder.GetTransform());
}

TEST_F(PrefabTest, PrefabNotFoundCreatesNothing) {
    EXPECT_EQ(Instantiate("NoSuchPrefab", 1.0f, 1.0f), nullptr);
    EXPECT_EQ(Scenes().InstantiatePrefab(OString("NoSuchPrefab.qobj"), Math::Vector4()), nullptr);
    EXPECT_TRUE(Current().GetAllObjects().IsEmpty());
}

TEST_F(PrefabTest, ExtensionIsAppendedOnlyWhenTheNameHoldsNone) {
    EXPECT_STREQ(SceneSystem::AppendPrefabExtension(OString("Tower")).c_str(), "Tower.qobj");
    EXPECT_STREQ(SceneSystem::AppendPrefabExtension(OString("Tower.qobj")).c_str(), "Tower.qobj");
    EXPECT_STREQ(SceneSystem::AppendPrefabExtension(OString("A.qobj.old")).c_str(), "A.qobj.old");
}

TEST_F(PrefabTest, PrefabCutAnywhereGivesWhatItHoldsWithoutHanging) {
    const std::string text = Data("Tower.qobj");
    std::vector<size_t> cuts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == ',') cuts.push_back(i + 1);
    for (const size_t cut : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        mDir.Write("Resource/Cut.qobj", text.substr(0, cut));
        GameObject* root = Instantiate("Cut", 0.0f, 0.0f);
        ASSERT_NE(root, nullptr);
        EXPECT_LE(Current().GetAllObjects().size(), 3u);
        for (GameObject& object : Current().GetAllObjects()) {
            for (Behaviour* behaviour : object.GetAllBehaviours()) EXPECT_EQ(behaviour->GetOwner(), &object);
            for (Component* component : object.GetAllComponents()) EXPECT_EQ(component->GetOwner(), &object);
        }
        Current().Shutdown();
        mpEngine->EndFrame();
    }
}

TEST_F(PrefabTest, InstantiationFromAnUpdateJoinsThePassOnlyInListsNotYetReached) {
    GameObject& spawner = *Current().CreateGameObject(1);
    spawner.SetFlag(eObjFlag_Active);
    Probe* probe = QuorvaneTest::AttachBehaviour<Probe>(System(), spawner);
    probe->mpOnUpdate = [](Probe& self) {
        if (self.mnUpdate == 1)
            EngineCore::GetInstance()->GetSystem<SceneSystem>()->Instantiate(OString("Tower"), Math::Vector4());
    };
    System().Update(0.016f);
    // The pass walks a class list as it finds it when it gets there: the new probe
    // joins the list being walked and waits; the counters' list comes later.
    auto& probes = System().FindClassList(Probe::kName)->second;
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(static_cast<Probe*>(probes[1].second)->mnUpdate, 0);
    auto& counters = System().FindClassList(FieldBehaviour<int>::kName)->second;
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(static_cast<FieldBehaviour<int>*>(counters[0].second)->mnUpdate, 1);
    System().Update(0.016f);
    EXPECT_EQ(static_cast<Probe*>(probes[1].second)->mnUpdate, 1);
    EXPECT_EQ(static_cast<FieldBehaviour<int>*>(counters[0].second)->mnUpdate, 2);
}

// Deliberate: a component record stores its owner's file id, and a scene object
// may carry that id too; the component still goes to the object being read.
TEST_F(PrefabTest, ComponentsGoToTheObjectReadEvenWhenASceneObjectCarriesTheStoredId) {
    GameObject* bystander = Current().CreateGameObject(501);
    bystander->SetName("Bystander");
    GameObject* child = Current().CreateGameObject(502);
    child->SetName("BystanderChild");
    GameObject* root = Instantiate("Tower", 0.0f, 0.0f);
    ASSERT_NE(root, nullptr);
    Camera* camera = root->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetOwner(), root);
    EXPECT_TRUE(bystander->GetAllComponents().IsEmpty());
    EXPECT_TRUE(child->GetAllComponents().IsEmpty());
    AiController* controller = Child(root)->GetComponent<AiController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetOwner(), Child(root));
    for (GameObject& object : Current().GetAllObjects())
        for (Component* component : object.GetAllComponents()) EXPECT_EQ(component->GetOwner(), &object);
}

namespace {

size_t LinesHolding(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : gLog) n += line.find(text) != std::string::npos;
    return n;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

// A rigid body stored with the removal mark would be freed by its system at the
// frame's end while its object still listed it.
TEST_F(PrefabTest, ComponentStoredWithTheRemovalMarkIsListedNowhereAndOwnsNothing) {
    mDir.Write("Resource/Marked.qobj", Data("PrefabFile-component-marked-for-removal-freed-while-listed.qobj"));
    GameObject* root = Instantiate("Marked", 0.0f, 0.0f);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetAllComponents().IsEmpty());
    EXPECT_EQ(LinesHolding("Marked.qobj\" stores a RigidBody component with the removal mark"), 1u);
    mpEngine->EndFrame();
    // Left without an owner: nothing reaches the object through it.
    for (const RigidBody& body : ComponentDonor<RigidBody>::GetDonor()->GetComponentPool())
        EXPECT_EQ(body.GetOwner(), nullptr);
    ASSERT_EQ(Current().GetAllObjects().size(), 1u);
    EXPECT_TRUE(root->GetAllComponents().IsEmpty());
}

// A root stored with the removal mark would be freed by the scene under its
// behaviour, which the next pass would then run: the prefab gives nothing, and
// what it made goes at the frame's end, behaviours with it.
TEST_F(PrefabTest, RootStoredWithTheRemovalMarkGivesNothingAndTakesItsBehavioursAlong) {
    const std::string text = Data("PrefabFile-object-marked-for-removal-freed-under-its-behaviour.qobj");
    // As found (a game class the engine's tests do not know), then with a class
    // they know, so that a live behaviour is made.
    const std::vector<std::string> files{text, Replaced(text, "\"SkillRelay\"", "\"TestProbe\"")};
    for (const std::string& file : files) {
        gLog.clear();
        mDir.Write("Resource/MarkedRoot.qobj", file);
        EXPECT_EQ(Instantiate("MarkedRoot", 0.0f, 0.0f), nullptr);
        EXPECT_EQ(LinesHolding("MarkedRoot.qobj\" stores object \"Root\" with the removal mark"), 1u);
        EXPECT_EQ(LinesHolding("MarkedRoot.qobj\" loses its root that way; nothing is made"), 1u);
        for (GameObject& object : Current().GetAllObjects()) {
            EXPECT_NE(object.GetFlags() & eObjFlag_Remove, 0u);
            EXPECT_TRUE(object.GetAllBehaviours().IsEmpty());
        }
        mpEngine->EndFrame();
        EXPECT_TRUE(Current().GetAllObjects().IsEmpty());
        System().Update(0.016f);
        if (BehaviourSystem::ClassList* probes = System().FindClassList(Probe::kName)) {
            for (const auto& entry : probes->second) EXPECT_EQ(entry.second, nullptr);
        }
    }
}

TEST_F(PrefabTest, ChildStoredWithTheRemovalMarkIsDroppedWithItsOwnChildren) {
    mDir.Write("Resource/MarkedFloor.qobj", Replaced(Data("Tower.qobj"), "502,1,\"Floor\"", "502,2147483649,\"Floor\""));
    GameObject* root = Instantiate("MarkedFloor", 0.0f, 0.0f);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(LinesHolding("MarkedFloor.qobj\" stores object \"Floor\" with the removal mark"), 1u);
    mpEngine->EndFrame();
    ASSERT_EQ(Current().GetAllObjects().size(), 1u);
    EXPECT_EQ(&*Current().GetAllObjects().begin(), root);
    EXPECT_TRUE(root->GetTransform().GetAllChild().IsEmpty());
    ASSERT_EQ(root->GetAllComponents().size(), 1u);
    EXPECT_EQ(root->GetAllComponents()[0]->GetOwner(), root);
}

// A skill whose prefab is gone does nothing: one line says which file, however
// often it is cast.
TEST_F(PrefabTest, MissingPrefabIsReportedOnceNamingTheFile) {
    EXPECT_EQ(Instantiate("Force_Blast_Relay", 1.0f, 1.0f), nullptr);
    EXPECT_EQ(Instantiate("Force_Blast_Relay", 1.0f, 1.0f), nullptr);
    EXPECT_EQ(LinesHolding("no prefab file \"Force_Blast_Relay.qobj\""), 1u);
    EXPECT_TRUE(Current().GetAllObjects().IsEmpty());
}

TEST_F(PrefabTest, EmptyPrefabIsReportedOnceAndStillGivesItsEmptyRoot) {
    mDir.Write("Resource/SlashInd.qobj", "");
    for (int cast = 0; cast < 2; ++cast) {
        GameObject* root = Instantiate("SlashInd", 0.0f, 0.0f);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->GetAllComponents().IsEmpty());
        EXPECT_TRUE(root->GetAllBehaviours().IsEmpty());
    }
    EXPECT_EQ(LinesHolding("SlashInd.qobj\" is empty"), 1u);
}
