// What the enemies do to their sprites' shaders, which needs the GL context: the hit
// flash overrides ("mbFlash", and on each hit once "mfWidth" and "mfHeight" of the
// unit-0 texture) on the enemy's own sprite and on the Salamander's three sprite
// children, switched off at the end of the flash; and the dying bat's and charger's
// return to "Default Shader". Runs on the game's own engine in a small window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameStartup.h"
#include "game/enemies/BatAI.h"
#include "game/enemies/ChargerAi.h"
#include "game/enemies/PrimativeEnemy.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/Texture.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "support/DrawingEngine.h"

using namespace Quorvane;
using QuorvaneTest::DrawingEngine;

namespace {

// Each test gets its own engine, since gtest builds a new fixture per test. The helpers put
// objects, components and behaviours into the current scene, and Override reads back what a sprite
// holds. The tests run no engine frames: they call Init, Awake and Update by hand, so the time
// that passes is exactly the sum of the steps given.
class EnemyShadersGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR,
                                                   std::string(QUORVANE_SOURCE_DIR) + "/Tests/graphics/data", 320, 180,
                                                   std::string(), Quorvane::GetGameStartup());
        // A skip in SetUp keeps gtest from running the test body, so the tests use the engine
        // without asking again whether it draws.
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
    }
    BehaviourSystem& Behaviours() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }
    GameObject& Object(const char* name, GameObject* parent = nullptr) {
        GameObject& object = *mpEngine->Scenes().GetCurrentScene().CreateGameObject(mnNextID++);
        object.SetName(OString(name));
        object.SetFlag(eObjFlag_Active);
        if (parent) object.GetTransform().SetParent(&parent->GetTransform());
        return object;
    }
    // The component is made active before it is added to the object. The reference returned lets
    // the caller go on setting it up.
    template <typename T>
    T& Attach(GameObject& object) {
        T* component = ComponentDonor<T>::GetDonor()->CreateComponent();
        component->SetFlags(eObjFlag_Active);
        object.AddComponent(component);
        return *component;
    }
    // A sprite on the 8 x 2 strip (or without a texture).
    SpriteRenderer& Sprite(GameObject& object, bool textured = true) {
        SpriteRenderer& sprite = Attach<SpriteRenderer>(object);
        if (textured) sprite.SetTexture(mpEngine->Graphics().LoadTexture("Resource/Textures/Strip.png"), 0);
        return sprite;
    }
    template <typename X>
    X& Behaviour(GameObject& object) {
        // The static_cast is unchecked. It holds only because the behaviour is requested under X's
        // own kBehaviourName, so that name must belong to exactly this class.
        auto* behaviour = static_cast<X*>(Behaviours().RequestBehaviour(object.GetID(), X::kBehaviourName));
        object.AddComponent(behaviour, BehaviourTag{});
        return *behaviour;
    }
    // Null means either that no entry has this name or that the first one found holds a type other
    // than T. The tests ask again after each Update instead of keeping the pointer.
    template <typename T>
    static const T* Override(const SpriteRenderer& sprite, const char* name) {
        for (const Renderer::Override& entry : sprite.GetOverrides())
            if (entry.Get<0>() == OString(name)) return entry.Get<2>().template GetIf<T>();
        return nullptr;
    }

    std::unique_ptr<DrawingEngine> mpEngine;
    uint64_t mnNextID = 5000;
};

} // namespace

