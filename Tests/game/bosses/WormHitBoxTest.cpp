// The worm's hit box through the engine loop: points from the application-data sheet
// (or the reflected values for missing keys), the floor at 0 with a single "WormDied",
// the bar fraction (0 for a maximum of 0), the 0.1 s flash, contact damage while
// hostile, stuns forwarded, and the points carried into a later box through the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/WormHitBox.h"
#include "graphics/SpriteRenderer.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "game/support/GameTestWorld.h"

using Quorvane::DatabaseSystem;
using Quorvane::DataSheet;
using Quorvane::GameObject;

using Quorvane::SpriteRenderer;
using Quorvane::WormHitBox;
using QuorvaneTest::GameTestWorld;

namespace {

// Fixture that runs a WormHitBox inside a small game world. A test calls WriteSheet first and
// Build second, because the box reads its points from the sheet when the scene starts. After that
// it sends messages to the body and reads the outcome from the sheet, the recorders' logs or the
// sprite's overrides.
class WormHitBoxTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns from this helper only, so the calling test still goes on to
    // Build. Keys left out of the list are not written, which is how a test sets up a missing key.
    void WriteSheet(const std::vector<std::pair<const char*, float>>& values) {
        DataSheet* sheet = mWorld.System<DatabaseSystem>().GetAppDataSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->OpenSheet());
        for (const auto& [name, value] : values) sheet->SetElement<float>(OString(name), value);
        ASSERT_TRUE(sheet->CloseSheet(true));
    }
    // The worm's body with a trigger, a sprite and the box; the controller and the bar
    // as recorders.
    WormHitBox& Build(bool withController = true) {
        mpBar = &mWorld.MakeObject("BossUI");
        mWorld.AttachRecorder(*mpBar);
        if (withController) {
            mpController = &mWorld.MakeObject("WormController");
            mWorld.AttachRecorder(*mpController);
        }
        // Body and contact spot share the origin, so a test makes the hero touch the worm by
        // placing it at (0, 0).
        mpBody = &mWorld.MakeObject("WormBody", nullptr, 0.0f, 0.0f);
        mpBody->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(*mpBody, true);
        mpSprite = &mWorld.AttachSprite(*mpBody);
        WormHitBox& box = mWorld.AttachBehaviour<WormHitBox>(*mpBody);
        // 2000 units away is well clear of the body, so no contact damage is logged until a test
        // moves the hero.
        mpHero = &mWorld.MakeHero(2000.0f, 0.0f);
        mWorld.StartScene();
        // With the scene started and one frame run, the box has read its points and sent the bar
        // its first fraction before the caller gets it.
        mWorld.Frame();
        return box;
    }
    // A sprite with no mbFlash override gives the same false as one whose override is false. The
    // type is checked before the bool is read.
    bool FlashShown() const {
        for (const auto& entry : mpSprite->GetOverrides())
            if (std::string(entry.Get<0>().c_str()) == "mbFlash" && entry.Get<2>().Holds<bool>())
                return entry.Get<2>().Get<bool>();
        return false;
    }
    // Dereferences its argument, so it must not be given mpController after Build(false), which
    // leaves that pointer null.
    std::vector<std::string> Log(GameObject* object) const { return GameTestWorld::MessageLogFor(*object); }

    GameTestWorld mWorld;
    GameObject* mpBar = nullptr;
    GameObject* mpController = nullptr;
    GameObject* mpBody = nullptr;
    GameObject* mpHero = nullptr;
    SpriteRenderer* mpSprite = nullptr;
};

} // namespace

// 300 of 400 gives a bar of 0.75; the hit of 100 leaves 200, which gives 0.5.
TEST_F(WormHitBoxTest, PointsComeFromTheSheetAndHitsWriteThemBack) {
    WriteSheet({{"WormMaxHP", 400.0f}, {"WormCurHP", 300.0f}});
    WormHitBox& box = Build();
    EXPECT_EQ(box.mfMaxHealth, 400.0f);
    EXPECT_EQ(box.mfCurHealth, 300.0f);
    EXPECT_EQ(Log(mpBar), (std::vector<std::string>{"BossGoToHealthPercentage(0.75)"}));
    mWorld.Behaviours().SendMessage(mpBody, "TakeDamage", 100.0f);
    EXPECT_EQ(mWorld.AppDataFloat("WormCurHP"), 200.0f);
    EXPECT_EQ(Log(mpBar).back(), "BossGoToHealthPercentage(0.5)");

    // A box of the next scene reads what this one left.
    GameTestWorld::Place(*mpBody, 0.0f, 0.0f);
    std::unique_ptr<Quorvane::Behaviour> later(box.Duplicate());
    auto& next = static_cast<WormHitBox&>(*later);
    // A value unlike the sheet's, so the 200 seen after Init can only have been read from the
    // sheet.
    next.mfCurHealth = 1.0f;
    next.Init();
    EXPECT_EQ(next.mfCurHealth, 200.0f);
}

