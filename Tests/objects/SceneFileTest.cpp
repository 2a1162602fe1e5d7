// Scene files: the golden texts read and written back byte for byte, save-load-save
// identity, files cut at every line, editor-only components, and a scene read with
// a component system missing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "graphics/Camera.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioComponentPools.h"
#include "objects/ComponentDonor.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/AABB.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "runtime/LoggerSystem.h"
#include "support/ObjectsEngine.h"
#include "support/SceneBuilders.h"
#include "support/TempDir.h"

using Quorvane::GameObject;
using Quorvane::Scene;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// Binary mode keeps line endings as they are stored, which the byte-for-byte comparisons rely on.
// A file that cannot be opened gives an empty string and no error, so a wrong path shows up later
// as a failed comparison or search.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives an empty string a literal of its own, so a failure message does not depend on what c_str()
// returns at length zero.
const char* Text(const OString& s) { return s.length() ? s.c_str() : ""; }

std::string Golden(const char* name) { return ReadFile(std::string(QUORVANE_TEST_DATA) + "/" + name); }

// CaptureLog is a free function with no fixture to write to, so the lines go to a global that
// outlives each test. SetUp empties it to keep one test's lines out of the next.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

class SceneFileTest : public ::testing::Test {
protected:
    // The order matters. The previous output is fetched before the engine exists, the placeholder
    // is written before the engine is given the directory, and the capture is set a second time
    // once the engine's own logger has taken over.
    void SetUp() override {
        gLog.clear();
        mPreviousOutput = Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        // The engine brings its own logger.
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
    }
    // The engine goes first, because its logger goes with it. GetInstance() is then asked again,
    // so the saved output returns to the logger it was taken from in SetUp.
    void TearDown() override {
        mpEngine.reset();
        Quorvane::LoggerSystem::GetInstance()->SetOutput(mPreviousOutput);
    }

    Quorvane::SceneSystem& Scenes() { return mpEngine->Scenes(); }
    Scene& Current() { return Scenes().GetCurrentScene(); }

    // Writes the text as a scene file, requests it and ends the frame.
    void Load(const std::string& text, const char* name = "Level.qscene") {
        const std::string path = mDir.Write(std::string("Resource/") + name, text).string();
        // LoadScene only files a request. Until the EndFrame below has run, Current() is still the
        // scene from before, so nothing may be checked in between.
        Scenes().LoadScene(path);
        mpEngine->EndFrame();
    }
    // The name passed in is the one written into the file, so a comparison with a golden text must
    // pass the name which that text holds. Each call overwrites the same Saved.qscene. The check
    // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    std::string Save(const char* sceneName) {
        const std::string path = (mDir.Path() / "Saved.qscene").string();
        EXPECT_TRUE(Scenes().SaveScene(path, sceneName));
        return ReadFile(path);
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
    Quorvane::LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

} // namespace

TEST_F(SceneFileTest, EmptySceneReadsAndWritesBackTheGoldenText) {
    const std::string golden = Golden("EmptyScene.qscene");
    Load(golden);
    EXPECT_EQ(Current().GetID(), 778u);
    EXPECT_TRUE(Current().GetAllObjects().IsEmpty());
    // The first count block stands on the line of the scene's values.
    EXPECT_NE(golden.find("778,\"Empty\",0,[START_ComponentDonor]\n"), std::string::npos);
    EXPECT_EQ(Save("Empty"), golden);
}

TEST_F(SceneFileTest, HierarchySceneReadsAndWritesBackTheGoldenText) {
    const std::string golden = Golden("HierarchyScene.qscene");
    Load(golden);
    // Reading alone could drop a field unnoticed; writing the scene back and comparing all bytes
    // shows that each value, its order and its formatting survived.
    EXPECT_EQ(Save("Hierarchy"), golden);
}

