// The worm's spit through the engine loop: dormant until "Activate", one hit on the
// hero with its impact effect and removal 2 s later, nothing from other contacts,
// and removal 10 s after Init whatever happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "game/bosses/WormSpitProjectile.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/Circle.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"

using Quorvane::Circle;
using Quorvane::GameObject;
using Quorvane::RigidBody;
using Quorvane::SpriteRenderer;
using Quorvane::WormSpitProjectile;
using QuorvaneTest::GameTestWorld;

namespace {

class WormSpitProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpSpit = &mWorld.MakeObject("WormSpit", nullptr, 0.0f, 0.0f);
        mnSpitID = mpSpit->GetID();
        mpSpit->GetTransform().SetScale(20.0f, 20.0f, 1.0f);
        mpBody = &mWorld.Attach<RigidBody>(*mpSpit);
        mpBody->Set_ToggleGravity(false);
        mpCircle = &mWorld.Attach<Circle>(*mpSpit);
        mpCircle->SetColLayer(Quorvane::kGroundLayer);
        mpCircle->SetTrigger(true);
        mpCircle->SetRadius(20.0f);
        mpSprite = &mWorld.AttachSprite(*mpSpit);
        mpSpitLogic = &mWorld.AttachBehaviour<WormSpitProjectile>(*mpSpit);
        mpVfx = &mWorld.MakeObject("SpitImpactVfx", mpSpit);
        mpVfx->SetActive(false);
        mpWall = &mWorld.MakeObject("Wall", nullptr, 2000.0f, 0.0f);
        mpWall->GetTransform().SetScale(50.0f, 50.0f, 1.0f);
        mWorld.AttachBox(*mpWall, false);
        mpHero = &mWorld.MakeHero(-2000.0f, 0.0f);
        mWorld.StartScene();
        mWorld.Frame();
    }
    bool Exists() { return mWorld.CurrentScene().FindGameObject(mnSpitID) != nullptr; }
    bool PartsOn() const { return mpBody->IsActive() && mpCircle->IsActive() && mpSprite->IsActive(); }
    bool PartsOff() const { return !mpBody->IsActive() && !mpCircle->IsActive() && !mpSprite->IsActive(); }

    GameTestWorld mWorld;
    GameObject* mpSpit = nullptr;
    uint64_t mnSpitID = 0;
    RigidBody* mpBody = nullptr;
    Circle* mpCircle = nullptr;
    SpriteRenderer* mpSprite = nullptr;
    WormSpitProjectile* mpSpitLogic = nullptr;
    GameObject* mpVfx = nullptr;
    GameObject* mpWall = nullptr;
    GameObject* mpHero = nullptr;
};

} // namespace

TEST_F(WormSpitProjectileTest, NeverActivatedStaysDormantAndGoesAfterTenSeconds) {
    EXPECT_TRUE(PartsOff());
    // 10 s is 500 steps of 20 ms; a little after that it is gone.
    mWorld.Frame(630);
    EXPECT_TRUE(Exists());
    mWorld.Frame(20);
    EXPECT_FALSE(Exists());
}

TEST_F(WormSpitProjectileTest, HitOnTheHeroHurtsOnceShowsTheImpactAndEndsTwoSecondsLater) {
    mWorld.Behaviours().SendMessage(mpSpit, "Activate");
    EXPECT_TRUE(PartsOn());
    // Walls and strangers neither stop nor remove it.
    GameTestWorld::Place(*mpWall, 0.0f, 0.0f);
    mWorld.Frame(3);
    EXPECT_FALSE(mpSpitLogic->HasImpacted());
    EXPECT_TRUE(PartsOn());

    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(3);
    EXPECT_TRUE(mpSpitLogic->HasImpacted());
    EXPECT_TRUE(PartsOff());
    EXPECT_TRUE(mpVfx->IsActive());
    EXPECT_EQ(mWorld.HeroLog().maLines, (std::vector<std::string>{"TakeDamage(15, 0)"}));
    // Inert: staying in contact hurts no more.
    mWorld.Frame(60);
    EXPECT_EQ(mWorld.HeroLog().maLines.size(), 1u);
    EXPECT_TRUE(Exists());
    mWorld.Frame(80);
    EXPECT_FALSE(Exists());
}

TEST_F(WormSpitProjectileTest, LateHitStillEndsAtTheTenSecondMark) {
    mWorld.Behaviours().SendMessage(mpSpit, "Activate");
    mWorld.Frame(576);  // 9 s
    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(3);
    ASSERT_TRUE(mpSpitLogic->HasImpacted());
    EXPECT_GT(mpSpitLogic->GetImpactTimer(), mpSpitLogic->GetLifetime());
    mWorld.Frame(70);  // about 10.15 s: before the impact time has run out
    EXPECT_FALSE(Exists());
}
