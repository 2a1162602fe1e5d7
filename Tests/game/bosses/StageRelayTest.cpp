// The stage relay through the engine loop: the hero walking into and out of its
// trigger becomes "Stage" messages to the parent (caught by a recorder); strangers
// change nothing; mbOnlyOnce switches the collider off after the first relay, with or
// without a parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/StageRelay.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "game/support/GameTestWorld.h"

using Quorvane::Collider;
using Quorvane::GameObject;
using Quorvane::StageRelay;
using QuorvaneTest::GameTestWorld;

namespace {

// Walks an object twice through a trigger zone and compares the messages its parent recorded with
// the list each case expects. A case chooses who walks, whether the relay fires once and whether
// the zone has a parent; the same test body then serves every row. A separate test covers the
// field defaults, duplication and a relay on an object with no collider.
struct RelayCase {
    const char* label;
    bool walkerIsHero;
    bool onlyOnce;
    bool hasParent;
    std::vector<std::string> expected;
    bool colliderOnAfter;
};

class StageRelayTest : public ::testing::TestWithParam<RelayCase> {};

} // namespace

TEST_P(StageRelayTest, TwoWalksInAndOut) {
    const RelayCase& c = GetParam();
    GameTestWorld world;
    // Made even for the case without a parent, so that its log can be read and shown to be empty.
    GameObject& boss = world.MakeObject("WormBoss", nullptr, 0.0f, 0.0f);
    world.AttachRecorder(boss);
    GameObject& zone = world.MakeObject("Zone", c.hasParent ? &boss : nullptr, 0.0f, 0.0f);
    zone.GetTransform().SetScale(200.0f, 200.0f, 1.0f);
    world.AttachBox(zone, true);
    StageRelay& relay = world.AttachBehaviour<StageRelay>(zone);
    // Both fields are set before the scene starts and before any contact can happen.
    relay.mbOnlyOnce = c.onlyOnce;
    relay.mnStageCall = 3;
    GameObject* walker = nullptr;
    if (c.walkerIsHero) {
        // The zone reaches from -100 to 100, so a walker at 2000 begins well outside it.
        walker = &world.MakeHero(2000.0f, 0.0f);
    } else {
        walker = &world.MakeObject("Goblin", nullptr, 2000.0f, 0.0f);
        walker->AddTag("Enemy");
        walker->GetTransform().SetScale(50.0f, 50.0f, 1.0f);
        world.AttachBox(*walker, false);
    }
    world.StartScene();
    world.Frame(2);
    // The second walk is what tells the modes apart: two entries and two exits give four messages,
    // while a relay that fires once stops after the first entry.
    for (int walk = 0; walk < 2; ++walk) {
        GameTestWorld::Place(*walker, 0.0f, 0.0f);
        // Three frames at each spot give the physics time to notice the contact begin or end.
        world.Frame(3);
        GameTestWorld::Place(*walker, 2000.0f, 0.0f);
        world.Frame(3);
    }
    EXPECT_EQ(GameTestWorld::MessageLogFor(boss), c.expected) << c.label;
    // A stranger must not use up the single relay, so in that case the collider is still on.
    EXPECT_EQ(zone.GetComponent<Collider>()->IsActive(), c.colliderOnAfter) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageRelayTest,
    ::testing::Values(
        RelayCase{"hero, once", true, true, true, {"Stage(true, \"Player\", 3)"}, false},
        RelayCase{"hero, every time",
                  true,
                  false,
                  true,
                  {"Stage(true, \"Player\", 3)", "Stage(false, \"Player\", 3)", "Stage(true, \"Player\", 3)",
                   "Stage(false, \"Player\", 3)"},
                  true},
        RelayCase{"hero, no parent, once", true, true, false, {}, false},
        RelayCase{"stranger, once", false, true, true, {}, true},
        RelayCase{"stranger, every time", false, false, true, {}, true}));

TEST(StageRelayFields, DuplicateCopiesBothFieldsAndAReceiverWithoutHandlerIsFine) {
    GameTestWorld world;
    GameObject& zone = world.MakeObject("Zone");
    StageRelay& relay = world.AttachBehaviour<StageRelay>(zone);
    EXPECT_TRUE(relay.mbOnlyOnce);
    EXPECT_EQ(relay.mnStageCall, 0);
    relay.mbOnlyOnce = false;
    relay.mnStageCall = 7;
    // The caller owns the duplicate, hence the unique_ptr. It carries the field values but has its
    // own ID and no owner.
    std::unique_ptr<Quorvane::Behaviour> copy(relay.Duplicate());
    auto& other = static_cast<StageRelay&>(*copy);
    EXPECT_FALSE(other.mbOnlyOnce);
    EXPECT_EQ(other.mnStageCall, 7);
    EXPECT_EQ(other.GetOwner(), nullptr);
    EXPECT_NE(other.GetID(), relay.GetID());
    // No collider on the object: a relay still does not fall over.
    GameObject& hero = world.MakeHero(0.0f, 0.0f);
    // Firing once normally switches the collider off, and here there is none to switch.
    relay.mbOnlyOnce = true;
    // Called directly, since without a collider no contact could trigger it.
    relay.OnTriggerEnter(&hero);
    EXPECT_EQ(relay.GetEditorName(), "StageRelay");
}
