// Scene flow: requests performed at the end of the frame, the last of several
// requests, restarts, missing files, deferred removal in every pool order, the
// wake order of a load, and the finds by name, id and tag.
#include "objects/SceneSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "objects/ComponentDonor.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "runtime/LoggerSystem.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// The unnamed namespace gives this log internal linkage, so it stays separate from one of the same
// name in another test file of the program.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

// A scene file of named root objects (ids 1, 2, ...), one camera on the first.
std::string SceneText(const std::string& sceneName, const std::vector<std::string>& names) {
    // The objects follow on the line of the scene's values. For "Cave" with one object it reads
    // 9,"Cave",1,[START_START_GO_DATA]. The count must match the number of object blocks, so it is
    // taken from the list itself.
    std::string text = "[START_Scene]\n9,\"" + sceneName + "\"," + std::to_string(names.size()) + ",";
    for (size_t i = 0; i < names.size(); ++i) {
        // Index 0 becomes id 1, since ids count from one. Each object gets tag 8, which the search
        // for "Player" finds, and its transform ends in 2^64 - 1, the value for no parent.
        text += "[START_START_GO_DATA]\n" + std::to_string(i + 1) + ",1,\"" + names[i] + "\",8,\n[END_END_GO_DATA]\n";
        text += "[START_START_GO_TRANSFORM]\n[START_Transform]\n1,1,1,0,0,0,0,0,0,1,18446744073709551615,\n"
                "[END_Transform]\n\n[END_END_GO_TRANSFORM]\n";
    }
    // A count block is written for each of the 15 component types, even when the count is 0,
    // because the reader expects them one after another. Type 0 is the camera: id 500, flag 1,
    // owner 1. With no names there is no object 1, so no camera is written either.
    for (int type = 0; type < 15; ++type) {
        const bool camera = type == 0 && !names.empty();
        text += std::string("[START_ComponentDonor]\n") + (camera ? "1" : "0") + ",\n[END_ComponentDonor End]\n";
        if (camera) text += "[START_Component]\n[START_Camera]\n500,1,1,\n[END_Camera]\n\n[END_Component End]\n";
    }
    return text + "[START_BEHAVIOUR_SYSTEM_BLOCK]\n0,\n[END_BEHAVIOUR_SYSTEM_BLOCK]\n\n[END_Scene]\n";
}

class SceneSystemTest : public ::testing::Test {
protected:
    // Town and Cave lie in a subfolder while Castle lies directly in Resource, yet the tests ask
    // for all three by bare name, so the lookup has to cover both levels. The log is captured
    // after the engine is built, as the engine brings its own logger.
    void SetUp() override {
        gLog.clear();
        mDir.Write("Resource/Levels/Town.qscene", SceneText("Town", {"Mayor", "Well"}));
        mDir.Write("Resource/Levels/Cave.qscene", SceneText("Cave", {"Bat"}));
        mDir.Write("Resource/Castle.qscene", SceneText("Castle", {"King", "Guard", "Guard"}));
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }

    SceneSystem& Scenes() { return mpEngine->Scenes(); }
    Scene& Current() { return Scenes().GetCurrentScene(); }
    // Returned as std::string so that EXPECT_EQ compares the characters and not two pointers.
    std::string SceneName() { return Current().GetName().c_str(); }
    // Adds an object straight to the running scene, with no file behind it; id 50 is named
    // "Made50". The reference holds only until the object is freed at the end of a frame.
    GameObject& Make(uint64_t id) {
        GameObject* object = Current().CreateGameObject(id);
        object->SetName(OString(("Made" + std::to_string(id)).c_str()));
        return *object;
    }

