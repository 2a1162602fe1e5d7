// The registration table and the game's behaviour classes: 58 registrations of 54
// classes in the fixed order, the four second registrations, lookups by name, and
// the shape every game class shares (names, type, copies, factories, handles).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameStartup.h"
#include "game/level/AiDirector.h"
#include "game/enemies/BatAI.h"
#include "game/bosses/BossAI.h"
#include "game/bosses/BossIntro.h"
#include "game/interface/BossUI.h"
#include "game/player/CamAi.h"
#include "game/player/CamShake.h"
#include "game/player/CameraZoomPoint.h"
#include "game/level/CaveVines.h"
#include "game/level/ChangeLevel.h"
#include "game/player/CharacterController.h"
#include "game/player/CharacterHitBox.h"
#include "game/enemies/ChargerAi.h"
#include "game/level/CheckPoint.h"
#include "game/interface/EndingMessage.h"
#include "game/level/EndlessSpin.h"
#include "game/level/EnvironmentalResponse.h"
#include "game/interface/Fader.h"
#include "game/level/FallingPillar.h"
#include "game/enemies/Flocker.h"
#include "game/player/ForceBlast.h"
#include "game/player/ForceFlame.h"
#include "game/level/ForegroundPasser.h"
#include "game/player/FormSlam.h"
#include "game/player/FormSlamChild.h"
#include "game/player/GauntletFollow.h"
#include "game/enemies/GoblinAI.h"
#include "game/level/IceEncasing.h"
#include "game/level/IcePillar.h"
#include "game/level/IciclePackManager.h"
#include "game/level/IcicleZone.h"
#include "game/level/Icicles.h"
#include "game/interface/IntroductionScene.h"
#include "game/interface/MainMenu.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/PlayerUIController.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/level/RandomRockFall.h"
#include "game/level/RuneAnim.h"
#include "game/level/RuneSwitch.h"
#include "game/level/RuneWall.h"
#include "game/level/Running.h"
#include "game/player/SkillRelay.h"
#include "game/interface/SpeechBubbleTrigger.h"
#include "game/interface/SplashManager.h"
#include "game/bosses/StageRelay.h"
#include "game/interface/TutorialManager.h"
#include "game/level/VinesPlatform.h"
#include "game/bosses/WormCave.h"
#include "game/bosses/WormFinalShowdown.h"
#include "game/bosses/WormHitBox.h"
#include "game/bosses/WormHorizontalCharge.h"
#include "game/bosses/WormShadow.h"
#include "game/bosses/WormSpitProjectile.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using Quorvane::Behaviour;
using Quorvane::BehaviourSystem;
using QuorvaneTest::ObjectsEngine;
using QuorvaneTest::TempDir;

