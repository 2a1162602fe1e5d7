// The hero's test level, made of pooled components and behaviours the way the
// scene reader makes them, then saved through the scene writer and loaded back:
// a floor, a one-way platform on the passable layer, a recording "Enemy" dummy, "UI Camera"
// with its "Fader", "PlayerUI", "Main Camera", "CameraAI", and the hero with the
// composition its controller needs (RigidBody, SpriteRenderer with a sheet list,
// Convex, Circle, AudioSource; children "CastPivot", "CharacterHitBox" with an
// AudioSource, "CharacterHitBox2", "TremorFX" with a particle emitter, "Glove").
// The same level serves the controller's tests, its screenshot and its benchmark.
// World units: the floor's top is y = 0; the hero is 100 wide and 200 tall.
// Header-only.
#pragma once

#include <cstdint>
#include <string>

#include "behaviours/BehaviourSystem.h"
#include "game/GameLayers.h"
#include "game/player/CharacterController.h"
#include "graphics/Camera.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/GUIDGenerator.h"
#include "support/ComponentText.h"
#include "game/support/HeroEngine.h"
#include "support/TempDir.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"

namespace QuorvaneTest {

// The hero's sheet list: the numbers its states address, and the named animations.
// Each entry: atlas section, name, columns, rows, loop, start, end (a 4-frame strip).
inline constexpr const char* kHeroSheetNames[] = {
    "Idle",        "Running",    "Jumping",        "Attack1",        "Attack2",       "Attack3",   "Attack4",
    "Attack4Form", "Falling",    "Landing",        "Rolling",        "ForceCast",     "FormCast",  "Uppercut",
    "DownSmashLand", "DownSmash", "DownSmashing",  "Flinching",      "DownSmashHold", "Casting2"};
inline constexpr uint32_t kHeroSheetCount = sizeof(kHeroSheetNames) / sizeof(kHeroSheetNames[0]);
inline constexpr uint32_t kHeroFramesPerSheet = 4;

struct HeroLevelOptions {
    // Ground-ray length of the hero (positive: 0 would make every ray unlimited).
    float mfFallAllowance = 70.0f;
    // The hero's centre; standing on the floor at y = 100.
    float mfHeroX = 0.0f;
    float mfHeroY = 100.0f;
    // The hero's texture (below the resource folder); its sheets are 4 x 1 strips.
    const char* mpHeroTexture = "Hero.png";
    // Leave the hero without its controller (the benchmark's baseline).
    bool mbWithController = true;
    // The hero with its RigidBody and controller alone: no sprite, colliders, sound
    // sources or children, and no "UI Camera".
    bool mbBareHero = false;
    // False leaves the hero out (a prefab of it may be instantiated instead).
    bool mbWithHero = true;
    // "Main Camera" carries a camera of the default view, centred on the hero,
    // drawing the game layer into surface 0.
    bool mbCamera = false;
};

// What the builder made, found again by name after the reload.
struct HeroLevel {
    Quorvane::GameObject* mpHero = nullptr;
    Quorvane::CharacterController* mpController = nullptr;
    Quorvane::GameObject* mpEnemy = nullptr;
    Quorvane::GameObject* mpPlatform = nullptr;
    Quorvane::GameObject* mpHitBox = nullptr;
    Quorvane::GameObject* mpGlove = nullptr;
};

namespace HeroLevelDetail {

template <typename T>
T* Attach(Quorvane::GameObject& object) {
    T* component = Quorvane::ComponentDonor<T>::GetDonor()->CreateComponent();
    component->SetFlags(Quorvane::eObjFlag_Active);
    object.AddComponent(component);
    return component;
}

inline Quorvane::Behaviour* AttachBehaviour(Quorvane::EngineCore& engine, Quorvane::GameObject& object,
                                            const char* name) {
    Quorvane::Behaviour* behaviour =
        engine.GetSystem<Quorvane::BehaviourSystem>()->RequestBehaviour(object.GetID(), name);
    if (behaviour) object.AddComponent(behaviour, Quorvane::BehaviourTag{});
    return behaviour;
}

inline Quorvane::GameObject& MakeObject(Quorvane::Scene& scene, const char* name, float x, float y, float z,
                                        float sx, float sy, Quorvane::GameObject* parent = nullptr) {
    Quorvane::GameObject& object = *scene.CreateGameObject(Quorvane::GUIDGenerator::GetUniqueID());
    object.SetName(OString(name));
    object.SetFlag(Quorvane::eObjFlag_Active | Quorvane::kGameRenderLayer);
    object.GetTransform().SetPosition(x, y, z);
    object.GetTransform().SetScale(sx, sy, 1.0f);
    // Parenting keeps the world placement just set.
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    return object;
}

inline Quorvane::Convex* AddBox(Quorvane::GameObject& object, uint32_t layer, bool trigger = false) {
    Quorvane::Convex* box = Attach<Quorvane::Convex>(object);
    box->SetColLayer(layer);
    box->SetTrigger(trigger);
    return box;
}

inline Quorvane::RigidBody* AddStaticBody(Quorvane::GameObject& object) {
    Quorvane::RigidBody* body = Attach<Quorvane::RigidBody>(object);
    body->SetMass(0.0f);
    return body;
}

inline Quorvane::GameObject& AddRecorder(Quorvane::EngineCore& engine, Quorvane::GameObject& object) {
    AttachBehaviour(engine, object, MessageRecorder::kName);
    return object;
}

inline std::string HeroSpriteText(const char* texture) {
    std::string sheets;
    for (uint32_t i = 0; i < kHeroSheetCount; ++i)
        sheets += "0,\"" + std::string(kHeroSheetNames[i]) + "\"," + std::to_string(kHeroFramesPerSheet) + ",1,1,0,0,";
    return "[START_Renderer]\n1,1,18446744073709551615,\"SENTRY\",\"Default Shader\",1,\"" + std::string(texture) +
           "\",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n[START_Sprite Renderer]\n0.1," +
           std::to_string(kHeroSheetCount) + "," + sheets + "0,1,1,1,1,1,\n[END_Sprite Renderer]\n";
}

} // namespace HeroLevelDetail

inline void AddHeroChildren(Quorvane::EngineCore& engine, Quorvane::Scene& scene, Quorvane::GameObject& hero,
                            float x, float y);

// The hero with its components, controller and children.
inline void AddHero(Quorvane::EngineCore& engine, const TempDir& dir, Quorvane::Scene& scene,
                    const HeroLevelOptions& options) {
    using namespace Quorvane;
    using namespace HeroLevelDetail;
    const float x = options.mfHeroX;
    const float y = options.mfHeroY;
    GameObject& hero = MakeObject(scene, "CharacterController", x, y, 5.0f, 100.0f, 200.0f);
    hero.AddTag("Player");
    RigidBody* body = Attach<RigidBody>(hero);
    body->SetMass(100.0f);
    body->SetRestitution(0.0f);
    body->SetFixedRotation(true);
    body->SetMaySleep(false);
    if (!options.mbBareHero) {
        ReadComponentText(dir, *Attach<SpriteRenderer>(hero), HeroSpriteText(options.mpHeroTexture));
        AddBox(hero, kPlayerLayer);
        // The feet: a circle of radius 25 whose bottom is the box's.
        Circle* feet = Attach<Circle>(hero);
        feet->SetColLayer(kPlayerLayer);
        feet->SetRadius(0.25f);
        feet->SetOffSet(Math::Vector4(0.0f, -0.375f, 0.0f, 0.0f));
        Attach<AudioSource>(hero)->SetPlayOnStart(false);
    }
    if (options.mbWithController) {
        auto* controller =
            static_cast<CharacterController*>(AttachBehaviour(engine, hero, CharacterController::kBehaviourName));
        controller->mfFallAllowance = options.mfFallAllowance;
    }

    if (!options.mbBareHero) AddHeroChildren(engine, scene, hero, x, y);
}

// Builds the level in the current scene of any engine with the scene, collision
// and behaviour systems, saves it as "<resourceFolder>/HeroLevel.qscene" and loads
// it back; the returned pointers are the loaded objects. dir: a temporary folder
// for the component text the sprite is read from.
inline HeroLevel BuildHeroLevel(Quorvane::EngineCore& engine, const TempDir& dir, const std::string& resourceFolder,
                                const HeroLevelOptions& options = HeroLevelOptions()) {
    using namespace Quorvane;
    using namespace HeroLevelDetail;
    SceneSystem& scenes = *engine.GetSystem<SceneSystem>();
    CollisionSystem& collision = *engine.GetSystem<CollisionSystem>();
    Scene& scene = scenes.GetCurrentScene();

    GameObject& floor = MakeObject(scene, "Floor", 0.0f, -50.0f, 0.0f, 6000.0f, 100.0f);
    AddBox(floor, kGroundLayer);
    AddStaticBody(floor);

    // Top at y = 310: well above a standing hero (origin 100), below a jump's peak.
    GameObject& platform = MakeObject(scene, "Platform", 0.0f, 300.0f, 0.0f, 400.0f, 20.0f);
    AddBox(platform, kPassableLayer);
    AddStaticBody(platform);

    GameObject& enemy = MakeObject(scene, "Enemy", options.mfHeroX + 110.0f, 50.0f, 0.0f, 60.0f, 100.0f);
    enemy.AddTag("Enemy");
    AddBox(enemy, kEnemyLayer);
    AddStaticBody(enemy);
    AddRecorder(engine, enemy);

    if (!options.mbBareHero) {
        GameObject& uiCamera = MakeObject(scene, "UI Camera", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
        AddRecorder(engine, uiCamera);
        AddRecorder(engine, MakeObject(scene, "Fader", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &uiCamera));
    }
    AddRecorder(engine, MakeObject(scene, "PlayerUI", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
    GameObject& mainCamera = MakeObject(scene, "Main Camera", options.mfHeroX, options.mfHeroY, 0.0f, 1.0f, 1.0f);
    AddRecorder(engine, mainCamera);
    if (options.mbCamera) {
        Camera* camera = ComponentDonor<Camera>::GetDonor()->CreateComponent();
        camera->SetSurfaceID(kGameSurface);
        camera->InitiallyActive(true);
        mainCamera.AddComponent(camera);
    }
    AddRecorder(engine, MakeObject(scene, "CameraAI", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f));

    if (options.mbWithHero) AddHero(engine, dir, scene, options);

    // The hit boxes see enemies and props, never the hero's own body or the ground
    // rays; the rays never see the hero's own colliders either (the hero's layer
    // ignores the rays' layer).
    collision.SetIgnore(kPlayerLayer, kHitBoxLayer, true);
    collision.SetIgnore(kGroundRayLayer, kHitBoxLayer, true);
    collision.SetIgnore(kPlayerLayer, kGroundRayLayer, true);

    // Written by the scene writer and read back as a scene change reads it.
    const std::string path = resourceFolder + "/HeroLevel.qscene";
    scenes.SaveScene(path, "HeroLevel");
    scenes.LoadScene(path);
    engine.PostUpdate();

    HeroLevel level;
    level.mpHero = scenes.FindGameObject(OString("CharacterController"));
    level.mpEnemy = scenes.FindGameObject(OString("Enemy"));
    level.mpPlatform = scenes.FindGameObject(OString("Platform"));
    level.mpHitBox = scenes.FindGameObject(OString("CharacterHitBox"));
    level.mpGlove = scenes.FindGameObject(OString("Glove"));
    if (level.mpHero)
        for (Behaviour* behaviour : level.mpHero->GetAllBehaviours())
            if (auto* controller = dynamic_cast<CharacterController*>(behaviour)) level.mpController = controller;
    return level;
}

inline HeroLevel BuildHeroLevel(HeroEngine& engine, const HeroLevelOptions& options = HeroLevelOptions()) {
    return BuildHeroLevel(engine.Engine(), engine.Dir(), (engine.Dir().Path() / "Resource").string(), options);
}

// The hero's children: the cast pivot, the two hit boxes, the tremor and the glove.
inline void AddHeroChildren(Quorvane::EngineCore& engine, Quorvane::Scene& scene, Quorvane::GameObject& hero,
                            float x, float y) {
    using namespace Quorvane;
    using namespace HeroLevelDetail;
    MakeObject(scene, "CastPivot", x + 60.0f, y, 5.0f, 1.0f, 1.0f, &hero);
    GameObject& hitBox = MakeObject(scene, "CharacterHitBox", x + 75.0f, y, 5.0f, 50.0f, 100.0f, &hero);
    AddBox(hitBox, kHitBoxLayer, true);
    Attach<AudioSource>(hitBox)->SetPlayOnStart(false);
    AttachBehaviour(engine, hitBox, "CharacterHitBox");
    GameObject& hitBox2 = MakeObject(scene, "CharacterHitBox2", x, y + 100.0f, 5.0f, 100.0f, 50.0f, &hero);
    AddBox(hitBox2, kHitBoxLayer, true);
    AttachBehaviour(engine, hitBox2, "CharacterHitBox");
    GameObject& tremor = MakeObject(scene, "TremorFX", x, y - 100.0f, 5.0f, 1.0f, 1.0f, &hero);
    Attach<ParticleEmitter>(tremor);
    AddRecorder(engine, tremor);
    GameObject& glove = MakeObject(scene, "Glove", x + 46.0f, y, 12.0f, 46.0f, 390.0f, &hero);
    AttachBehaviour(engine, glove, "GauntletFollow");
    AddRecorder(engine, glove);
}

} // namespace QuorvaneTest
