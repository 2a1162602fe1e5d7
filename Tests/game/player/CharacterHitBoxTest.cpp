// The hero's hit box: enter counts per tagged object, exits, the requests that
// reach every recorded object once (enemies first), pruning of gone ids with the
// lists kept in step, the published counts and the hit sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector2.h"
#include "game/GameStartup.h"
#include "game/GameTags.h"
#include "game/player/CharacterHitBox.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "game/support/HeroTestBehaviours.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using QuorvaneTest::MessageLog;

namespace {

// Runs a CharacterHitBox inside a real engine started on a temporary directory, with plain objects
// standing in for what it touches. Tests call the trigger handlers directly to fill its enemy and
// interactable lists, then issue requests by method call or by message to its owner. Tagged
// objects carry a recorder, so MessageLog shows who received a request, in what order and with
// which arguments. SetUp has to run before anything else, as it clears that shared log, starts the
// engine and initialises the hit box.
class CharacterHitBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Clear();
        mpEngine = std::make_unique<QuorvaneTest::ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string(),
            Quorvane::GetGameStartup());
        // Has to come before the first Make with tags, because Make requests the MessageRecorder
        // behaviour by name.
        QuorvaneTest::RegisterHeroTestBehaviours(Behaviours());
        // Tag 0 means no recorder, so messages a test sends to this owner add no entries of their
        // own to the log.
        GameObject& owner = Make("HitBox", 0);
        mpHitBox = static_cast<CharacterHitBox*>(Behaviours().RequestBehaviour(owner.GetID(), "CharacterHitBox"));
        owner.AddComponent(mpHitBox, BehaviourTag{});
        // Called by hand here, before a test can add further components to the owner; the audio
        // test depends on that order.
        mpHitBox->Init();
    }
    void TearDown() override { mpEngine.reset(); }

    BehaviourSystem& Behaviours() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }
    Scene& Current() { return mpEngine->Scenes().GetCurrentScene(); }
    // An active object with a recorder, carrying the named tags.
    GameObject& Make(const char* name, uint32_t tags) {
        GameObject& object = *Current().CreateGameObject(mnNextID++);
        object.SetName(OString(name));
        object.SetFlag(eObjFlag_Active);
        object.SetTag(tags);
        if (tags) {
            Behaviour* recorder = Behaviours().RequestBehaviour(object.GetID(), QuorvaneTest::MessageRecorder::kName);
            object.AddComponent(recorder, BehaviourTag{});
        }
        return object;
    }
    // Names of the objects that got the message, in log order. Repeats are kept, so an object
    // reached twice appears twice.
    std::vector<std::string> Received(const char* message) {
        std::vector<std::string> objects;
        for (const auto& m : MessageLog::Entries())
            if (m.mStrName == message) objects.push_back(m.mStrObject);
        return objects;
    }

    // Declared before the engine, so it is destroyed after it and the directory outlives its user.
    QuorvaneTest::TempDir mDir;
    std::unique_ptr<QuorvaneTest::ObjectsEngine> mpEngine;
    CharacterHitBox* mpHitBox = nullptr;
    // SetUp does not reset this, so ids keep rising even when one test rebuilds the engine several
    // times.
    uint64_t mnNextID = 500;
};

} // namespace