TEST_F(SceneFileTest, HierarchySceneComesBackWithItsObjectsLinksAndComponents) {
    Load(Golden("HierarchyScene.qscene"));
    Scene& scene = Current();
    EXPECT_EQ(scene.GetID(), 777u);
    EXPECT_STREQ(scene.GetName().c_str(), "Hierarchy");
    std::vector<std::string> names;
    for (GameObject& object : scene.GetAllObjects()) names.emplace_back(object.GetNamePtr());
    // The vectors are compared in order, so this also checks that the objects are iterated in the
    // order in which the file lists them.
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Child", "Grandchild", "Rotated"}));

    GameObject* root = scene.FindGameObject(1000);
    GameObject* child = scene.FindGameObject(1001);
    GameObject* grandchild = scene.FindGameObject(1002);
    // Stops the test here if a lookup failed, since the lines below dereference all three
    // pointers.
    ASSERT_TRUE(root && child && grandchild);
    EXPECT_EQ(child->GetTransform().GetParent(), &root->GetTransform());
    EXPECT_EQ(grandchild->GetTransform().GetParent(), &child->GetTransform());
    // World values are stored; local values are rebuilt under the parents.
    const Math::Vector4 local = grandchild->GetTransform().GetPosition();
    // The child's record starts with 2,2,1,10,6: scale 2 and world position (10, 6). The
    // grandchild stands at world (12, 7), so its local position is ((12 - 10) / 2, (7 - 6) / 2) =
    // (1, 0.5).
    EXPECT_FLOAT_EQ(local[0], 1.0f);
    EXPECT_FLOAT_EQ(local[1], 0.5f);
    const Math::Vector4 world = grandchild->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(world[0], 12.0f);
    EXPECT_FLOAT_EQ(world[1], 7.0f);
    EXPECT_EQ(root->GetTags(), 8u);

    ASSERT_NE(root->GetComponent<Quorvane::Camera>(), nullptr);
    EXPECT_EQ(root->GetComponent<Quorvane::Camera>()->GetID(), 5000u);
    ASSERT_NE(root->GetComponent<Quorvane::AudioSource>(), nullptr);
    const Quorvane::AudioSource& audio = *root->GetComponent<Quorvane::AudioSource>();
    EXPECT_EQ(audio.GetFileName(), "Town_Theme.wav");
    EXPECT_EQ(audio.GetSoundType(), Quorvane::eSoundType_FX);
    EXPECT_TRUE(audio.IsALoop());
    EXPECT_FLOAT_EQ(audio.GetPitch(), 1.25f);
    EXPECT_NE(child->GetComponent<Quorvane::SpriteRenderer>(), nullptr);
    EXPECT_NE(child->GetComponent<Quorvane::Collider>(), nullptr);
    EXPECT_NE(child->GetComponent<Quorvane::AiController>(), nullptr);
    const Quorvane::VideoRenderer* video = child->GetComponent<Quorvane::VideoRenderer>();
    ASSERT_NE(video, nullptr);
    EXPECT_STREQ(video->GetVideoName().c_str(), "TitleVideo");
    EXPECT_TRUE(video->GetPlayOnStart());
    EXPECT_FALSE(video->GetLoop());
    EXPECT_EQ(grandchild->GetAllComponents().size(), 4u);
    EXPECT_EQ(scene.FindGameObject(1003)->GetAllComponents().size(), 4u);
}

TEST_F(SceneFileTest, SaveLoadSaveGivesTheSameBytes) {
    Load(Golden("HierarchyScene.qscene"));
    // Move things about so the file is this run's own, not the golden one.
    GameObject* child = Current().FindGameObject(1001);
    // This object has both a parent and a child, so the new world position must be turned into
    // local values on loading and back again on saving, for itself and for the grandchild below
    // it.
    child->GetTransform().SetGlobalPosition(-7.25f, 3.5f, 0.0f);
    child->GetTransform().SetRotation(Math::Degrees(0), Math::Degrees(0), Math::Degrees(30));
    child->SetName("Moved");
    const std::string first = Save("Again");
    Load(first, "Again.qscene");
    // The second save starts from local values rebuilt out of the first file. Equal bytes mean
    // that the trip from world to local and back does not drift in the digits written.
    EXPECT_EQ(Save("Again"), first);
}