    // Members are destroyed in reverse order, so the engine is gone before the directory that it
    // was given.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

TEST_F(SceneSystemTest, StartsOnAnEmptyUntitledScene) {
    EXPECT_EQ(SceneName(), "Untitled");
    // With no request pending, the active scene, the next scene and the current scene are one and
    // the same.
    EXPECT_EQ(Scenes().GetActiveScene(), &Current());
    EXPECT_EQ(Scenes().GetNextScene(), &Current());
}

TEST_F(SceneSystemTest, ChangeHappensAtTheEndOfTheFrameInWhichItWasAsked) {
    Scenes().LoadScene("Town");
    // A pending change shows as a null active scene, while GetCurrentScene() still gives the
    // running one. Code that runs between the request and the end of the frame has to expect this.
    EXPECT_EQ(Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(SceneName(), "Untitled") << "the running scene goes on until the end of the frame";
    // An update alone does not perform the change; the end of the frame does.
    mpEngine->Engine().Update();
    EXPECT_EQ(SceneName(), "Untitled");
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Town");
    EXPECT_EQ(Scenes().GetActiveScene(), &Current());
    EXPECT_NE(Scenes().FindGameObject_cstr("Mayor"), nullptr);
    // The path of the request is emptied once it has been carried out, so the next frame does not
    // load it again.
    EXPECT_EQ(Scenes().GetNextPath().length(), 0u);
    // The camera was attached to object 1 and initialised.
    EXPECT_EQ(Scenes().FindGameObject(1)->GetComponent<Camera>()->GetID(), 500u);
}

TEST_F(SceneSystemTest, NameWithTheExtensionGetsNoSecondOne) {
    Scenes().LoadScene("Cave.qscene");
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Cave");
}

TEST_F(SceneSystemTest, TwoRequestsInOneFrameLoadOnlyTheLast) {
    Scenes().LoadScene("Town");
    Scenes().LoadScene("Cave");
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Cave");
    // If both requests had been carried out in turn, without clearing in between, Mayor would
    // still be here and the count below would be 3.
    EXPECT_EQ(Scenes().FindGameObject_cstr("Mayor"), nullptr);
    EXPECT_EQ(Current().GetAllObjects().size(), 1u);
}

TEST_F(SceneSystemTest, RequestForAMissingSceneIsLoggedAndIgnored) {
    Scenes().LoadScene("Town");
    mpEngine->EndFrame();
    Scenes().LoadScene("Nowhere");
    Scenes().LoadScene(std::string("/no/such/folder/Level.qscene"));
    // Both requests are turned down as soon as they are made: the active scene is not null, as it
    // would be after a request that was accepted.
    EXPECT_EQ(Scenes().GetActiveScene(), &Current());
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Town");
    EXPECT_EQ(Current().GetAllObjects().size(), 2u);
    EXPECT_GE(gLog.size(), 2u);
}

TEST_F(SceneSystemTest, SceneFileRemovedAfterTheRequestLeavesTheSceneRunning) {
    Scenes().LoadScene("Town");
    mpEngine->EndFrame();
    Scenes().LoadScene("Cave");
    // The file still existed when the request was made, so the request was accepted. The failure
    // comes later, when the end of the frame tries to read it.
    std::filesystem::remove(mDir.Path() / "Resource/Levels/Cave.qscene");
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Town");
    // A change that failed must also be closed, or the active scene would stay null.
    EXPECT_EQ(Scenes().GetActiveScene(), &Current());
}

TEST_F(SceneSystemTest, RestartReadsTheCurrentFileAgain) {
    // There is no path to read yet, so the restart must neither change the scene nor stay pending
    // for a later frame.
    Scenes().RestartScene();
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Untitled") << "nothing was requested yet: nothing is read";
    EXPECT_FALSE(Scenes().IsRestartPending());

    Scenes().LoadScene("Castle");
    mpEngine->EndFrame();
    // Two changes that the file knows nothing about: an object taken away and one added. The
    // restart has to undo both.
    Scenes().FindGameObject_cstr("King")->Destroy();
    Make(50);
    Scenes().RestartScene();
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Castle");
    EXPECT_NE(Scenes().FindGameObject_cstr("King"), nullptr);
    EXPECT_EQ(Scenes().FindGameObject(50), nullptr);
    EXPECT_EQ(Current().GetAllObjects().size(), 3u);
    // King had the only camera. One in the pool means that the old one was freed and the one from
    // the file created, with none left over.
    EXPECT_EQ(ComponentDonor<Camera>::GetDonor()->GetComponentPool().size(), 1u);
}

TEST_F(SceneSystemTest, RestartAfterARequestInTheSameFrameReadsTheRequestedFile) {
    Scenes().LoadScene("Town");
    mpEngine->EndFrame();
    Scenes().LoadScene("Cave");
    // The restart does not call off the earlier request: Cave is read, not the file of the running
    // Town.
    Scenes().RestartScene();
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Cave");
}

TEST_F(SceneSystemTest, MarkedObjectsAreFreedInTheSameFramesPostUpdate) {
    Scenes().LoadScene("Castle");
    mpEngine->EndFrame();
    GameObject* king = Scenes().FindGameObject_cstr("King");
    Camera* camera = king->GetComponent<Camera>();
    // Marks the object together with its components, but frees neither, so both pointers can be
    // used until EndFrame below.
    king->Destroy();
    EXPECT_EQ(Scenes().FindGameObject_cstr("King"), king) << "found until it is freed";
    // Compared for equality, not tested as a bit: the flag 1 that the camera had in the file has
    // been replaced by the removal flag.
    EXPECT_EQ(camera->GetFlags(), eObjFlag_Remove);
    mpEngine->EndFrame();
    EXPECT_EQ(Scenes().FindGameObject_cstr("King"), nullptr);
    EXPECT_EQ(Current().GetAllObjects().size(), 2u);
    EXPECT_TRUE(ComponentDonor<Camera>::GetDonor()->GetComponentPool().IsEmpty());
}

// Parent before child and child before parent in pool order, with and without the
// child marked: nothing reaches a freed object (ASan would tell), and a surviving
// child becomes a root where it stands.
TEST_F(SceneSystemTest, RemovalPassHandlesEveryPoolOrderOfParentAndChild) {
    struct Case {
        bool mbParentFirst;
        bool mbChildMarked;
    };
    // All four rounds run in one fixture, and the ids 1 to 3 are used again in each, so every
    // round must end with an empty scene.
    for (const Case& test : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string(test.mbParentFirst ? "parent first" : "child first") +
                     (test.mbChildMarked ? ", child marked" : ", child kept"));
        GameObject& first = Make(1);
        GameObject& second = Make(2);
        GameObject& third = Make(3);
        // The objects are created in the same order each time and only the roles are swapped. That
        // puts the child ahead of its parent in half of the rounds.
        GameObject& parent = test.mbParentFirst ? first : second;
        GameObject& child = test.mbParentFirst ? second : first;
        parent.GetTransform().SetPosition(10.0f, 20.0f, 0.0f);
        child.GetTransform().SetParent(&parent.GetTransform());
        // Set after the parent link, so the child is at (11, 22) in the world and at (1, 2)
        // relative to its parent at (10, 20). Without its parent it must still be at 11, not at 1.
        child.GetTransform().SetGlobalPosition(11.0f, 22.0f, 0.0f);
        third.GetTransform().SetParent(&child.GetTransform());
        // Destroy() takes the whole branch along, including the third object below the child.
        // ReplaceFlag marks the parent alone, which leaves the other two to survive it.
        if (test.mbChildMarked)
            parent.Destroy();
        else
            parent.ReplaceFlag(eObjFlag_Remove);
        mpEngine->EndFrame();
        if (test.mbChildMarked) {
            EXPECT_TRUE(Current().GetAllObjects().IsEmpty());
        } else {
            // Stops here if the number is wrong, since the lines below use references to the child
            // and the third object, which are valid only if both survived.
            ASSERT_EQ(Current().GetAllObjects().size(), 2u);
            EXPECT_EQ(child.GetTransform().GetParent(), nullptr);
            EXPECT_EQ(child.GetTransform().GetParentID(), Transform::kNoParent);
            EXPECT_NEAR(child.GetTransform().GetGlobalPosition()[0], 11.0f, 1e-4f);
            EXPECT_EQ(third.GetTransform().GetParent(), &child.GetTransform());
            // Clears the survivors by destroying the child and, with it, the third object, so that
            // the next round starts empty.
            child.Destroy();
            mpEngine->EndFrame();
        }
        EXPECT_TRUE(Current().GetAllObjects().IsEmpty());
    }
}

// Two marked generations above a survivor, the grandparent first in pool order:
// the survivor keeps the placement that both of them gave it.
TEST_F(SceneSystemTest, RemovalPassKeepsASurvivorsPlacementUnderTwoMarkedGenerations) {
    GameObject& grandparent = Make(1);
    GameObject& parent = Make(2);
    GameObject& survivor = Make(3);
    grandparent.GetTransform().SetPosition(10.0f, 0.0f, 0.0f);
    grandparent.GetTransform().SetScale(2.0f, 2.0f, 2.0f);
    parent.GetTransform().SetParent(&grandparent.GetTransform());
    // Under a grandparent at 10 with scale 2, world x 14 is local x (14 - 10) / 2 = 2. A survivor
    // that took over only such local values would end up in the wrong place.
    parent.GetTransform().SetGlobalPosition(14.0f, 0.0f, 0.0f);
    survivor.GetTransform().SetParent(&parent.GetTransform());
    survivor.GetTransform().SetGlobalPosition(14.0f, 6.0f, 0.0f);
    // Marked one by one with ReplaceFlag, as Destroy() on the grandparent would take the survivor
    // too.
    grandparent.ReplaceFlag(eObjFlag_Remove);
    parent.ReplaceFlag(eObjFlag_Remove);
    mpEngine->EndFrame();
    ASSERT_EQ(Current().GetAllObjects().size(), 1u);
    const Transform& transform = survivor.GetTransform();
    EXPECT_EQ(transform.GetParent(), nullptr);
    EXPECT_EQ(transform.GetParentID(), Transform::kNoParent);
    EXPECT_NEAR(transform.GetGlobalPosition()[0], 14.0f, 1e-4f);
    EXPECT_NEAR(transform.GetGlobalPosition()[1], 6.0f, 1e-4f);
    // The grandparent's scale of 2 must not remain on the survivor once it is a root.
    EXPECT_NEAR(transform.GetGlobalScale()[0], 1.0f, 1e-4f);
}

TEST_F(SceneSystemTest, FindsByNameIdAndTag) {
    Scenes().LoadScene("Castle");
    mpEngine->EndFrame();
    // Guards 2 and 3 share the name; the search gives the first of them.
    EXPECT_EQ(Scenes().FindGameObject(OString("Guard"))->GetID(), 2u);
    EXPECT_EQ(Scenes().FindGameObject(3)->GetID(), 3u);
    EXPECT_EQ(Scenes().FindGameObject(99), nullptr);
    EXPECT_EQ(Scenes().FindGameObject_cstr("Queen"), nullptr);
    // Takes guard 2 out of the "Player" group, which leaves objects 1 and 3 in the order of the
    // pool.
    Scenes().FindGameObject(2)->SetTag(static_cast<Tags>(0x10)); // "Enemy"
    AutoArray<GameObject*>& players = Scenes().FindGameObjectByTag("Player");
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->GetID(), 1u);
    EXPECT_EQ(players[1]->GetID(), 3u);
    // Each search by tag refills one shared list, so a result must be used up before the next
    // call. The checks on players therefore stand above this line.
    AutoArray<GameObject*>& none = Scenes().FindGameObjectByTag("NoSuchTag");
    EXPECT_EQ(&none, &players) << "the same list, refilled";
    EXPECT_TRUE(none.IsEmpty());
}

