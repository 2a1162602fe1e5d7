// The Salamander's flame prefab in Resource/ (written with the game's other prefabs
// by scripts/write_game_prefabs.sh): the committed "Boss_Flame_Relay.qobj" reads
// back as a relay that removes itself after its lifespan with the trigger flame
// "Boss_Flame".
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/player/ForceFlame.h"
#include "game/player/SkillRelay.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Convex.h"
#include "game/support/CameraRig.h"
#include "game/support/HeroEngine.h"

using namespace Quorvane;
using QuorvaneTest::HeroEngine;

namespace {

// Copies the committed prefab byte for byte into the test engine's own directory, instantiates it
// there by file name, and checks the result from the root down to its one child. Pointers and the
// child count are asserted before use, so a broken prefab ends the test instead of crashing it.
std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(BossFlameRelayPrefab, CommittedFileReadsBackAsARelayWithItsFlame) {
    HeroEngine engine(QUORVANE_SOURCE_DIR);
    const std::string committed = std::string(QUORVANE_SOURCE_DIR) + "/Resource/Boss_Flame_Relay.qobj";
    engine.Dir().Write("Resource/Boss_Flame_Relay.qobj", ReadFile(committed));
    GameObject* root = engine.Scenes().Instantiate(OString("Boss_Flame_Relay.qobj"), Math::Vector4(0, 0, 10, 1));
    ASSERT_NE(root, nullptr);
    // The relay must sit on the root, while the flame's own behaviour is looked up on the child.
    auto* relay = QuorvaneTest::CameraRigDetail::FindBehaviour<SkillRelay>(root);
    ASSERT_NE(relay, nullptr);
    EXPECT_GT(relay->mfLifespan, 0.0f) << "without a lifespan nothing removes the flame";
    const auto& children = root->GetTransform().GetAllChild();
    // Exactly one child, which makes children[0] below unambiguous.
    ASSERT_EQ(children.size(), 1u);
    GameObject* flame = children[0]->GetOwner();
    EXPECT_STREQ(flame->GetNamePtr(), "Boss_Flame");
    ASSERT_NE(flame->GetComponent<Convex>(), nullptr);
    EXPECT_TRUE(flame->GetComponent<Convex>()->IsTrigger());
    EXPECT_NE(flame->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(QuorvaneTest::CameraRigDetail::FindBehaviour<ForceFlame>(flame), nullptr);
}