TEST_F(SceneFileTest, FileCutAtEveryLineReadsWhatItHoldsAndNothingMore) {
    const std::string golden = Golden("HierarchyScene.qscene");
    // Offset 0 stands for the empty file. Each newline then adds the offset just behind it, so a
    // cut there keeps whole lines; if the text ends in a newline, the last offset is the complete
    // file.
    std::vector<size_t> cuts{0};
    for (size_t i = 0; i < golden.size(); ++i)
        if (golden[i] == '\n') cuts.push_back(i + 1);
    // Also cut in the middle of a line.
    const size_t nLines = cuts.size();
    // Takes the midpoint of two neighbouring line starts, for example 7 for 0 and 14. The bound is
    // the count saved before the loop, because push_back makes the vector grow while it is being
    // walked.
    for (size_t i = 0; i + 1 < nLines; ++i) cuts.push_back((cuts[i] + cuts[i + 1]) / 2);
    for (const size_t cut : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        // A cut that ends inside the opening values is refused as no scene, and the scene of the
        // previous round stays. The checks below must therefore hold for a kept scene as well as
        // for a partly read one.
        Load(golden.substr(0, cut), "Cut.qscene");
        Scene& scene = Current();
        // The complete file has four objects, so a cut one may give fewer but never more.
        EXPECT_LE(scene.GetAllObjects().size(), 4u);
        // Every attached component's owner is an object of the scene holding it.
        for (GameObject& object : scene.GetAllObjects()) {
            EXPECT_GT(object.GetName().length(), 0u);
            for (Quorvane::Component* component : object.GetAllComponents())
                EXPECT_EQ(component->GetOwner(), &object);
            // A parent that was read must itself be an object of this scene, or the link would
            // point outside it.
            if (const Quorvane::Transform* parent = object.GetTransform().GetParent()) {
                EXPECT_NE(scene.FindGameObject(parent->GetOwner()->GetID()), nullptr);
            }
        }
        // The scene still saves and reads back the same.
        const std::string saved = Save("Cut");
        // The saved text is complete even when the scene came from a cut file, so from here on
        // loading and saving must change nothing.
        Load(saved, "Resaved.qscene");
        EXPECT_EQ(Save("Cut"), saved);
    }
}

TEST_F(SceneFileTest, EditorOnlyComponentInAFileIsCreatedButNotAttached) {
    std::string text = Golden("HierarchyScene.qscene");
    const std::string camera = "[START_Camera]\n5000,1,1000,";
    ASSERT_NE(text.find(camera), std::string::npos);
    // 536870913 is 1 + 2^29: the golden record's flag 1 is kept and one bit is added, so that bit
    // alone accounts for the different outcome.
    text.replace(text.find(camera), camera.size(), "[START_Camera]\n5000,536870913,1000,");
    Load(text);
    GameObject* root = Current().FindGameObject(1000);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Quorvane::Camera>(), nullptr);
    auto& cameras = Quorvane::ComponentDonor<Quorvane::Camera>::GetDonor()->GetComponentPool();
    // The record was read and its camera stands in the pool, yet it has no owner although the file
    // names object 1000.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ((*cameras.begin()).GetOwner(), nullptr);
}

TEST_F(SceneFileTest, EditorOnlyComponentInThePoolIsNeitherSavedNorFreedByAChange) {
    auto& bodies = Quorvane::ComponentDonor<Quorvane::RigidBody>::GetDonor()->GetComponentPool();
    // Emplaced straight into the pool with no object around it, so neither the scene nor any
    // object refers to this body.
    Quorvane::RigidBody* editorBody = bodies.Emplace();
    editorBody->SetFlags(Quorvane::eObjFlag_EditorOnly);
    const std::string saved = Save("Empty");
    EXPECT_EQ(saved.find("[START_RigidBody]"), std::string::npos);
    Load(Golden("HierarchyScene.qscene"));
    EXPECT_EQ(bodies.size(), 2u) << "the file's body and the editor-only one";
    bool found = false;
    // Compares addresses, not values: the very same body must have outlived the scene change, not
    // an equal one created anew. The reference to the pool also stays in use across the load.
    for (Quorvane::RigidBody& body : bodies) found = found || &body == editorBody;
    EXPECT_TRUE(found);
}

TEST_F(SceneFileTest, ComponentWhoseOwnerIsMissingStaysUnattachedAndIsStillSaved) {
    std::string text = Golden("HierarchyScene.qscene");
    const std::string body = "[START_RigidBody]\n5001,1,1000,";
    // If the golden text no longer held this record, find would give npos and replace would throw
    // std::out_of_range, which ends the test as a failure.
    text.replace(text.find(body), body.size(), "[START_RigidBody]\n5001,1,4242,");
    Load(text);
    auto& bodies = Quorvane::ComponentDonor<Quorvane::RigidBody>::GetDonor()->GetComponentPool();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ((*bodies.begin()).GetOwner(), nullptr);
    // An unattached component is written with 18446744073709551615, which is 2^64 - 1, in place of
    // an owner id. The unknown 4242 from the file is not carried over, while id 5001 and flag 1
    // are.
    EXPECT_NE(Save("Hierarchy").find("[START_RigidBody]\n5001,1,18446744073709551615,"), std::string::npos);
}