namespace {

// A camera that counts its wake-ups and initialisations; its donor stands in for
// the camera system's while a test runs.
int gnWakes = 0;
// Kept outside the class because the cameras are created by the donor during a load, and the test
// has no pointer to ask.
int gnInits = 0;
// The overrides only count and do not call Camera's own versions, so nothing that those would do
// happens in this test.
class CountingCamera : public Camera {
public:
    void Awake() override { ++gnWakes; }
    void Init() override { ++gnInits; }
};

} // namespace

TEST_F(SceneSystemTest, LoadWakesEachComponentTwiceThenInitialisesItOnce) {
    // Copied before the counting donor is created, because that donor takes over slot 0, from
    // which cameras are created on loading.
    const ComponentRegistry::Entry cameras = ComponentRegistry::GetEntry(0);
    {
        ComponentDonor<CountingCamera> counting;
        gnWakes = gnInits = 0;
        Scenes().LoadScene("Town");
        mpEngine->EndFrame();
        EXPECT_EQ(gnWakes, 2) << "on attachment and in the wake pass";
        EXPECT_EQ(gnInits, 1);
        // Set back to zero so that the single wake-up of a component added at run time is not
        // mixed with the two from the load.
        gnWakes = 0;
        Make(60).AddComponent(counting.CreateComponent());
        EXPECT_EQ(gnWakes, 1) << "attached at run time";
        // The scene must let go of its counting cameras while their donor still exists; the donor
        // is destroyed at the closing brace just below.
        Current().Shutdown();
    }
    ComponentRegistry::Register(0, cameras);
}

