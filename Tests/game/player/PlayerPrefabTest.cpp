// The player prefab: the test level's hero written through the prefab writer,
// then instantiated into the level without a hero. It carries the composition
// the controller needs, its tuning comes back through the file, and the
// instantiated hero lands and idles on the floor.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "game/player/CharacterController.h"
#include "game/player/CharacterHitBox.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/HeroEngine.h"
#include "game/support/HeroLevel.h"
#include "support/PrefabWriter.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// Searches direct children only and returns the first with a matching name, so an object deeper in
// the hierarchy gives null. The caller must check the result before using it.
GameObject* Child(GameObject& parent, const char* name) {
    for (Transform* child : parent.GetTransform().GetAllChild())
        if (child->GetOwner() && child->GetOwner()->GetName() == OString(name)) return child->GetOwner();
    return nullptr;
}

// The dynamic_cast also accepts classes derived from T. The first match in the object's behaviour
// order is returned, or null when there is none.
template <typename T>
T* BehaviourOf(GameObject& object) {
    for (Behaviour* behaviour : object.GetAllBehaviours())
        if (auto* found = dynamic_cast<T*>(behaviour)) return found;
    return nullptr;
}

} // namespace

TEST(PlayerPrefab, InstantiatesWithTheHerosCompositionAndPlays) {
    // Declared outside the inner scope so that the written prefab outlives the engine that wrote
    // it.
    TempDir store;
    const std::string prefab = (store.Path() / "Player.qobj").string();
    {
        // This engine ends with the scope, before the second one is built, so nothing of the first
        // hero is still alive when the prefab is instantiated.
        HeroEngine engine(QUORVANE_SOURCE_DIR);
        HeroLevelOptions options;
        // Set before the level is built so that the controller is written with it; the same 65 is
        // expected back from the instantiated controller.
        options.mfFallAllowance = 65.0f;
        HeroLevel level = BuildHeroLevel(engine, options);
        ASSERT_NE(level.mpHero, nullptr);
        ASSERT_TRUE(WritePrefab(*level.mpHero, prefab));
    }

    HeroEngine engine(QUORVANE_SOURCE_DIR);
    // The file has to be in this engine's resource folder before Instantiate asks for "Player" by
    // its bare name.
    engine.Dir().Write("Resource/Prefabs/Player.qobj", store.Read("Player.qobj"));
    HeroLevelOptions options;
    // With no hero in the level, the controller examined below can only be the prefab's.
    options.mbWithHero = false;
    BuildHeroLevel(engine, options);
    GameObject* hero = engine.Scenes().Instantiate(OString("Player"), Math::Vector4(0.0f, 100.0f, 5.0f, 1.0f));
    ASSERT_NE(hero, nullptr);

    EXPECT_STREQ(hero->GetNamePtr(), "CharacterController");
    EXPECT_TRUE(hero->HasTag("Player"));
    EXPECT_NE(hero->GetComponent<RigidBody>(), nullptr);
    // An assertion, because the next line dereferences the renderer.
    ASSERT_NE(hero->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(hero->GetComponent<SpriteRenderer>()->GetAnimationsSize(), uint64_t(kHeroSheetCount));
    EXPECT_NE(hero->GetComponent<Convex>(), nullptr);
    EXPECT_NE(hero->GetComponent<Circle>(), nullptr);
    EXPECT_NE(hero->GetComponent<AudioSource>(), nullptr);
    CharacterController* controller = BehaviourOf<CharacterController>(*hero);
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->mfFallAllowance, 65.0f) << "a positive ray length";

    std::set<std::string> children;
    for (Transform* child : hero->GetTransform().GetAllChild()) children.insert(child->GetOwner()->GetNamePtr());
    // Comparing whole sets leaves the child order free, yet a missing child or one with another
    // name fails.
    EXPECT_EQ(children, (std::set<std::string>{"CastPivot", "CharacterHitBox", "CharacterHitBox2", "TremorFX", "Glove"}));
    GameObject* hitBox = Child(*hero, "CharacterHitBox");
    ASSERT_NE(hitBox, nullptr);
    EXPECT_NE(hitBox->GetComponent<AudioSource>(), nullptr);
    EXPECT_NE(BehaviourOf<CharacterHitBox>(*hitBox), nullptr);
    ASSERT_NE(Child(*hero, "TremorFX"), nullptr);
    EXPECT_NE(Child(*hero, "TremorFX")->GetComponent<ParticleEmitter>(), nullptr);

    // Init found its parts, and the hero lands and idles.
    EXPECT_EQ(controller->mpHitBox, hitBox);
    // No frame has run yet, so these references must already have been found during Instantiate.
    EXPECT_NE(controller->mpHitBoxAudio, nullptr);
    EXPECT_NE(controller->mpUICamera, nullptr);
    // At one 20 ms step a frame this is 1.2 s, time enough to settle. The hero was placed at y 100
    // and must still be within 2 of it, so it neither sinks through the floor nor stays in a
    // falling state.
    engine.Frames(60);
    EXPECT_TRUE(controller->mbGrounded);
    EXPECT_EQ(controller->mnCurrentState, CharacterController::eState_Idling);
    EXPECT_NEAR(hero->GetTransform().GetGlobalPosition()[1], 100.0f, 2.0f);
}
