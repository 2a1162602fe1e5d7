// What the enemies' rays meet and how the props are reached, on the committed
// scenes as the game loads them: the charger facing the hero sees the hero, not
// its hit box; the Salamander's wall ray crosses the arena without meeting the
// introduction's or the camera's zones; the props carry the tags the hero's hits
// and force blast look for, and a hit box or a blast over them records them; the
// foreground bush stands whole until the hero passes behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/Blackboard.h"
#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "game/GameLayers.h"
#include "game/player/CharacterHitBox.h"
#include "game/player/ForceBlast.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;

std::unique_ptr<SceneLoadWorld> LoadScene(const char* scene,
                                          const std::vector<std::pair<std::string, float>>& appData = {}) {
    auto world = std::make_unique<SceneLoadWorld>(QUORVANE_SOURCE_DIR, appData);
    world->Load(scene);
    return world;
}

bool HitWall(GameObject& enemy) {
    AiController* controller = enemy.GetComponent<AiController>();
    return controller && controller->GetBlackboard()->GetBool(OString("HitWall"));
}

// ---- the enemies' rays --------------------------------------------------------------

TEST(SceneRays, TheTownChargerSeesTheHeroFacingItNotItsHitBox) {
    // The hero spawns west of the charger (at 600 on the square), facing east,
    // just above the square (put down touching a floor near its end, the first
    // contact would throw it sideways): its attack hit box stands between the two.
    auto world = LoadScene("Town", {{"SpawnPositionX", 300.0f}, {"SpawnPositionY", -1186.0f}});
    GameObject* charger = world->Find("Charger");
    GameObject* hero = world->Find("CharacterController");
    ASSERT_NE(charger, nullptr);
    ASSERT_NE(hero, nullptr);
    int nWallFrames = 0;
    for (int i = 0; i < 20; ++i) {
        world->Frames(1);
        nWallFrames += HitWall(*charger) ? 1 : 0;
    }
    EXPECT_EQ(nWallFrames, 0) << "the alert ray met something other than the hero";
    const float fApart = (charger->GetTransform().GetGlobalPosition() - hero->GetTransform().GetGlobalPosition())
                             .Magnitude();
    EXPECT_LT(fApart, 400.0f) << "the hero must stand within the ray's reach";
}

TEST(SceneRays, TheSalamandersWallRayCrossesTheArenaZonesAndMeetsOnlyItsBarriers) {
    // The hero in the arena (x 11600 to 14700 on the hall floor at 1000): the
    // camera zone makes the two barriers solid, and the introduction has started.
    auto world = LoadScene("BossBattle", {{"SpawnPositionX", 13150.0f}, {"SpawnPositionY", 1100.0f}});
    GameObject* boss = world->Find("Salamander");
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(world->Find("BossIntro"), nullptr);
    const float y = boss->GetTransform().GetGlobalPosition()[1];
    world->Frames(30);
    const CollisionSystem& collision = *world->Engine().GetSystem<CollisionSystem>();
    // From each place of the floor, both ways, as the boss casts it: 550 units
    // along its facing on the enemies' ray layer. It meets a barrier near either
    // end and nothing in between: no zone turns it round.
    struct Reach {
        float mfFrom;
        float mfTo;
        float mfSign;
        const char* mpMeets; // "" nothing
    };
    const Reach reaches[] = {
        {11700.0f, 12100.0f, -1.0f, "BossBarrier_left"}, {11700.0f, 14000.0f, 1.0f, ""},
        {12300.0f, 14600.0f, -1.0f, ""},                 {14200.0f, 14600.0f, 1.0f, "BossBarrier_right"},
    };
    for (const Reach& r : reaches) {
        for (float x = r.mfFrom; x <= r.mfTo; x += 50.0f) {
            CollisionEvent hit;
            const bool bHit = collision.RaycastFirstHit(Math::Vector4(r.mfSign, 0.0f, 0.0f, 0.0f),
                                                        Math::Vector4(x, y, 0.0f, 1.0f), &hit, 550.0f,
                                                        kEnemyRayLayer, false);
            const std::string met = bHit && hit.mpOtherObject ? hit.mpOtherObject->GetName().c_str() : "";
            EXPECT_EQ(met, r.mpMeets) << "from x " << x << " facing " << r.mfSign;
        }
    }
}

// ---- the props' tags ----------------------------------------------------------------