TEST_F(SceneSystemTest, SavedSceneIsReadBackWithItsIdNameAndObjects) {
    Scenes().LoadScene("Town");
    mpEngine->EndFrame();
    const uint64_t id = Current().GetID();
    const std::string path = (mDir.Path() / "Resource/Saved.qscene").string();
    ASSERT_TRUE(Scenes().SaveScene(path, "Renamed"));
    // A successful save makes the written file the current one, which is also what a later restart
    // reads.
    EXPECT_STREQ(Scenes().GetCurrentPath().c_str(), path.c_str());
    // Cave is loaded in between so that the objects found at the end must come from the file and
    // cannot be left over from Town.
    Scenes().LoadScene("Cave");
    mpEngine->EndFrame();
    Scenes().LoadScene("Saved");
    mpEngine->EndFrame();
    // The scene is named after the argument of SaveScene, not after the file Saved.qscene.
    EXPECT_EQ(SceneName(), "Renamed");
    EXPECT_EQ(Current().GetID(), id);
    EXPECT_NE(Scenes().FindGameObject_cstr("Well"), nullptr);
    EXPECT_STREQ(Scenes().GetCurrentSceneName().c_str(), "Renamed");
}

namespace {

// Files whose opening block is missing or damaged: none of them is a scene.
struct NotASceneCase {
    const char* mpWhat;
    std::string mText;
};

// Each case breaks a different point of the opening block: its start line, the id, the quoted name
// or the count. Everything from the first bad value on is unusable, so none of them may replace a
// running scene.
std::vector<NotASceneCase> NotScenes() {
    const std::string town = SceneText("Town", {"Mayor", "Well"});
    std::string noise;
    // A fixed start value makes the noise the same on each run. The unsigned arithmetic wraps at
    // 2^32, and the top byte of each state, 0 to 255, becomes one character.
    uint32_t state = 12345;
    for (int i = 0; i < 600; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    return {
        {"empty file", ""},
        {"random bytes", noise},
        {"random bytes before a scene", noise + "\n" + town},
        {"cut inside the start line", town.substr(0, 8)},
        {"cut after the start line", "[START_Scene]\n"},
        {"cut inside the id", "[START_Scene]\n9"},
        {"cut inside the name", "[START_Scene]\n9,\"To"},
        {"cut before the count", "[START_Scene]\n9,\"Town\","},
        {"cut right after the count", "[START_Scene]\n9,\"Town\",2,"},
        {"id that is not a number", "[START_Scene]\nnine,\"Town\",0,\n[END_Scene]\n"},
        {"name without quotes", "[START_Scene]\n9,Town,0,\n[END_Scene]\n"},
        {"count that is not a number", "[START_Scene]\n9,\"Town\",two,\n[END_Scene]\n"},
    };
}

} // namespace

TEST_F(SceneSystemTest, FileThatIsNoSceneIsRefusedAndTheRunningSceneStays) {
    Scenes().LoadScene("Town");
    mpEngine->EndFrame();
    const std::string townPath = Scenes().GetCurrentPath().c_str();
    // Kept as a pointer and compared in each round: an equal address shows that Town was never
    // torn down and read again.
    GameObject* mayor = Scenes().FindGameObject_cstr("Mayor");
    ASSERT_NE(mayor, nullptr);
    for (const NotASceneCase& c : NotScenes()) {
        const std::string path = mDir.Write("Resource/Broken.qscene", c.mText).string();
        // Emptied for each case, as the error lines are counted per file below.
        gLog.clear();
        Scenes().LoadScene("Broken");
        mpEngine->EndFrame();
        EXPECT_EQ(SceneName(), "Town") << c.mpWhat;
        EXPECT_EQ(Scenes().FindGameObject_cstr("Mayor"), mayor) << c.mpWhat << ": the very same objects";
        EXPECT_EQ(Current().GetAllObjects().size(), 2u) << c.mpWhat;
        EXPECT_NE(mayor->GetComponent<Camera>(), nullptr) << c.mpWhat;
        EXPECT_EQ(Scenes().GetActiveScene(), &Current()) << c.mpWhat;
        EXPECT_STREQ(Scenes().GetCurrentPath().c_str(), townPath.c_str()) << c.mpWhat;
        // One error line names the file (a value that does not parse has its own warning).
        size_t nErrors = 0;
        // The comparison gives a bool, which adds 1 for a line with the message and 0 for any
        // other.
        for (const std::string& line : gLog) nErrors += line.find("is not a scene file") != std::string::npos;
        EXPECT_EQ(nErrors, 1u) << c.mpWhat;
        ASSERT_FALSE(gLog.empty()) << c.mpWhat;
        // The error must also be the last line, so a warning about a bad value may come before it
        // but not after.
        EXPECT_NE(gLog.back().find("\"" + path + "\" is not a scene file"), std::string::npos) << gLog.back();
    }
    // A restart still reads the running scene's own file.
    Scenes().RestartScene();
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Town");
    EXPECT_NE(Scenes().FindGameObject_cstr("Well"), nullptr);
}

TEST_F(SceneSystemTest, RestartOfAFileThatBecameNoSceneKeepsTheScene) {
    Scenes().LoadScene("Cave");
    mpEngine->EndFrame();
    // Overwrites the file that the running scene came from. The restart must check the new
    // contents before it gives up the scene it has.
    mDir.Write("Resource/Levels/Cave.qscene", "\x01\x02[S\x7f garbage");
    Scenes().RestartScene();
    mpEngine->EndFrame();
    EXPECT_EQ(SceneName(), "Cave");
    EXPECT_NE(Scenes().FindGameObject_cstr("Bat"), nullptr);
}

TEST_F(SceneSystemTest, SaveThatFailsKeepsThePathOfTheLastFile) {
    Scenes().LoadScene("Town");
    mpEngine->EndFrame();
    const std::string townPath = Scenes().GetCurrentPath().c_str();
    gLog.clear();
    // The folder does not exist, so the file cannot be created. The call has to report that and
    // leave the current path alone, unlike a successful save.
    EXPECT_FALSE(Scenes().SaveScene((mDir.Path() / "no/such/folder/Saved.qscene").string(), "Town"));
    EXPECT_STREQ(Scenes().GetCurrentPath().c_str(), townPath.c_str());
    EXPECT_FALSE(gLog.empty());
    // Had the failed path been taken over, this restart would have no file to read; finding Mayor
    // shows that Town's path is still in use.
    Scenes().RestartScene();
    mpEngine->EndFrame();
    EXPECT_NE(Scenes().FindGameObject_cstr("Mayor"), nullptr);
}
