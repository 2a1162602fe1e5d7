// The behaviour block of scene files: the exact layout written for behaviours
// with one reflected field of each value type, reading it back with the values,
// and what the reader does with unknown classes and members, editor-only and
// owner-less behaviours, missing owners, repeated fields and cut files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/BehaviourTestClasses.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::AttachBehaviour;
using QuorvaneTest::FieldBehaviour;
using QuorvaneTest::HookLog;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::Probe;
using QuorvaneTest::TempDir;

namespace {

// Opened in binary mode so that line ends arrive unchanged, since the tests compare bytes. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The reference scene: BuildScene must save to exactly these bytes, and most reading tests start
// from an edited copy of it.
std::string Golden() { return ReadFile(std::string(QUORVANE_TEST_DATA) + "/FieldBehaviours.qscene"); }

// Replaces the only occurrence of what (which must be there).
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    // When the text is missing, at + 1 wraps round to 0 and the second search fails as well, so
    // only the first check reports. The input then comes back unchanged, and the test is marked
    // failed but runs on.
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    EXPECT_EQ(text.find(what, at + 1), std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// Filled by CaptureLog, which has to be a free function to serve as the logger's output and
// therefore writes to a global. SetUp empties it for each test.
std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

// The test classes, as the block lists them (the engine's test start-up
// registers no table of its own).
const std::vector<std::string> kClassOrder = {
    "TestProbe", "TestListener", "TestUnreflected", "TestIntField",
    "TestFloatField", "TestDoubleField", "TestShortField", "TestCharField", "TestBoolField", "TestStringField",
    "TestOStringField", "TestUnsignedField", "TestUnsignedCharField", "TestUnsignedShortField", "TestLongField",
    "TestUnsignedLongField", "TestLongLongField", "TestUnsignedLongLongField", "TestVector4Field",
};

class SceneBehavioursTest : public ::testing::Test {
protected:
    // The order matters: the Resource folder is filled before the engine starts on it, and
    // System() dereferences mpEngine, so the behaviour classes can be registered only once the
    // engine exists. The log is redirected after the start, so start-up lines are not captured.
    void SetUp() override {
        gLog.clear();
        HookLog::Clear();
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        mPreviousOutput = LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        QuorvaneTest::RegisterTestBehaviours(System());
    }
    // The engine goes first, while the capture is still in place; then the earlier output is put
    // back for whatever runs next.
    void TearDown() override {
        mpEngine.reset();
        LoggerSystem::GetInstance()->SetOutput(mPreviousOutput);
    }

    BehaviourSystem& System() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }
    SceneSystem& Scenes() { return mpEngine->Scenes(); }
    Scene& Current() { return Scenes().GetCurrentScene(); }
    // The flags replace whatever the new object started with, so 0 gives an inactive object and 1
    // an active one, and the saved flags are known exactly.
    GameObject& Make(uint64_t id, const char* name, uint32_t flags) {
        GameObject* object = Current().CreateGameObject(id);
        object->SetName(OString(name));
        object->ReplaceFlag(flags);
        return *object;
    }
    template <typename T>
    FieldBehaviour<T>* Field(GameObject& object, const T& value) {
        auto* behaviour = AttachBehaviour<FieldBehaviour<T>>(System(), object);
        behaviour->mValue = value;
        return behaviour;
    }
    // The first live behaviour of the field class of T.
    template <typename T>
    FieldBehaviour<T>* Live() {
        // The class must have been registered, as the result of the lookup is dereferenced
        // unchecked. An empty list gives null, which tests use to show that a behaviour was
        // dropped.
        auto& entries = System().FindClassList(FieldBehaviour<T>::kName)->second;
        return entries.IsEmpty() ? nullptr : static_cast<FieldBehaviour<T>*>(entries[0].second);
    }

    // Three objects, sixteen behaviours with one field each, one of each type.
    void BuildScene() {
        // The ids and flags are fixed because they end up in the saved text. Hero and Lamp get
        // five behaviours each and Crate six, which makes the 16 the other tests count. Lamp is
        // inactive, so its behaviours show waking without initialisation.
        Current().SetID(4100);
        GameObject& hero = Make(1, "Hero", 1);
        GameObject& lamp = Make(2, "Lamp", 0);
        GameObject& crate = Make(3, "Crate", 1);
        Field<int>(hero, -42);
        Field<float>(hero, 0.25f);
        Field<double>(hero, 1234.5);
        Field<short>(hero, -7);
        Field<char>(hero, 'q');
        Field<bool>(lamp, true);
        Field<std::string>(lamp, std::string("a b"));
        Field<OString>(lamp, OString("Cave Entrance"));
        // Too large for a signed int, which ends at 2147483647. The other integers likewise strain
        // their types: 200 exceeds a signed char, 65535 is the largest unsigned short, and
        // 18000000000000000000 exceeds a signed 64-bit value. Passing through a narrower or signed
        // type would change them.
        Field<unsigned int>(lamp, 4000000000u);
        Field<unsigned char>(lamp, static_cast<unsigned char>(200));
        Field<unsigned short>(crate, static_cast<unsigned short>(65535));
        Field<long>(crate, -9000000000L);
        Field<unsigned long>(crate, 18000000000000000000UL);
        Field<long long>(crate, -5LL);
        Field<unsigned long long>(crate, 18446744073709551615ULL);
        Field<Math::Vector4>(crate, Math::Vector4(1.0f, 2.5f, -3.0f, 0.0f));
    }

    // Writes the text as a resource, loads it as the current scene and ends the frame, so that
    // removals left for the frame's end are done before a test counts anything.
    void Load(const std::string& text, const char* name = "Level.qscene") {
        const std::string path = mDir.Write(std::string("Resource/") + name, text).string();
        Scenes().LoadScene(path);
        mpEngine->EndFrame();
    }
    // Uses the same path and scene name on each call, so two saves of equal scenes can be compared
    // byte for byte. Each save overwrites the one before.
    std::string Save() {
        const std::string path = (mDir.Path() / "Saved.qscene").string();
        EXPECT_TRUE(Scenes().SaveScene(path, "Fields"));
        return ReadFile(path);
    }
    // Adds up the entries of all class lists as they stand, without looking at owners or flags.
    uint64_t LiveCount() {
        uint64_t nCount = 0;
        for (const BehaviourSystem::ClassList& list : System().GetClassLists()) nCount += list.second.size();
        return nCount;
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
    LoggerSystem::OutputFunc mPreviousOutput = nullptr;
};

} // namespace

TEST_F(SceneBehavioursTest, EveryFieldTypeIsWrittenInTheExactLayout) {
    BuildScene();
    const std::string saved = Save();
    // Compares the whole file. In the excerpt below, the 1 after the class name is its number of
    // behaviours, and the \"1,1,\" that follows is the owner's id and the owner's flags, here
    // those of Hero.
    EXPECT_EQ(saved, Golden());
    // The class block of one behaviour, field by field as the layout prescribes.
    EXPECT_NE(saved.find("[START_str]\n\"TestFloatField\",1,[START_BEHAVIOUR_BLOCK]\n"
                         "1,1,[START_BEHAVIOUR_MEMBER_VARIABLE_BLOCK]\n"
                         "\"Value\",[START_Value]\n"
                         "0.25,[START_MEMBER VAR]\n"
                         "\"END\",\n"
                         "[END_BEHAVIOUR_MEMBER_VARIABLE_BLOCK]\n"
                         "\n"
                         "[END_BEHAVIOUR_BLOCK]\n"
                         "[START_str]\n"),
              std::string::npos);
}

TEST_F(SceneBehavioursTest, BlockListsEveryClassListInOrderWithItsCount) {
    const std::string saved = Save();
    // No behaviour exists here, yet all 19 registered classes are listed, each with a count of 0
    // and no behaviour block. Registering another test class changes both this number and
    // kClassOrder.
    std::string expected = "[START_BEHAVIOUR_SYSTEM_BLOCK]\n19,";
    for (const std::string& name : kClassOrder) expected += "[START_str]\n\"" + name + "\",0,";
    expected += "\n[END_BEHAVIOUR_SYSTEM_BLOCK]\n\n[END_Scene]\n";
    // Only the tail is compared, since the behaviour block closes the file. The size is checked
    // first because the unsigned subtraction below would wrap on a shorter text and substr would
    // throw.
    ASSERT_GE(saved.size(), expected.size());
    EXPECT_EQ(saved.substr(saved.size() - expected.size()), expected);
}

TEST_F(SceneBehavioursTest, GoldenFileReadsBackWithItsValuesAndWritesTheSameBytes) {
    Load(Golden());
    EXPECT_EQ(LiveCount(), 16u);
    EXPECT_EQ(Live<int>()->mValue, -42);
    EXPECT_EQ(Live<float>()->mValue, 0.25f);
    EXPECT_EQ(Live<double>()->mValue, 1234.5);
    EXPECT_EQ(Live<short>()->mValue, -7);
    EXPECT_EQ(Live<char>()->mValue, 'q');
    EXPECT_TRUE(Live<bool>()->mValue);
    EXPECT_EQ(Live<std::string>()->mValue, "a b");
    EXPECT_STREQ(Live<OString>()->mValue.c_str(), "Cave Entrance");
    EXPECT_EQ(Live<unsigned int>()->mValue, 4000000000u);
    EXPECT_EQ(Live<unsigned char>()->mValue, 200);
    EXPECT_EQ(Live<unsigned short>()->mValue, 65535);
    EXPECT_EQ(Live<long>()->mValue, -9000000000L);
    EXPECT_EQ(Live<unsigned long>()->mValue, 18000000000000000000UL);
    EXPECT_EQ(Live<long long>()->mValue, -5LL);
    EXPECT_EQ(Live<unsigned long long>()->mValue, 18446744073709551615ULL);
    EXPECT_EQ(Live<Math::Vector4>()->mValue, Math::Vector4(1.0f, 2.5f, -3.0f, 0.0f));

    // Owners by id; each behaviour woken when attached and again by the wake pass,
    // then initialised when its object is active.
    GameObject* hero = Current().FindGameObject(1);
    GameObject* lamp = Current().FindGameObject(2);
    ASSERT_TRUE(hero && lamp);
    EXPECT_EQ(Live<int>()->GetOwner(), hero);
    EXPECT_EQ(Live<bool>()->GetOwner(), lamp);
    EXPECT_EQ(hero->GetAllBehaviours().size(), 5u);
    EXPECT_EQ(Live<int>()->mnAwake, 2);
    EXPECT_EQ(Live<int>()->mnInit, 1);
    EXPECT_EQ(Live<bool>()->mnAwake, 2);
    EXPECT_EQ(Live<bool>()->mnInit, 0);
    // The file holds no behaviour's own flags: each has its prototype's.
    EXPECT_EQ(Live<int>()->GetFlags(), 0x1u);

    // Saving again must give the same bytes, which also covers what the checks above leave out,
    // such as the order of the classes and the objects' flags.
    EXPECT_EQ(Save(), Golden());
}

TEST_F(SceneBehavioursTest, UnknownClassWithBehavioursBetweenTwoKnownOnesIsSkippedCleanly) {
    // The count rises from 19 to 20 along with the inserted class. Left at 19, it would leave the
    // last class, TestVector4Field, outside the count, and its value is checked below.
    std::string text = Replaced(Golden(), "[START_BEHAVIOUR_SYSTEM_BLOCK]\n19,", "[START_BEHAVIOUR_SYSTEM_BLOCK]\n20,");
    // Two behaviours of different shape: the first has two members, the second only the \"END\"
    // mark. The reader has to pass over both without a field table to guide it and stop exactly at
    // the next class. Their owners, 1 and 3, do exist, so a missing owner is not what drops them.
    const std::string unknown =
        "[START_str]\n\"RemovedLongAgo\",2,[START_BEHAVIOUR_BLOCK]\n1,1,[START_BEHAVIOUR_MEMBER_VARIABLE_BLOCK]\n"
        "\"Speed\",[START_Speed]\n3,[START_MEMBER VAR]\n\"Enabled\",[START_Enabled]\n1,[START_MEMBER VAR]\n"
        "\"END\",\n[END_BEHAVIOUR_MEMBER_VARIABLE_BLOCK]\n\n[END_BEHAVIOUR_BLOCK]\n"
        "[START_BEHAVIOUR_BLOCK]\n3,1,[START_BEHAVIOUR_MEMBER_VARIABLE_BLOCK]\n\"END\",\n"
        "[END_BEHAVIOUR_MEMBER_VARIABLE_BLOCK]\n\n[END_BEHAVIOUR_BLOCK]\n";
    text = Replaced(text, "[START_str]\n\"TestFloatField\"", unknown + "[START_str]\n\"TestFloatField\"");
    Load(text);
    EXPECT_EQ(LiveCount(), 16u);
    EXPECT_EQ(Live<int>()->mValue, -42);
    EXPECT_EQ(Live<float>()->mValue, 0.25f);
    EXPECT_EQ(Live<Math::Vector4>()->mValue, Math::Vector4(1.0f, 2.5f, -3.0f, 0.0f));
    // Hero still has its own five; nothing was attached for the unknown class, although its first
    // record names Hero as owner.
    EXPECT_EQ(Current().FindGameObject(1)->GetAllBehaviours().size(), 5u);
    bool logged = false;
    for (const std::string& line : gLog) logged = logged || line.find("RemovedLongAgo") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SceneBehavioursTest, EditorOnlyOwnerlessAndMarkedBehavioursAreNeitherCountedNorWritten) {
    GameObject& object = Make(9, "Keeper", 1);
    auto* editorOnly = AttachBehaviour<FieldBehaviour<int>>(System(), object);
    // This sets the bit on the behaviour itself, not on its owner; the next test covers the
    // owner's bit.
    editorOnly->SetFlags(eObjFlag_EditorOnly);
    // Requested but never attached, so it sits in the class list without an owner.
    System().RequestBehaviour(9, FieldBehaviour<int>::kName);
    // No frame ends before the save, so it is the mark that must keep this behaviour out of the
    // file.
    AttachBehaviour<FieldBehaviour<int>>(System(), object)->BehaviourDestroy();
    auto* kept = AttachBehaviour<FieldBehaviour<int>>(System(), object);
    kept->mValue = 11;
    const std::string saved = Save();
    // Four behaviours of the class were made and one is written. The count before the block has to
    // agree with that, since a reader relies on it to know how many blocks follow.
    EXPECT_NE(saved.find("\"TestIntField\",1,[START_BEHAVIOUR_BLOCK]\n9,1,"), std::string::npos);
    EXPECT_NE(saved.find("11,[START_MEMBER VAR]"), std::string::npos);
}

TEST_F(SceneBehavioursTest, BehaviourOfAnEditorOnlyOwnerIsWrittenWithTheOwnerFlagsAndDroppedOnReading) {
    GameObject& object = Make(9, "EditorHelper", eObjFlag_Active | eObjFlag_EditorOnly);
    AttachBehaviour<FieldBehaviour<int>>(System(), object)->mValue = 5;
    const std::string saved = Save();
    // 536870913 is 536870912 + 1, the editor-only bit together with the active bit. These are the
    // owner's flags, and they are what lets the reader recognise the case.
    EXPECT_NE(saved.find("\"TestIntField\",1,[START_BEHAVIOUR_BLOCK]\n9,536870913,"), std::string::npos);
    Load(saved);
    // The owner itself comes back from the file; only its behaviour is dropped.
    ASSERT_NE(Current().FindGameObject(9), nullptr);
    EXPECT_TRUE(Current().FindGameObject(9)->GetAllBehaviours().IsEmpty());
    EXPECT_EQ(LiveCount(), 0u);
}

TEST_F(SceneBehavioursTest, BehaviourWhoseOwnerIsMissingIsDropped) {
    // No object in the file has the id 4242. The record is otherwise intact, so it has to be read
    // to its end and given up without disturbing the classes after it: 15 of the 16 remain.
    const std::string text = Replaced(Golden(), "\"TestIntField\",1,[START_BEHAVIOUR_BLOCK]\n1,1,",
                                      "\"TestIntField\",1,[START_BEHAVIOUR_BLOCK]\n4242,1,");
    Load(text);
    EXPECT_EQ(Live<int>(), nullptr);
    EXPECT_EQ(LiveCount(), 15u);
    EXPECT_EQ(Live<float>()->mValue, 0.25f);
}

TEST_F(SceneBehavioursTest, MembersAreFoundByNameUnknownOnesSkippedAndARepeatedOneWinsLast) {
    const std::string original = "\"Value\",[START_Value]\n-42,[START_MEMBER VAR]\n";
    // The first two names match no field, as \"value\" differs from \"Value\" in case; were either
    // accepted, 99 or 98 could show up. The two valid records are applied in file order, 1 and
    // then 2, so 2 remains.
    const std::string edited = "\"Nope\",[START_Nope]\n99,[START_MEMBER VAR]\n"
                               "\"value\",[START_value]\n98,[START_MEMBER VAR]\n"
                               "\"Value\",[START_Value]\n1,[START_MEMBER VAR]\n"
                               "\"Value\",[START_Value]\n2,[START_MEMBER VAR]\n";
    Load(Replaced(Golden(), original, edited));
    ASSERT_NE(Live<int>(), nullptr);
    EXPECT_EQ(Live<int>()->mValue, 2);
    EXPECT_EQ(Live<float>()->mValue, 0.25f);
    EXPECT_EQ(LiveCount(), 16u);
}

TEST_F(SceneBehavioursTest, MissingValueReadsAsZero) {
    // The number is taken out but its line and the marker after it stay. The short read later must
    // still be -7, which shows that the marker was not used up in place of the value.
    Load(Replaced(Golden(), "\n-42,[START_MEMBER VAR]", "\n\n[START_MEMBER VAR]"));
    ASSERT_NE(Live<int>(), nullptr);
    EXPECT_EQ(Live<int>()->mValue, 0);
    EXPECT_EQ(Live<short>()->mValue, -7);
}

TEST_F(SceneBehavioursTest, BlockWithACountOfZeroLeavesNoLiveBehaviour) {
    Load(Golden());
    ASSERT_EQ(LiveCount(), 16u);
    std::string text = Golden();
    // Everything before the behaviour block is kept, so the three objects load as before while the
    // block itself announces no classes. The 16 behaviours of the first load must not survive into
    // this scene.
    text = text.substr(0, text.find("[START_BEHAVIOUR_SYSTEM_BLOCK]")) +
           "[START_BEHAVIOUR_SYSTEM_BLOCK]\n0,\n[END_BEHAVIOUR_SYSTEM_BLOCK]\n\n[END_Scene]\n";
    Load(text, "Empty.qscene");
    EXPECT_EQ(LiveCount(), 0u);
    EXPECT_EQ(Current().GetAllObjects().size(), 3u);
    for (GameObject& object : Current().GetAllObjects()) EXPECT_TRUE(object.GetAllBehaviours().IsEmpty());
}

TEST_F(SceneBehavioursTest, FileCutAnywhereLoadsWhatItHoldsWithoutHanging) {
    const std::string golden = Golden();
    std::vector<size_t> cuts;
    const size_t behaviours = golden.find("[START_BEHAVIOUR_SYSTEM_BLOCK]");
    ASSERT_NE(behaviours, std::string::npos);
    // Cutting at i + 1 keeps the delimiter as the last byte, so the file ends right after a line,
    // a value, a quote or an opening bracket. The scene ends in a newline, so the last cut is the
    // complete file.
    for (size_t i = behaviours; i < golden.size(); ++i)
        if (golden[i] == '\n' || golden[i] == ',' || golden[i] == '"' || golden[i] == '[') cuts.push_back(i + 1);
    for (const size_t cut : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        Load(golden.substr(0, cut), "Cut.qscene");
        for (const BehaviourSystem::ClassList& list : System().GetClassLists()) {
            for (const BehaviourSystem::Entry& entry : list.second) {
                ASSERT_NE(entry.second, nullptr);
                GameObject* owner = entry.second->GetOwner();
                ASSERT_NE(owner, nullptr);
                // Looking the owner up by id must give the same pointer, which shows that it
                // belongs to the scene just loaded and not to the one from the previous cut.
                EXPECT_EQ(Current().FindGameObject(owner->GetID()), owner);
                // Counts how often the owner lists this behaviour. Zero would mean the class list
                // knows a behaviour its object does not, and two that it was attached twice.
                uint64_t nListed = 0;
                for (Behaviour* listed : owner->GetAllBehaviours()) nListed += listed == entry.second;
                EXPECT_EQ(nListed, 1u);
            }
        }
        EXPECT_LE(LiveCount(), 16u);
        // What a cut file yields cannot be compared with the reference, as values may be missing.
        // Instead the result must be stable: saved, loaded and saved again, it gives the same
        // bytes.
        const std::string saved = Save();
        Load(saved, "Resaved.qscene");
        EXPECT_EQ(Save(), saved);
    }
}