// The hero's attack hit box and the force blast as their own layer and class put
// them: a trigger of that layer carrying the behaviour, over the prop.
enum class eProbe { Hit, Blast };

struct PropCase {
    const char* mpScene;
    const char* mpProp;
    eProbe meProbe;
    const char* mpTag;
};

const PropCase kProps[] = {
    {"Town", "FallingPillar", eProbe::Hit, "Interactable"},
    {"Town", "FallingPillar", eProbe::Blast, "BlastInteractable"},
    {"Town", "VinesPlatform", eProbe::Hit, "Interactable"},
    {"Town", "VinesPlatform", eProbe::Blast, "BlastInteractable"},
    {"Cave", "IcePillar", eProbe::Hit, "Interactable"},
    {"CastleFinal", "IcePillar", eProbe::Hit, "Interactable"},
};

class SceneProps : public ::testing::TestWithParam<PropCase> {};

TEST_P(SceneProps, ThePropCarriesTheTagAndTheProbeRecordsIt) {
    const PropCase& c = GetParam();
    auto world = LoadScene(c.mpScene);
    GameObject* prop = world->Find(c.mpProp);
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->HasTag(c.mpTag)) << c.mpProp << " in " << c.mpScene;

    GameObject& probe = world->World().MakeObject(c.meProbe == eProbe::Hit ? "HitProbe" : "BlastProbe");
    probe.GetTransform().SetScale(200.0f, 200.0f, 1.0f);
    Convex& trigger = world->World().Attach<Convex>(probe);
    trigger.SetColLayer(c.meProbe == eProbe::Hit ? kHitBoxLayer : kForceSkillLayer);
    trigger.SetTrigger(true);
    trigger.Init();
    CharacterHitBox* hitBox = nullptr;
    ForceBlast* blast = nullptr;
    if (c.meProbe == eProbe::Hit)
        hitBox = &world->World().AttachBehaviour<CharacterHitBox>(probe);
    else
        blast = &world->World().AttachBehaviour<ForceBlast>(probe);
    const Math::Vector4 at = prop->GetTransform().GetGlobalPosition();
    GameTestWorld::Place(probe, at[0], at[1]);
    world->Frames(3);

    const AutoArray<uint64_t>& recorded = hitBox ? hitBox->GetInteractIDs() : blast->GetInteractIDs();
    bool bFound = false;
    for (uint64_t id : recorded) bFound = bFound || id == prop->GetID();
    EXPECT_TRUE(bFound) << c.mpProp << " in " << c.mpScene << " is not recorded by the "
                        << (hitBox ? "hit box" : "force blast");
}

std::string PropName(const ::testing::TestParamInfo<PropCase>& info) {
    return std::string(info.param.mpScene) + "_" + info.param.mpProp +
           (info.param.meProbe == eProbe::Hit ? "_Hit" : "_Blast");
}

INSTANTIATE_TEST_SUITE_P(Game, SceneProps, ::testing::ValuesIn(kProps), PropName);

// ---- the foreground bush ------------------------------------------------------------

float BushAlpha(SceneLoadWorld& world) {
    GameObject* bush = world.Find("ForegroundBush");
    SpriteRenderer* sprite = bush ? bush->GetComponent<SpriteRenderer>() : nullptr;
    return sprite ? sprite->GetTintPerc() : -1.0f;
}

TEST(SceneBush, TheForestBushStandsWholeUntilTheHeroPassesBehindIt) {
    struct Case {
        const char* mpWhere;
        float mfSpawnX;
        float mfSpawnY;
        float mfAlpha;
    };
    // The bush stands at x 12700 to 13100 on the glade (top 360), the exit beyond it;
    // the hero comes down into it from just above the glade.
    const Case cases[] = {
        {"at the start of the path", -1500.0f, 410.0f, 1.0f},
        {"behind the bush", 12900.0f, 490.0f, 0.35f},
    };
    for (const Case& c : cases) {
        auto world = LoadScene("ForestFinal", {{"SpawnPositionX", c.mfSpawnX}, {"SpawnPositionY", c.mfSpawnY}});
        ASSERT_NE(world->Find("ForegroundBush"), nullptr);
        EXPECT_FLOAT_EQ(BushAlpha(*world), 1.0f) << c.mpWhere << ": as loaded";
        world->Frames(60);
        EXPECT_NEAR(BushAlpha(*world), c.mfAlpha, 1e-4f) << c.mpWhere;
    }
}

} // namespace
} // namespace QuorvaneTest