TEST_F(CharacterHitBoxTest, EntersAndExitsAreCountedPerObjectAndTag) {
    GameObject& enemy = Make("Enemy", eTag_Enemy);
    GameObject& prop = Make("Prop", eTag_Interactable);
    GameObject& both = Make("Both", eTag_Enemy | eTag_Interactable);
    GameObject& player = Make("Player", eTag_Player);
    // Two colliders of the enemy enter; one leaves.
    mpHitBox->OnTriggerEnter(&enemy);
    mpHitBox->OnTriggerEnter(&enemy);
    mpHitBox->OnTriggerEnter(&prop);
    mpHitBox->OnTriggerEnter(&both);
    mpHitBox->OnTriggerEnter(&player);
    mpHitBox->OnTriggerEnter(nullptr);
    // Enemy entered twice and leaves once, so its count drops from 2 to 1 and it stays recorded.
    // The enemy list is then Enemy and Both, the interactable list Prop and Both; the player and
    // the null pointer added nothing.
    mpHitBox->OnTriggerExit(&enemy);
    EXPECT_EQ(mpHitBox->GetEnemyIDs().size(), 2u);
    EXPECT_EQ(mpHitBox->GetEnemyCounts()[0], 1);
    EXPECT_EQ(mpHitBox->GetInteractIDs().size(), 2u);
    EXPECT_EQ(mpHitBox->mnEnemyCount, 0) << "published by Update only";
    mpHitBox->Update(0.02f);
    EXPECT_EQ(mpHitBox->mnEnemyCount, 2);
    EXPECT_EQ(mpHitBox->mnInteractCount, 2);

    mpHitBox->SendDamage(3.0f);
    EXPECT_EQ(Received("TakeDamage"), (std::vector<std::string>{"Enemy", "Both", "Prop", "Both"}))
        << "enemies first; an object with both tags twice";
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeDamage"), std::vector<std::string>{"f 3"});

    // The second exit takes the count from 1 to 0, which removes the enemy. With Prop gone too,
    // Both is the one object left in each list and so gets the force twice.
    mpHitBox->OnTriggerExit(&enemy);
    mpHitBox->OnTriggerExit(&prop);
    mpHitBox->OnTriggerExit(&prop); // no longer recorded: nothing changes
    MessageLog::Clear();
    mpHitBox->SendForce(4.0f, Math::Vector2(-1.0f, 0.0f));
    EXPECT_EQ(Received("TakeForce"), (std::vector<std::string>{"Both", "Both"}));
    EXPECT_EQ(MessageLog::ArgsOf("Both", "TakeForce")[0], "f 4, v2 (-1, 0)");
}

TEST_F(CharacterHitBoxTest, GoneObjectsArePrunedInOnePassAndTheListsStayInStep) {
    struct Case {
        const char* mpWhat;
        std::vector<bool> mGone;       // per recorded enemy, in enter order
        std::vector<std::string> mHit; // who receives the request
    };
    // The second row fixes the order after pruning: a removed slot is filled from the end and
    // looked at again. From E0 E1 E2 E3, dropping E0 gives E3 E1 E2, then dropping E1 gives E3 E2.
    // A plain forward step after a removal could skip a gone neighbour.
    const Case cases[] = {
        {"none gone", {false, false, false}, {"E0", "E1", "E2"}},
        {"two consecutive gone", {true, true, false, false}, {"E3", "E2"}},
        {"the only entry gone", {true}, {}},
        {"the last gone", {false, false, true}, {"E0", "E1"}},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh engine, hit box and log. TearDown goes first because SetUp builds
        // the new engine before its assignment would release the old one.
        TearDown();
        SetUp();
        std::vector<GameObject*> enemies;
        for (size_t i = 0; i < c.mGone.size(); ++i) {
            enemies.push_back(&Make(("E" + std::to_string(i)).c_str(), eTag_Enemy));
            // Entry i gets the count i + 1.
            for (size_t k = 0; k <= i; ++k) mpHitBox->OnTriggerEnter(enemies.back());
        }
        // Destroyed only after all enters, so the hit box still holds their ids and meets the gone
        // objects during the next request.
        for (size_t i = 0; i < c.mGone.size(); ++i)
            if (c.mGone[i]) enemies[i]->Destroy();
        mpHitBox->SendDamage(1.0f);
        EXPECT_EQ(Received("TakeDamage"), c.mHit) << c.mpWhat;
        // Fatal on purpose: the loop below indexes both lists up to this size.
        ASSERT_EQ(mpHitBox->GetEnemyIDs().size(), c.mHit.size()) << c.mpWhat;
        ASSERT_EQ(mpHitBox->GetEnemyCounts().size(), c.mHit.size()) << c.mpWhat;
        for (size_t i = 0; i < c.mHit.size(); ++i) {
            // The digit in the name is the enter index, which also gives the expected count. In
            // the second row slot 0 holds E3 with count 4 and slot 1 holds E2 with count 3; a
            // count left behind by its id would show here.
            const int index = std::stoi(c.mHit[i].substr(1));
            EXPECT_EQ(mpHitBox->GetEnemyIDs()[i], enemies[index]->GetID()) << c.mpWhat;
            EXPECT_EQ(mpHitBox->GetEnemyCounts()[i], index + 1) << c.mpWhat << ": each id keeps its own count";
        }
    }
}