TEST_F(SceneFileTest, ObjectThatNamesItselfAsParentStaysARoot) {
    std::string text = Golden("HierarchyScene.qscene");
    const std::string line = "2,2,1,10,6,0,0,0,0,1,1000,";
    // The last value of the record is the parent's id. Changing 1000 to 1001 makes the child name
    // itself, a link that would turn every walk up the parents into an endless loop.
    text.replace(text.find(line), line.size(), "2,2,1,10,6,0,0,0,0,1,1001,");
    Load(text);
    GameObject* child = Current().FindGameObject(1001);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().GetParent(), nullptr);
    // With no parent above it, the stored world position is used as it stands: x remains 10.
    EXPECT_EQ(child->GetTransform().GetGlobalPosition()[0], 10.0f);
}

TEST_F(SceneFileTest, SceneReadWithoutOneComponentSystemSkipsOnlyThatType) {
    // As if the sprite renderers' system were gone: their records (which hold
    // nested blocks) are passed over and every later section still lines up.
    const Quorvane::ComponentRegistry::Entry saved = Quorvane::ComponentRegistry::GetEntry(7);
    // Slot 7 is emptied for the duration of the load. The copy taken above is what makes it
    // possible to fill the slot again afterwards.
    Quorvane::ComponentRegistry::Unregister(7, saved.mpDonor);
    Load(Golden("HierarchyScene.qscene"));
    // Put back before the first ASSERT, since a failed ASSERT leaves the test at once and would
    // otherwise leave slot 7 empty for whatever runs next.
    Quorvane::ComponentRegistry::Register(7, saved);
    GameObject* child = Current().FindGameObject(1001);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetComponent<Quorvane::SpriteRenderer>(), nullptr);
    EXPECT_NE(child->GetComponent<Quorvane::AiController>(), nullptr);
    // Object 1003 still has all four of its components, which would fail if passing over the
    // nested blocks had ended at the wrong place.
    EXPECT_EQ(Current().FindGameObject(1003)->GetAllComponents().size(), 4u);
    EXPECT_FALSE(gLog.empty());
}

TEST_F(SceneFileTest, GeneratedSceneSavesLoadsAndSavesTheSameBytes) {
    // Builds the objects in the running scene without a file, so the first save covers values that
    // never went through the reader.
    QuorvaneTest::BuildGeneratedScene(Current(), 400);
    const std::string first = Save("Generated");
    Load(first, "Generated.qscene");
    EXPECT_EQ(Current().GetAllObjects().size(), 400u);
    EXPECT_EQ(Save("Generated"), first);
}

TEST_F(SceneFileTest, MarkedComponentsAreNotSaved) {
    Load(Golden("HierarchyScene.qscene"));
    // A marked ray collider stays in its pool until a scene change, after its
    // owner is gone.
    Current().FindGameObject(1003)->Destroy();
    mpEngine->EndFrame();
    const std::string saved = Save("Hierarchy");
    EXPECT_EQ(saved.find("[START_Ray_Collider2D]"), std::string::npos);
    EXPECT_EQ(saved.find("\"Rotated\""), std::string::npos);
}

TEST_F(SceneFileTest, AudioBlockEndingEarlyReadsZerosAndAnEmptyName) {
    std::string text = Golden("HierarchyScene.qscene");
    const std::string values = "5002,1,1000,1,0,1,\"Town_Theme.wav\",0.5,1,1.25,0.1,10000,";
    ASSERT_NE(text.find(values), std::string::npos);
    // Keeps the first six values and drops the name and all the numbers behind it. The pitch, 1.25
    // in the golden text, must then read as 0 and must not take a value from the block that
    // follows.
    text.replace(text.find(values), values.size(), "5002,1,1000,1,0,1,");
    Load(text);
    const Quorvane::AudioSource* audio = Current().FindGameObject(1000)->GetComponent<Quorvane::AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetFileName(), "");
    EXPECT_EQ(audio->GetVolume(), 0.0f);
    EXPECT_EQ(audio->GetPitch(), 0.0f);
    EXPECT_EQ(audio->GetMaxDistance(), 0.0f);
    // The loop setting is among the six values that were kept, so it still holds what the file
    // says.
    EXPECT_TRUE(audio->IsALoop());
}