namespace {

// The registration table, index by index.
const std::vector<std::string> kTable = {
    "MainMenu", "PauseMenu", "SplashManager", "AiDirector", "BossAI", "BossUI", "CamAi", "CamShake",
    "ChangeLevel", "CharacterController", "CharacterHitBox", "CameraZoomPoint", "EnvironmentalResponse", "Fader",
    "FallingPillar", "ForceBlast", "ForceFlame", "FormSlam", "FormSlamChild", "ForegroundPasser", "GoblinAI",
    "PlayerUIController", "PrimativeEnemy", "RuneAnim", "RuneSwitch", "RuneWall", "SkillRelay", "VinesPlatform",
    "IntroductionScene", "CheckPoint", "EnvironmentalResponse", "Flocker", "IceEncasing", "IcePillar", "Icicles",
    "IcicleZone", "SkillRelay", "StageRelay", "WormCave", "WormHitBox", "WormHorizontalCharge", "WormShadow",
    "BatAI", "BossIntro", "CaveVines", "ChargerAi", "EndingMessage", "EndlessSpin", "Flocker", "GauntletFollow",
    "IceEncasing", "IciclePackManager", "RandomRockFall", "Running", "SpeechBubbleTrigger", "TutorialManager",
    "WormFinalShowdown", "WormSpitProjectile",
};

// One row per game class, not per registration. The factory hands back a new object that the
// caller owns, so the tests below put each result straight into a unique_ptr.
struct GameClass {
    const char* mName;
    Behaviour* (*mpClone)();
    // Used only for the total in the last test; no test compares it with a single class's
    // behaviour. Swapping the flags of two classes would go unnoticed, while changing one of them
    // breaks the count of 39.
    bool mbHandlesMessages;
};

// Rows stand in byte order of the name, capitals before small letters, so "CamShake" comes before
// "CameraZoomPoint". There are 54: the 58 registrations less the four repeats. A new behaviour
// class needs a row here, its entry in kTable and new totals in the tests, and the positions of
// the repeated classes move if it is inserted before them.
const GameClass kClasses[] = {
    {"AiDirector", &AiDirectorClone, true},
    {"BatAI", &BatAIClone, true},
    {"BossAI", &BossAIClone, true},
    {"BossIntro", &BossIntroClone, false},
    {"BossUI", &BossUIClone, true},
    {"CamAi", &CamAiClone, true},
    {"CamShake", &CamShakeClone, true},
    {"CameraZoomPoint", &CameraZoomPointClone, true},
    {"CaveVines", &CaveVinesClone, true},
    {"ChangeLevel", &ChangeLevelClone, false},
    {"CharacterController", &CharacterControllerClone, true},
    {"CharacterHitBox", &CharacterHitBoxClone, true},
    {"ChargerAi", &ChargerAiClone, true},
    {"CheckPoint", &CheckPointClone, false},
    {"EndingMessage", &EndingMessageClone, false},
    {"EndlessSpin", &EndlessSpinClone, false},
    {"EnvironmentalResponse", &EnvironmentalResponseClone, false},
    {"Fader", &FaderClone, true},
    {"FallingPillar", &FallingPillarClone, true},
    {"Flocker", &FlockerClone, false},
    {"ForceBlast", &ForceBlastClone, true},
    {"ForceFlame", &ForceFlameClone, true},
    {"ForegroundPasser", &ForegroundPasserClone, false},
    {"FormSlam", &FormSlamClone, true},
    {"FormSlamChild", &FormSlamChildClone, true},
    {"GauntletFollow", &GauntletFollowClone, true},
    {"GoblinAI", &GoblinAIClone, true},
    {"IceEncasing", &IceEncasingClone, true},
    {"IcePillar", &IcePillarClone, true},
    {"IciclePackManager", &IciclePackManagerClone, true},
    {"IcicleZone", &IcicleZoneClone, true},
    {"Icicles", &IciclesClone, true},
    {"IntroductionScene", &IntroductionSceneClone, false},
    {"MainMenu", &MainMenuClone, false},
    {"PauseMenu", &PauseMenuClone, false},
    {"PlayerUIController", &PlayerUIControllerClone, true},
    {"PrimativeEnemy", &PrimativeEnemyClone, true},
    {"RandomRockFall", &RandomRockFallClone, true},
    {"RuneAnim", &RuneAnimClone, true},
    {"RuneSwitch", &RuneSwitchClone, true},
    {"RuneWall", &RuneWallClone, true},
    {"Running", &RunningClone, false},
    {"SkillRelay", &SkillRelayClone, true},
    {"SpeechBubbleTrigger", &SpeechBubbleTriggerClone, false},
    {"SplashManager", &SplashManagerClone, false},
    {"StageRelay", &StageRelayClone, false},
    {"TutorialManager", &TutorialManagerClone, true},
    {"VinesPlatform", &VinesPlatformClone, true},
    {"WormCave", &WormCaveClone, true},
    {"WormFinalShowdown", &WormFinalShowdownClone, true},
    {"WormHitBox", &WormHitBoxClone, true},
    {"WormHorizontalCharge", &WormHorizontalChargeClone, true},
    {"WormShadow", &WormShadowClone, true},
    {"WormSpitProjectile", &WormSpitProjectileClone, true},
};

// Builds a fresh engine for each test, so the objects one test requests never show up in the class
// lists of another. The tests register nothing themselves: the table they look at is the one that
// stands once the engine has been built with the game's startup.
class BehaviourRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the engine is built, because the engine is given this directory. The
        // file is empty and no test reads it.
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string(),
            Quorvane::GetGameStartup());
    }
    // Usable only after SetUp, and the reference lasts no longer than mpEngine. The pointer is not
    // checked, so an engine without this system would crash the test instead of failing it.
    BehaviourSystem& System() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }

    // Declared before the engine on purpose: members are destroyed in reverse order, so the engine
    // is gone before its directory object is.
    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace

TEST_F(BehaviourRegistrationTest, InitRegistersFiftyEightPrototypesAndClassListsInTableOrder) {
    // Guards the expected table itself, so that an entry lost from kTable is reported as such and
    // not as a fault in the registrations.
    ASSERT_EQ(kTable.size(), 58u);
    std::vector<std::string> prototypes;
    for (const Quorvane::BehaviourWrap& wrap : System().GetPrototypes()) {
        prototypes.push_back(wrap.mStrName);
        // Fatal, since the next check calls through the pointer.
        ASSERT_NE(wrap.mpPrototype, nullptr);
        EXPECT_STREQ(wrap.mpPrototype->GetBehaviourName(), wrap.mStrName.c_str());
    }
    // Comparing whole vectors checks count, order and repeats at once; a set would hide the
    // classes registered twice.
    EXPECT_EQ(prototypes, kTable);
    std::vector<std::string> lists;
    // Class lists run parallel to the prototypes, one for each registration, repeats included.
    // They start empty because a prototype is not itself entered as a live behaviour.
    for (const BehaviourSystem::ClassList& list : System().GetClassLists()) {
        lists.push_back(list.first);
        EXPECT_TRUE(list.second.IsEmpty());
    }
    EXPECT_EQ(lists, kTable);
}