TEST_F(CharacterHitBoxTest, ARequestWithBothListsEmptySendsNothing) {
    mpHitBox->SendDamage(1.0f);
    mpHitBox->SendForce(1.0f, Math::Vector2(1.0f, 0.0f));
    EXPECT_TRUE(MessageLog::Entries().empty());
}

TEST_F(CharacterHitBoxTest, InitEmptiesEveryListSoIdsAndCountsKeepOneLength) {
    GameObject& enemy = Make("Enemy", eTag_Enemy);
    mpHitBox->OnTriggerEnter(&enemy);
    mpHitBox->OnTriggerEnter(&enemy);
    mpHitBox->Update(0.02f);
    // Init has to clear the counts along with the ids. If the old 2 stayed, the next enter would
    // pair the new id with it, and the single exit further down would not remove the enemy.
    mpHitBox->Init();
    EXPECT_EQ(mpHitBox->mnEnemyCount, 0);
    EXPECT_TRUE(mpHitBox->GetEnemyCounts().IsEmpty());
    mpHitBox->OnTriggerEnter(&enemy);
    ASSERT_EQ(mpHitBox->GetEnemyCounts().size(), 1u);
    EXPECT_EQ(mpHitBox->GetEnemyCounts()[0], 1);
    mpHitBox->OnTriggerExit(&enemy);
    EXPECT_TRUE(mpHitBox->GetEnemyIDs().IsEmpty()) << "one exit ends one enter after the reset";
}

TEST_F(CharacterHitBoxTest, MessagesReachTheHandlersOnlyWithTheirOwnTuples) {
    GameObject& enemy = Make("Enemy", eTag_Enemy);
    mpHitBox->OnTriggerEnter(&enemy);
    GameObject* owner = mpHitBox->GetOwner();
    Behaviours().SendMessage(owner, "SendDamage", 2.0f);
    // An int is not converted to the float the handler takes, so this one is dropped, as is the
    // SendForce without a vector below. Each ArgsOf list therefore holds one entry.
    Behaviours().SendMessage(owner, "SendDamage", 2);
    Behaviours().SendMessage(owner, "SendForce", 2.0f, Math::Vector2(0.0f, 1.0f));
    Behaviours().SendMessage(owner, "SendForce", 2.0f);
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeDamage"), std::vector<std::string>{"f 2"});
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeForce"), std::vector<std::string>{"f 2, v2 (0, 1)"});
}

TEST_F(CharacterHitBoxTest, InvokeAudioRestartsTheSoundAtUnitSettings) {
    GameObject* owner = mpHitBox->GetOwner();
    AudioSource* source = ComponentDonor<AudioSource>::GetDonor()->CreateComponent();
    owner->AddComponent(source);
    // The source is already on the owner, but it was added after the Init in SetUp, so the hit box
    // does not know it until Init runs again.
    mpHitBox->InvokeAudio("Hit.wav"); // no source cached yet: nothing
    EXPECT_EQ(source->GetFileName(), std::string(SoundSource::kDefaultFileName));
    mpHitBox->Init();
    // Values away from 1, so the checks below can tell that InvokeAudio wrote all three.
    source->SetVolume(0.2f);
    source->SetPitch(3.0f);
    source->SetFrequency(0.5f);
    Behaviours().SendMessage(owner, "InvokeAudio", "Hit.wav");
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetFrequency(), 1.0f);
}

TEST_F(CharacterHitBoxTest, DuplicateCopiesTheListsUnderANewId) {
    GameObject& enemy = Make("Enemy", eTag_Enemy);
    mpHitBox->OnTriggerEnter(&enemy);
    // The test owns the copy, which is never added to an object; the unique_ptr deletes it at the
    // end.
    std::unique_ptr<Behaviour> copy(mpHitBox->Duplicate());
    auto& hitBox = static_cast<CharacterHitBox&>(*copy);
    EXPECT_NE(hitBox.GetID(), mpHitBox->GetID());
    EXPECT_EQ(hitBox.GetEnemyIDs().size(), 1u);
    EXPECT_EQ(CharacterHitBox::ReflectedFields().size(), 2u);
}