namespace {

// Every component an object lists is alive in its pool and owned by that object.
void ExpectSoundLinks(Scene& scene) {
    for (GameObject& object : scene.GetAllObjects()) {
        for (Quorvane::Component* component : object.GetAllComponents()) {
            // A failed ASSERT returns from this helper but not from the calling test, which goes
            // on with its next line.
            ASSERT_NE(component, nullptr);
            EXPECT_EQ(component->GetOwner(), &object) << Text(object.GetName());
            // Marked components are freed at the end of a frame. One that is still listed here
            // would leave its object with a dangling pointer after that.
            EXPECT_FALSE(component->GetFlags() & Quorvane::eObjFlag_Remove) << Text(object.GetName());
        }
    }
}

// Changes the first match only and works on its own copy, so one golden text can serve several
// cases. If the pattern is missing, the failure names it and the text comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST_F(SceneFileTest, RecordsMarkedForRemovalNeverLeaveAFreedComponentListed) {
    const std::string golden = Golden("HierarchyScene.qscene");
    // The removal bit is 2^31. The camera had flag 1, so its marked value is 2147483649; the
    // object had 0, so its value is 2147483648.
    const struct {
        const char* mpWhat;
        std::string mText;
    } cases[] = {
        // Found by fuzzing: a camera record marked for removal, and two objects of one id.
        {"fuzz finding", ReadFile(std::string(QUORVANE_SOURCE_DIR) +
                                  "/Tests/fuzz/seeds/SceneFile/MarkedCameraAndRepeatedId.qscene")},
        {"marked camera", Replaced(golden, "[START_Camera]\n5000,1,1000,", "[START_Camera]\n5000,2147483649,1000,")},
        {"marked object", Replaced(golden, "1003,0,\"Rotated\"", "1003,2147483648,\"Rotated\"")},
        {"repeated id", Replaced(golden, "1003,0,\"Rotated\"", "1002,0,\"Rotated\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        Load(c.mText, "Damaged.qscene");
        // Checked before and again after the frame that frees marked items: the first check finds
        // a marked component still listed, the second a link to one already gone.
        ExpectSoundLinks(Current());
        // The frame after the load frees what was marked.
        mpEngine->EndFrame();
        ExpectSoundLinks(Current());
        const std::string saved = Save("Damaged");
        Load(saved, "Resaved.qscene");
        ExpectSoundLinks(Current());
        // Whatever was dropped from the damaged text must be dropped completely in the first save,
        // or the second one would differ.
        EXPECT_EQ(Save("Damaged"), saved);
    }
}

TEST_F(SceneFileTest, ObjectReadMarkedForRemovalGoesWithWhatWasAttachedToIt) {
    const std::string golden = Golden("HierarchyScene.qscene");
    Load(Replaced(golden, "1003,0,\"Rotated\"", "1003,2147483648,\"Rotated\""));
    GameObject* rotated = Current().FindGameObject(1003);
    ASSERT_NE(rotated, nullptr);
    // The object can still be found until the frame ends, but its component list is already empty,
    // so nothing reaches the components through it.
    EXPECT_TRUE(rotated->GetAllComponents().IsEmpty());
    mpEngine->EndFrame();
    EXPECT_EQ(Current().FindGameObject(1003), nullptr);
    EXPECT_EQ(Current().GetAllObjects().size(), 3u);
    // Its components were freed with it: nothing of it is saved.
    const std::string saved = Save("Hierarchy");
    // Searches for a line whose last value is 1003, which is how a record refers to this object.
    // On failure the whole saved text is printed.
    EXPECT_EQ(saved.find(",1003,\n"), std::string::npos) << saved;
}

TEST_F(SceneFileTest, RepeatedIdGivesTheComponentsToTheFirstObjectOfThatId) {
    Load(Replaced(Golden("HierarchyScene.qscene"), "1003,0,\"Rotated\"", "1002,0,\"Rotated\""));
    GameObject* first = Current().FindGameObject(1002);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), OString("Grandchild"));
    // Both objects now have id 1002 and a search by id stops at the first, so the second can be
    // reached only by its name. Records that name 1003 as owner find no object with that id.
    GameObject* second = Current().FindGameObject(OString("Rotated"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetAllComponents().IsEmpty());
    ExpectSoundLinks(Current());
}