TEST_F(BehaviourRegistrationTest, FourClassesStandTwiceAndOnlyTheFirstRegistrationIsUsed) {
    struct Twice {
        const char* mName;
        size_t mnFirst;
        size_t mnSecond;
    };
    // Zero-based positions in kTable: "SkillRelay", for example, stands at 26 and again at 36. A
    // registration inserted earlier in the table shifts these numbers.
    const Twice twice[] = {{"EnvironmentalResponse", 12, 30}, {"SkillRelay", 26, 36}, {"Flocker", 31, 48},
                           {"IceEncasing", 32, 50}};
    // Addresses are gathered so that registrations can be picked by position. They hold only while
    // the prototype container stays unchanged, so nothing may be registered during this test.
    std::vector<const Quorvane::BehaviourWrap*> prototypes;
    for (const Quorvane::BehaviourWrap& wrap : System().GetPrototypes()) prototypes.push_back(&wrap);
    // Taken by reference, so the sizes read in the loop include the request just made. A copy
    // would still show empty lists.
    auto& lists = System().GetClassLists();
    for (const Twice& entry : twice) {
        SCOPED_TRACE(entry.mName);
        EXPECT_EQ(prototypes[entry.mnFirst]->mStrName, entry.mName);
        EXPECT_EQ(prototypes[entry.mnSecond]->mStrName, entry.mName);
        EXPECT_NE(prototypes[entry.mnFirst]->mpPrototype, prototypes[entry.mnSecond]->mpPrototype);
        // The id is only a key here; no object with that id is created. The returned behaviour
        // must not be deleted by the test, because the class list keeps the same pointer, as
        // checked below.
        Behaviour* live = System().RequestBehaviour(4242, entry.mName);
        ASSERT_NE(live, nullptr);
        // typeid needs a dereferenced object to give the class it really has; applied to the
        // pointers it would give Behaviour* for both and prove nothing.
        const Behaviour& prototype = *prototypes[entry.mnFirst]->mpPrototype;
        EXPECT_EQ(typeid(*live), typeid(prototype));
        // Exactly one entry, since each name is requested once on a fresh engine. Fatal, because
        // the next lines read element 0.
        ASSERT_EQ(lists[entry.mnFirst].second.size(), 1u);
        EXPECT_EQ(lists[entry.mnFirst].second[0].first, 4242u);
        EXPECT_EQ(lists[entry.mnFirst].second[0].second, live);
        EXPECT_TRUE(lists[entry.mnSecond].second.IsEmpty());
        // Compares addresses, not contents: lookup by name must land on the first list itself,
        // which leaves the second one unreachable by name.
        EXPECT_EQ(System().FindClassList(entry.mName), &lists[entry.mnFirst]);
    }
}

TEST_F(BehaviourRegistrationTest, RequestForANameNotRegisteredReturnsNullAndChangesNothing) {
    // "batai" differs from a registered name only in case and "BatAI " only by a trailing space,
    // so the lookup has to match names exactly.
    for (const char* name : {"NoSuchBehaviour", "batai", "BatAI ", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(System().RequestBehaviour(1, name), nullptr);
    }
    // A failed request must not leave an entry behind, not even one with a null pointer.
    for (const BehaviourSystem::ClassList& list : System().GetClassLists()) EXPECT_TRUE(list.second.IsEmpty());
    EXPECT_EQ(System().GetPrototypes().size(), 58u);
}

TEST_F(BehaviourRegistrationTest, RequestClonesThePrototypeWithANewIdItsFlagsAndNoOwner) {
    Behaviour* prototype = nullptr;
    // The loop keeps the last match. That is fine for "Fader", which is registered once, but for a
    // class registered twice it would pick the prototype that requests do not use.
    for (Quorvane::BehaviourWrap& wrap : System().GetPrototypes())
        if (wrap.mStrName == "Fader") prototype = wrap.mpPrototype;
    ASSERT_NE(prototype, nullptr);
    Behaviour* first = System().RequestBehaviour(7, "Fader");
    Behaviour* second = System().RequestBehaviour(8, "Fader");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetID(), prototype->GetID());
    EXPECT_NE(first->GetID(), second->GetID());
    EXPECT_EQ(first->GetFlags(), prototype->GetFlags());
    EXPECT_EQ(first->GetOwner(), nullptr);
    // Entries follow the order of the requests, so id 7 comes before id 8.
    const auto& entries = System().FindClassList("Fader")->second;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, 7u);
    EXPECT_EQ(entries[1].first, 8u);
}