TEST_F(EnemyShadersGLTest, HitFlashOnTheEnemysSpriteEndsAfterItsDuration) {
    GameObject& goblin = Object("Goblin");
    SpriteRenderer& sprite = Sprite(goblin);
    ASSERT_NE(sprite.GetTexture(0), nullptr);
    PrimativeEnemy& health = Behaviour<PrimativeEnemy>(goblin);
    // Set before Init. The steps below add up to it: 0.1, then 0.4 (still flashing), then 0.5.
    health.mfFlashDuration = 0.5f;
    health.Init();
    ASSERT_NE(Override<bool>(sprite, "mbFlash"), nullptr);
    EXPECT_FALSE(*Override<bool>(sprite, "mbFlash"));
    // Init has sent "mbFlash" as false, but the texture's size must still be absent: it comes with
    // the first hit.
    EXPECT_EQ(Override<float>(sprite, "mfWidth"), nullptr);

    Behaviours().SendMessage(&goblin, "TakeDamage", 1.0f);
    // The message alone is not expected to change the overrides; they are read after the Update
    // that follows it.
    health.Update(0.1f);
    EXPECT_TRUE(*Override<bool>(sprite, "mbFlash"));
    ASSERT_NE(Override<float>(sprite, "mfWidth"), nullptr);
    EXPECT_EQ(*Override<float>(sprite, "mfWidth"), 8.0f);
    EXPECT_EQ(*Override<float>(sprite, "mfHeight"), 2.0f);
    health.Update(0.3f);
    EXPECT_TRUE(*Override<bool>(sprite, "mbFlash"));
    health.Update(0.1f); // 0.5 s: the flash ends, and this frame sends it
    EXPECT_FALSE(*Override<bool>(sprite, "mbFlash"));
    EXPECT_FALSE(health.IsFlashing());
}

TEST_F(EnemyShadersGLTest, TheSalamandersThreeSpriteChildrenFlashTogether) {
    GameObject& boss = Object("Salamander");
    SpriteRenderer* children[3];
    const char* names[3] = {"S_Walk", "S_Slash", "S_Fire"};
    // Only index 1, "S_Slash", gets no texture, so the flash meets a child whose size can't be
    // read between two that have one.
    for (int i = 0; i < 3; ++i) children[i] = &Sprite(Object(names[i], &boss), i != 1);
    PrimativeEnemy& health = Behaviour<PrimativeEnemy>(boss);
    health.Init();
    Behaviours().SendMessage(&boss, "TakeDamage", 1.0f);
    health.Update(0.1f);
    for (int i : {0, 2}) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(*Override<bool>(*children[i], "mbFlash"));
        EXPECT_EQ(*Override<float>(*children[i], "mfWidth"), 8.0f);
    }
    // The child without a texture is passed over.
    EXPECT_EQ(Override<float>(*children[1], "mfWidth"), nullptr);
}

TEST_F(EnemyShadersGLTest, DyingBatsAndChargersGoBackToTheDefaultShader) {
    Shader* plain = mpEngine->Engine().GetSubSystem<ShaderSystem>()->GetShader("Default Shader");
    ASSERT_NE(plain, nullptr);
    // The sprite must start on some shader other than the default, or the final check would pass
    // without any change. Which one doesn't matter: the loop keeps the last it finds.
    Shader* other = nullptr;
    for (Shader& shader : mpEngine->Engine().GetSubSystem<ShaderSystem>()->GetShaders())
        if (&shader != plain) other = &shader;
    ASSERT_NE(other, nullptr);
    for (const bool bBat : {true, false}) {
        SCOPED_TRACE(bBat ? "bat" : "charger");
        GameObject& enemy = Object(bBat ? "Bat" : "Charger");
        AiController& controller = Attach<AiController>(enemy);
        SpriteRenderer& sprite = Sprite(enemy);
        sprite.SetShader(other);
        if (bBat)
            Behaviour<BatAI>(enemy).Awake();
        else
            Behaviour<ChargerAi>(enemy).Awake();
        auto& board = *controller.GetBlackboard();
        // No frame runs here to publish the enemy's facts, so the test writes the two keys itself
        // before the controller's single Update.
        board.SetObject(OString("Self"), enemy.GetID());
        board.SetBool(OString("IsDead"), true);
        controller.Update(0.01f);
        EXPECT_EQ(sprite.GetShader(), plain);
    }
}
