// The foreground passer through the engine loop: objects walking into and out of its
// trigger fade its own object (messages to its own behaviours, caught by a recorder)
// once on the first entry and once on the last exit, whatever their tags; an object
// destroyed inside the trigger does not hold the fade back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/ForegroundPasser.h"
#include "game/support/GameTestWorld.h"

using Quorvane::ForegroundPasser;
using Quorvane::GameObject;
using QuorvaneTest::GameTestWorld;

namespace {

class ForegroundPasserTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpTree = &mWorld.MakeObject("Tree");
        mpTree->GetTransform().SetScale(200.0f, 200.0f, 1.0f);
        mWorld.AttachBox(*mpTree, true);
        mpPasser = &mWorld.AttachBehaviour<ForegroundPasser>(*mpTree);
        mWorld.AttachRecorder(*mpTree);
        mpA = &MakeWalker("Goblin", 1000.0f);
        mpB = &MakeWalker("Bat", -1000.0f);
        mWorld.StartScene();
        mWorld.Frame(2);
    }
    GameObject& MakeWalker(const char* name, float x) {
        GameObject& walker = mWorld.MakeObject(name, nullptr, x, 0.0f);
        walker.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
        mWorld.AttachBox(walker, false);
        return walker;
    }
    // Moves the object and runs frames until a fixed step has seen it there.
    void Move(GameObject& object, float x) {
        GameTestWorld::Place(object, x, 0.0f);
        mWorld.Frame(3);
    }
    std::vector<std::string> Messages() const { return GameTestWorld::MessageLogFor(*mpTree); }

    GameTestWorld mWorld;
    GameObject* mpTree = nullptr;
    ForegroundPasser* mpPasser = nullptr;
    GameObject* mpA = nullptr;
    GameObject* mpB = nullptr;
};

} // namespace

TEST_F(ForegroundPasserTest, FirstEntryFadesOutAndLastExitFadesBack) {
    Move(*mpA, 0.0f);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"StartFadeReverse()"}));
    Move(*mpB, 30.0f);
    EXPECT_EQ(mpPasser->maOccupants.size(), 2u);
    Move(*mpA, 1000.0f);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"StartFadeReverse()"}));
    Move(*mpB, -1000.0f);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"StartFadeReverse()", "StartFade()"}));
    EXPECT_EQ(mpPasser->maOccupants.size(), 0u);
    // The next walk-in starts it again.
    Move(*mpB, 0.0f);
    EXPECT_EQ(Messages().back(), "StartFadeReverse()");
}

TEST_F(ForegroundPasserTest, RepeatedEntriesAreListedOnceAndStrangersLeavingChangeNothing) {
    Move(*mpA, 0.0f);
    mpPasser->OnTriggerEnter(mpA);
    EXPECT_EQ(mpPasser->maOccupants.size(), 1u);
    mpPasser->OnTriggerExit(mpB);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"StartFadeReverse()"}));
    Move(*mpA, 1000.0f);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"StartFadeReverse()", "StartFade()"}));
}

TEST_F(ForegroundPasserTest, DestroyedOccupantDoesNotHoldTheFadeBack) {
    Move(*mpA, 0.0f);
    Move(*mpB, 0.0f);
    mpB->Destroy();
    mWorld.Frame(3);
    Move(*mpA, 1000.0f);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"StartFadeReverse()", "StartFade()"}));
    EXPECT_EQ(mpPasser->maOccupants.size(), 0u);
}

TEST_F(ForegroundPasserTest, DuplicateKeepsTheOccupants) {
    Move(*mpA, 0.0f);
    std::unique_ptr<Quorvane::Behaviour> copy(mpPasser->Duplicate());
    auto& other = static_cast<ForegroundPasser&>(*copy);
    ASSERT_EQ(other.maOccupants.size(), 1u);
    EXPECT_EQ(other.maOccupants[0], mpA->GetID());
    EXPECT_EQ(other.GetOwner(), nullptr);
}
