// The goblin tests' small scene on the game test world: a "GoblinProxy" (or a parent
// of another name, or none) holding the waypoints "Point_1" and "Point_2" and a
// goblin with its "AlertRadius" circle, health, controller, sprite sheets, sound and
// body; a floor under it on the ground rays' layer; the hero's stand-in; the
// stand-ins of the rally marker and the two packs. Header-only.
#pragma once

#include <string>

#include "behaviours/AiController.h"
#include "game/GameLayers.h"
#include "game/enemies/Flocker.h"
#include "game/enemies/GoblinAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "game/support/EnemyTestScenes.h"

namespace QuorvaneTest {

// The rally marker and the two packs under "Resource/Prefabs/": empty objects
// named like their files, written through the engine's writer (a frame runs).
inline void WriteGoblinPrefabs(GameTestWorld& world) {
    for (const char* name : {"UI_Rally", "GoblinPack", "GoblinPack_Ice"}) {
        Quorvane::GameObject& object = world.MakeObject(name);
        const std::string path = world.WriteResource(std::string("Prefabs/") + name + ".qobj", "");
        WritePrefab(object, path);
        object.Destroy();
    }
    world.Frame();
}

struct GoblinSetup {
    const char* mpParent = "GoblinProxy"; // null: no parent
    bool mbWaypoints = true;              // "Point_1" at x -300, "Point_2" at x 300
    float mfX = 0.0f;
    bool mbHero = true;
    float mfHeroX = 400.0f;
    float mfAlertRadius = 500.0f; // world units
    bool mbLocked = true;         // the tree is built but not ticked
    float mfHealth = 10.0f;
    float mfAttackDamage = 4.0f;
    bool mbFloor = true;
    bool mbIce = false;
};

// One goblin with the pieces it talks to; Make adds it to the world (not started).
struct GoblinRig {
    Quorvane::GameObject* mpParent = nullptr;
    Quorvane::GameObject* mpGoblin = nullptr;
    Quorvane::GameObject* mpAlert = nullptr;
    Quorvane::Circle* mpCircle = nullptr;
    Quorvane::AiController* mpController = nullptr;
    Quorvane::SpriteRenderer* mpSprite = nullptr;
    Quorvane::RigidBody* mpBody = nullptr;
    Quorvane::PrimativeEnemy* mpHealth = nullptr;
    Quorvane::GoblinAI* mpAI = nullptr;

    Quorvane::NeuralTree::Blackboard& Board() const { return *mpController->GetBlackboard(); }
    SharedPtr<Quorvane::NeuralTree::Blackboard> SharedBoard() const { return mpController->GetBlackboard(); }
    float X() const { return mpGoblin->GetTransform().GetGlobalPosition()[0]; }

    static GoblinRig Make(GameTestWorld& world, const GoblinSetup& setup, const char* name = "Goblin") {
        GoblinRig rig;
        if (setup.mpParent) {
            rig.mpParent = &world.MakeObject(setup.mpParent);
            if (setup.mbWaypoints) {
                world.MakeObject("Point_1", rig.mpParent, -300.0f, 0.0f);
                world.MakeObject("Point_2", rig.mpParent, 300.0f, 0.0f);
            }
        }
        rig.mpGoblin = &MakeBlock(world, name, setup.mfX, 0.0f, 60.0f, 60.0f, Quorvane::kEnemyLayer, 0.0f, true);
        rig.mpGoblin->AddTag("Enemy");
        if (rig.mpParent) rig.mpGoblin->GetTransform().SetParent(&rig.mpParent->GetTransform());
        rig.mpAlert = &world.MakeObject("AlertRadius", rig.mpGoblin);
        rig.mpCircle = &world.Attach<Quorvane::Circle>(*rig.mpAlert);
        // A raw diameter of 10 in a child scaled by a fifth of the radius; the goblin's
        // own 60-unit scale is taken out.
        rig.mpAlert->GetTransform().SetGlobalScale(
            Math::Vector4(setup.mfAlertRadius / 5.0f, setup.mfAlertRadius / 5.0f, 1.0f, 0.0f));
        rig.mpCircle->SetRadius(10.0f);
        rig.mpCircle->SetColLayer(Quorvane::kEnemyLayer);
        rig.mpCircle->SetTrigger(true);
        rig.mpController = &world.Attach<Quorvane::AiController>(*rig.mpGoblin);
        rig.mpController->SetLocked(setup.mbLocked);
        rig.mpSprite = &AttachSheets(world, *rig.mpGoblin,
                                     {{"Idle", 4, 1, 0, 3, true},
                                      {"Run", 4, 1, 0, 3, true},
                                      {"Rally", 2, 1, 0, 1, false},
                                      {"Flinch", 2, 1, 0, 1, false},
                                      {"Attack", 6, 5, 0, 29, false}, // 0.84 s at the swing's 0.028 s a cell
                                      {"Lunge_1", 2, 1, 0, 1, false},
                                      {"Lunge_2", 2, 1, 0, 1, false}});
        AttachAudio(world, *rig.mpGoblin);
        rig.mpBody = &AttachBody(world, *rig.mpGoblin, 2.0f, false);
        rig.mpHealth = &world.AttachBehaviour<Quorvane::PrimativeEnemy>(*rig.mpGoblin);
        rig.mpHealth->mfMaximumHealth = setup.mfHealth;
        rig.mpHealth->mfAttackDamage = setup.mfAttackDamage;
        rig.mpAI = &world.AttachBehaviour<Quorvane::GoblinAI>(*rig.mpGoblin);
        rig.mpAI->IsIceVariant = setup.mbIce;
        return rig;
    }
};

// Prefabs and sounds, the layers, the hero and the floor where asked.
inline void PrepareGoblinWorld(GameTestWorld& world, const GoblinSetup& setup = {}) {
    WriteEnemyPrefabs(world);
    WriteGoblinPrefabs(world);
    WriteSounds(world, {"goblin_flinch.wav", "goblin_rally.wav", "goblin_attack.wav", "EnemyHit.wav"});
    // The goblins' layer off their rays, as the game's settings have it, so that a
    // goblin's rays do not start on itself.
    world.System<Quorvane::CollisionSystem>().SetIgnore(Quorvane::kEnemyLayer, Quorvane::kEnemyRayLayer, true);
    if (setup.mbHero) world.MakeHero(setup.mfHeroX, 0.0f);
    if (setup.mbFloor) MakeBlock(world, "Floor", 0.0f, -200.0f, 4000.0f, 100.0f, Quorvane::kEnemyGroundLayer);
}

// The world prepared, then one goblin.
inline GoblinRig MakeGoblinScene(GameTestWorld& world, const GoblinSetup& setup = {}) {
    PrepareGoblinWorld(world, setup);
    return GoblinRig::Make(world, setup);
}

} // namespace QuorvaneTest