TEST(GameBehaviourClasses, EveryClassHasItsNameTypeAndAnActiveDefault) {
    ASSERT_EQ(std::size(kClasses), 54u);
    for (const GameClass& entry : kClasses) {
        SCOPED_TRACE(entry.mName);
        // Made directly by the class's factory, without an engine, so these are the values the
        // class itself starts with.
        std::unique_ptr<Behaviour> behaviour(entry.mpClone());
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->GetComponentType(), 0xFFFFFFFEu);
        EXPECT_EQ(behaviour->GetRealComponentType(), 0xFFFFFFFFu);
        EXPECT_STREQ(behaviour->GetBehaviourName(), entry.mName);
        EXPECT_EQ(behaviour->GetEditorName(), entry.mName);
        EXPECT_EQ(behaviour->GetFlags(), 0x1u);
        EXPECT_EQ(behaviour->GetOwner(), nullptr);
    }
}

TEST(GameBehaviourClasses, DuplicateMakesACopyOfTheSameClassWithANewIdAndTheFlags) {
    // Declared outside the loop so that it outlives each source that points to it.
    Quorvane::GameObject owner(99);
    for (const GameClass& entry : kClasses) {
        SCOPED_TRACE(entry.mName);
        std::unique_ptr<Behaviour> source(entry.mpClone());
        // Clearing first makes the flags exactly the value set next. The high bit in that value
        // matters: a fresh object has flags 0x1, so a copy that merely kept its defaults would
        // fail the check below.
        source->RemoveFlags(~0u);
        source->SetFlags(0x20000001u);
        // Gives the source an owner so that the null owner of the copy shows that Duplicate leaves
        // it out.
        source->SetOwner(&owner);
        std::unique_ptr<Behaviour> copy(source->Duplicate());
        ASSERT_NE(copy, nullptr);
        const Behaviour& copied = *copy;
        const Behaviour& original = *source;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_NE(copy->GetID(), source->GetID());
        EXPECT_EQ(copy->GetFlags(), 0x20000001u);
        EXPECT_EQ(copy->GetOwner(), nullptr);
    }
}

TEST(GameBehaviourClasses, EveryClassHasAFieldTableOfItsOwn) {
    // Each class's own tests check which fields it lists; here only that the table
    // exists, that both forms of the call reach it, and that it has no stray names.
    for (const GameClass& entry : kClasses) {
        SCOPED_TRACE(entry.mName);
        std::unique_ptr<Behaviour> behaviour(entry.mpClone());
        const Quorvane::TypeErasure::TypeEraseMetaData first = behaviour->GetMetaData();
        // The cast selects the const overload; without it both calls would take the non-const one.
        const Quorvane::TypeErasure::TypeEraseMetaData second = static_cast<const Behaviour&>(*behaviour).GetMetaData();
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        // Two calls on one object are expected to give different pointers, so the pointer cannot
        // serve to tell whether two results belong to the same object.
        EXPECT_NE(first.GetPointer(), second.GetPointer());
        EXPECT_FALSE(first["no such field"]);
    }
}

TEST(GameBehaviourClasses, UnhandledMessagesAndHooksDoNothing) {
    Quorvane::GameObject other(5);
    int nHandling = 0;
    for (const GameClass& entry : kClasses) {
        SCOPED_TRACE(entry.mName);
        nHandling += entry.mbHandlesMessages ? 1 : 0;
        std::unique_ptr<Behaviour> behaviour(entry.mpClone());
        // Sent to each class whatever its flag says, so classes with handlers get these messages
        // too and must cope with having no owner.
        behaviour->ReceiveMessage("SetPlayerDeath", Quorvane::BehaviourMessage::Make(true));
        behaviour->ReceiveMessage("TakeForce", Quorvane::BehaviourMessage::Make(2.0f, Math::Vector2(1.0f, 0.0f)));
        // The hooks run on an object with no owner and with no engine started by this test, so
        // each must return without needing either.
        behaviour->Awake();
        behaviour->Init();
        behaviour->Update(0.016f);
        behaviour->FixedUpdate(0.02f);
        behaviour->OnTriggerEnter(&other);
        behaviour->OnTriggerStay(&other);
        behaviour->OnTriggerExit(&other);
        // Flags and owner are all that is compared afterwards; a hook that changed some other
        // field would not be noticed here.
        EXPECT_EQ(behaviour->GetFlags(), 0x1u);
        EXPECT_EQ(behaviour->GetOwner(), nullptr);
    }
    // Classes with handler maps, as the game's classes list them.
    EXPECT_EQ(nHandling, 39);
}