TEST_F(WormHitBoxTest, MissingKeysKeepTheReflectedValuesAndAZeroMaximumGivesAZeroBar) {
    WriteSheet({{"WormMaxHP", 0.0f}});
    WormHitBox& box = Build();
    EXPECT_EQ(box.mfMaxHealth, 0.0f);
    EXPECT_EQ(box.mfCurHealth, 0.0f);  // the reflected default stands
    // 0 / 0 would not be a number, so a maximum of 0 has to give a plain 0.
    EXPECT_EQ(Log(mpBar), (std::vector<std::string>{"BossGoToHealthPercentage(0)"}));
    // Points set by hand let the hit land on a box that still has some, with the maximum still 0.
    box.mfCurHealth = 50.0f;
    mWorld.Behaviours().SendMessage(mpBody, "TakeDamage", 10.0f);
    EXPECT_EQ(Log(mpBar).back(), "BossGoToHealthPercentage(0)");
    // No element is added for a missing key.
    EXPECT_FALSE(mWorld.AppDataHas("WormCurHP"));
}

TEST_F(WormHitBoxTest, FloorAtZeroSendsOneDeathAndFlashesOnlyWhileAlive) {
    WriteSheet({{"WormMaxHP", 100.0f}, {"WormCurHP", 30.0f}});
    WormHitBox& box = Build();
    mWorld.Behaviours().SendMessage(mpBody, "TakeDamage", 20.0f);
    EXPECT_TRUE(box.IsFlashing());
    mWorld.Frame();
    EXPECT_TRUE(FlashShown());
    // 0.1 s at 1/64 s a frame: the seventh frame after the hit ends it.
    const int frames = mWorld.FramesUntil([&] { return !box.IsFlashing(); }, 20);
    // 0.1 s is 6.4 frames of 1/64 s, so the flash ends on the seventh; one frame has already run
    // above, which leaves six.
    EXPECT_EQ(frames, 6);
    mWorld.Frame();
    EXPECT_FALSE(FlashShown());

    // 30 - 20 left 10 points, so 500 overshoots and is held at 0. The further hit of 5 finds no
    // points and must not send a second WormDied.
    mWorld.Behaviours().SendMessage(mpBody, "TakeDamage", 500.0f);
    mWorld.Behaviours().SendMessage(mpBody, "TakeDamage", 5.0f);
    EXPECT_EQ(box.mfCurHealth, 0.0f);
    EXPECT_EQ(mWorld.AppDataFloat("WormCurHP"), 0.0f);
    EXPECT_EQ(Log(mpController), (std::vector<std::string>{"WormDied()"}));
    mWorld.Frame();
    EXPECT_FALSE(FlashShown());
}

// 10 - 10 reaches 0 with no controller to tell. The flash flag and the sprite's override part ways
// here, so both are checked.
TEST_F(WormHitBoxTest, WithoutControllerAHitToZeroFlashesButShowsNothing) {
    WriteSheet({{"WormMaxHP", 100.0f}, {"WormCurHP", 10.0f}});
    WormHitBox& box = Build(false);
    mWorld.Behaviours().SendMessage(mpBody, "TakeDamage", 10.0f);
    EXPECT_TRUE(box.IsFlashing());
    mWorld.Frame();
    EXPECT_FALSE(FlashShown());
}

TEST_F(WormHitBoxTest, ContactHurtsOnlyWhileHostileAndStunsGoToTheController) {
    WriteSheet({{"WormMaxHP", 100.0f}, {"WormCurHP", 100.0f}});
    WormHitBox& box = Build();
    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(3);
    // Three frames of overlap give a single hit of 25: damage comes once per contact, not once per
    // frame.
    EXPECT_EQ(mWorld.HeroLog().maLines, (std::vector<std::string>{"TakeDamage(25, 0)"}));
    // Moving the hero off for a few frames ends the contact, so the next placement counts as a new
    // one.
    GameTestWorld::Place(*mpHero, 2000.0f, 0.0f);
    mWorld.Frame(3);

    mWorld.Behaviours().SendMessage(mpBody, "ToggleHostility", false);
    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(3);
    EXPECT_EQ(mWorld.HeroLog().maLines.size(), 1u);
    GameTestWorld::Place(*mpHero, 2000.0f, 0.0f);
    mWorld.Frame(3);

    mWorld.Behaviours().SendMessage(mpBody, "ToggleHostility", true);
    // A set override replaces the 25 dealt before.
    box.mfDamageOverride = 40.0f;
    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(3);
    EXPECT_EQ(mWorld.HeroLog().maLines.back(), "TakeDamage(40, 0)");

    mWorld.Behaviours().SendMessage(mpBody, "TakeStun", 2.5f);
    EXPECT_EQ(Log(mpController), (std::vector<std::string>{"TakeStun(2.5)"}));
}
