// The skill prefabs of the player's casts, built from pooled components and
// behaviours the way the prefab reader makes them and written by PrefabWriter:
// "Force_Blast_Relay.qobj", "Force_Flame_Relay.qobj", "Form_Slam_Relay.qobj" and
// the rock "Form_Slam_Child.qobj" (the game's Resource/ files); the pieces here
// also make the Salamander's flame relay (GamePrefabs.h). Every object and
// component gets a fixed id, so the same build gives the same bytes.
// World units: the caster is 100 wide and 200 tall. Header-only.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "game/GameLayers.h"
#include "game/player/FormSlamChild.h"
#include "game/player/SkillRelay.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "support/ComponentText.h"
#include "game/support/HeroEngine.h"
#include "support/PrefabWriter.h"

namespace QuorvaneTest {

// Seconds a relay lives after "StartSkill".
inline constexpr float kForceRelayLifespan = 0.6f;
inline constexpr float kSlamRelayLifespan = 1.0f;

struct SkillPrefab {
    const char* mpFileName;
    // Builds the prefab in the current scene; returns the root.
    Quorvane::GameObject* (*mpBuild)(HeroEngine& engine);
};

namespace SkillPrefabDetail {

// Ids of one prefab: objects from base + 1, components from base + 100.
struct Ids {
    uint64_t mnObject;
    uint64_t mnComponent;
    explicit Ids(uint64_t base) : mnObject(base), mnComponent(base + 100) {}
};

inline Quorvane::GameObject& Make(HeroEngine& engine, Ids& ids, const char* name, float x, float y, float z, float sx,
                                  float sy, Quorvane::GameObject* parent = nullptr) {
    using namespace Quorvane;
    GameObject& object = *engine.Scenes().GetCurrentScene().CreateGameObject(++ids.mnObject);
    object.SetName(OString(name));
    object.SetFlag(eObjFlag_Active | kGameRenderLayer);
    object.GetTransform().SetPosition(x, y, z);
    object.GetTransform().SetScale(sx, sy, 1.0f);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    return object;
}

// Components take their id only from a stored record: the base record (id,
// flags, owner) is read through the component base's own reader.
inline void GiveID(const TempDir& dir, Quorvane::Component& component, uint64_t id, Quorvane::GameObject& owner) {
    const std::string path =
        dir.Write("ComponentId.txt", std::to_string(id) + "," + std::to_string(component.GetFlags()) + "," +
                                         std::to_string(owner.GetID()) + ",\n")
            .string();
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    component.Quorvane::Component::Unserialise(serial);
}

template <typename T>
T* Attach(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object) {
    T* component = Quorvane::ComponentDonor<T>::GetDonor()->CreateComponent();
    component->SetFlags(Quorvane::eObjFlag_Active);
    object.AddComponent(component);
    GiveID(engine.Dir(), *component, ++ids.mnComponent, object);
    return component;
}

template <typename B>
B* AttachBehaviour(HeroEngine& engine, Quorvane::GameObject& object, const char* name) {
    Quorvane::Behaviour* behaviour = engine.Behaviours().RequestBehaviour(object.GetID(), name);
    if (behaviour) object.AddComponent(behaviour, Quorvane::BehaviourTag{});
    return dynamic_cast<B*>(behaviour);
}

// A sprite renderer with one strip of frames (4 x 1 cells of the texture).
inline Quorvane::SpriteRenderer* AttachSprite(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object,
                                              const char* texture, const char* sheet, bool loop) {
    Quorvane::SpriteRenderer* sprite = Attach<Quorvane::SpriteRenderer>(engine, ids, object);
    const std::string text = "[START_Renderer]\n" + std::to_string(sprite->GetID()) + ",1," +
                             std::to_string(object.GetID()) + ",\"SENTRY\",\"Default Shader\",1,\"" + texture +
                             "\",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n"
                             "[START_Sprite Renderer]\n0.048,1,0,\"" +
                             sheet + "\",4,1," + (loop ? "1" : "0") + ",0,0,0,0,1,1,1,1,\n[END_Sprite Renderer]\n";
    ReadComponentText(engine.Dir(), *sprite, text);
    return sprite;
}

inline Quorvane::Convex* AttachTrigger(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object, uint32_t layer) {
    Quorvane::Convex* box = Attach<Quorvane::Convex>(engine, ids, object);
    box->ResetColLayer();
    box->SetColLayer(layer);
    box->SetTrigger(true);
    return box;
}

inline Quorvane::GameObject* BuildRelay(HeroEngine& engine, Ids& ids, const char* name, float lifespan) {
    Quorvane::GameObject& root = Make(engine, ids, name, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    if (auto* relay = AttachBehaviour<Quorvane::SkillRelay>(engine, root, "SkillRelay")) relay->mfLifespan = lifespan;
    return &root;
}

// A relay with one force skill child: a sprite, a trigger area and the behaviour.
inline Quorvane::GameObject* BuildForceRelay(HeroEngine& engine, uint64_t base, const char* rootName,
                                             const char* childName, const char* behaviour, const char* texture,
                                             float x, float width, float height) {
    Ids ids(base);
    Quorvane::GameObject* root = BuildRelay(engine, ids, rootName, kForceRelayLifespan);
    Quorvane::GameObject& skill = Make(engine, ids, childName, x, 0.0f, 0.0f, width, height, root);
    AttachSprite(engine, ids, skill, texture, childName, false);
    AttachTrigger(engine, ids, skill, Quorvane::kForceSkillLayer);
    AttachBehaviour<Quorvane::Behaviour>(engine, skill, behaviour);
    return root;
}

} // namespace SkillPrefabDetail

// A burst around the cast point, 200 across.
inline Quorvane::GameObject* BuildForceBlastRelay(HeroEngine& engine) {
    return SkillPrefabDetail::BuildForceRelay(engine, 1000, "Force_Blast_Relay", "Force_Blast", "ForceBlast",
                                              "Force_Blast.png", 0.0f, 200.0f, 200.0f);
}

// A stream reaching 300 ahead of the cast point.
inline Quorvane::GameObject* BuildForceFlameRelay(HeroEngine& engine) {
    return SkillPrefabDetail::BuildForceRelay(engine, 2000, "Force_Flame_Relay", "Force_Flame", "ForceFlame",
                                              "Force_Flame.png", 150.0f, 300.0f, 100.0f);
}

// The summoning circle; the rock rises 0.266 x its height above it.
inline Quorvane::GameObject* BuildFormSlamRelay(HeroEngine& engine) {
    using namespace SkillPrefabDetail;
    Ids ids(4000);
    Quorvane::GameObject* root = BuildRelay(engine, ids, "Form_Slam_Relay", kSlamRelayLifespan);
    Quorvane::GameObject& slam = Make(engine, ids, "Form_Slam", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, root);
    AttachSprite(engine, ids, slam, "Form_Slam.png", "Form_Slam", false);
    AttachBehaviour<Quorvane::Behaviour>(engine, slam, "FormSlam");
    return root;
}

// The rock: a body, a circle, a sprite and its behaviour; the child "Slam_HitBox"
// with its trigger, hit box, sound source and (inactive) dust emitter.
inline Quorvane::GameObject* BuildFormSlamChild(HeroEngine& engine) {
    using namespace Quorvane;
    using namespace SkillPrefabDetail;
    Ids ids(5000);
    GameObject& rock = Make(engine, ids, "Form_Slam_Child", 0.0f, 0.0f, 0.0f, 40.0f, 40.0f);
    rock.AddTag("Form_Slam_Rock");
    RigidBody* body = Attach<RigidBody>(engine, ids, rock);
    body->SetMass(10.0f);
    body->SetRestitution(0.0f);
    body->SetFixedRotation(true);
    body->SetMaySleep(false);
    Circle* circle = Attach<Circle>(engine, ids, rock);
    circle->SetRadius(0.5f); // 20 across the rock's scale of 40
    circle->ResetColLayer();
    circle->SetColLayer(Quorvane::kFormSkillLayer);
    AttachSprite(engine, ids, rock, "Form_Slam_Rock.png", "Form_Slam_Rock", true);
    AttachBehaviour<FormSlamChild>(engine, rock, "FormSlamChild");

    GameObject& hitBox = Make(engine, ids, "Slam_HitBox", 0.0f, 0.0f, 0.0f, 240.0f, 120.0f, &rock);
    AttachTrigger(engine, ids, hitBox, Quorvane::kHitBoxLayer);
    AudioSource* sound = Attach<AudioSource>(engine, ids, hitBox);
    sound->SetPlayOnStart(false);
    sound->SetFileName(""); // the hit box picks its sounds; a stored name is loaded (and missed) at start
    AttachBehaviour<Behaviour>(engine, hitBox, "CharacterHitBox");
    Attach<ParticleEmitter>(engine, ids, hitBox)->SetActive(false);
    return &rock;
}

// The game's relay prefabs, by file name.
inline std::vector<SkillPrefab> GameSkillPrefabs() {
    return {{"Force_Blast_Relay.qobj", &BuildForceBlastRelay},
            {"Force_Flame_Relay.qobj", &BuildForceFlameRelay},
            {"Form_Slam_Relay.qobj", &BuildFormSlamRelay},
            {"Form_Slam_Child.qobj", &BuildFormSlamChild}};
}

// Builds the prefab, writes it to path and removes the built objects again (at
// the end of a frame's PostUpdate). False when the file could not be stored.
inline bool WriteSkillPrefab(HeroEngine& engine, const SkillPrefab& prefab, const std::string& path) {
    Quorvane::GameObject* root = prefab.mpBuild(engine);
    const bool bWritten = root && WritePrefab(*root, path);
    if (root) root->Destroy();
    engine.Engine().PostUpdate();
    return bWritten;
}

// Puts the game's committed relay prefabs (from sourceDir's Resource/) into the
// engine's resource folder: the hero's and the Salamander's flame relay.
inline void InstallSkillPrefabs(HeroEngine& engine, const std::string& sourceDir) {
    std::vector<std::string> files;
    for (const SkillPrefab& prefab : GameSkillPrefabs()) files.push_back(prefab.mpFileName);
    files.push_back("Boss_Flame_Relay.qobj");
    for (const std::string& file : files) {
        std::ifstream in(sourceDir + "/Resource/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        engine.Dir().Write("Resource/" + file, text.str());
    }
}

} // namespace QuorvaneTest
