// The hero's test level with the camera rig and an arena entrance: "CameraAI"
// with its CamAi, "Main Camera" with its Camera and CamShake, the markers
// "HeroFollow", "FocusArea", "CenterY" and "PanicZone", and a zoom-point trigger
// "Camera Zoom" with the barriers "BossBarrier_left" and "BossBarrier_right".
// The recording dummies of the level stay on "CameraAI" and "Main Camera", and
// one more goes on the hero, so every message the rig and the skills send there
// is seen. Built on the loaded level, then saved and loaded again. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "game/GameLayers.h"
#include "game/player/CamAi.h"
#include "game/player/CamShake.h"
#include "game/player/CameraZoomPoint.h"
#include "graphics/Camera.h"
#include "objects/GameObject.h"
#include "game/support/HeroLevel.h"
#include "Content/SkillPrefabs.h"

namespace QuorvaneTest {

struct CameraRigOptions {
    // Where the zone lies (its centre; 200 wide, 400 tall) and what it asks for.
    float mfZoneX = 1500.0f;
    float mfZoomAmount = 1.6f;
    float mfPinX = 15000.0f;
    float mfPinY = 1200.0f;
    // The barriers' collider layers when the level starts.
    uint32_t mnLeftBarrierLayer = Quorvane::kColLayerNone;
    uint32_t mnRightBarrierLayer = Quorvane::kPassableLayer;
    // Leave out one of the rig's objects by name ("" keeps all).
    const char* mpOmit = "";
};

struct CameraRig {
    HeroLevel mLevel;
    Quorvane::GameObject* mpCameraAI = nullptr;
    Quorvane::GameObject* mpMainCamera = nullptr;
    Quorvane::GameObject* mpHeroFollow = nullptr;
    Quorvane::GameObject* mpFocusArea = nullptr;
    Quorvane::GameObject* mpZone = nullptr;
    Quorvane::GameObject* mpBarrierLeft = nullptr;
    Quorvane::GameObject* mpBarrierRight = nullptr;
    Quorvane::CamAi* mpCamAi = nullptr;
    Quorvane::CamShake* mpShake = nullptr;
    Quorvane::CameraZoomPoint* mpZoomPoint = nullptr;
};

namespace CameraRigDetail {

template <typename B>
B* FindBehaviour(Quorvane::GameObject* object) {
    if (!object) return nullptr;
    for (Quorvane::Behaviour* behaviour : object->GetAllBehaviours())
        if (auto* found = dynamic_cast<B*>(behaviour)) return found;
    return nullptr;
}

inline Quorvane::GameObject* Find(HeroEngine& engine, const char* name) {
    return engine.Scenes().FindGameObject(OString(name));
}

} // namespace CameraRigDetail

inline CameraRig BuildCameraRig(HeroEngine& engine, const CameraRigOptions& options = CameraRigOptions(),
                                const HeroLevelOptions& levelOptions = HeroLevelOptions()) {
    using namespace Quorvane;
    using namespace HeroLevelDetail;
    using CameraRigDetail::Find;
    using CameraRigDetail::FindBehaviour;
    BuildHeroLevel(engine, levelOptions);
    Scene& scene = engine.Scenes().GetCurrentScene();
    const auto wanted = [&](const char* name) { return std::string(options.mpOmit) != name; };

    if (GameObject* hero = Find(engine, "CharacterController")) AddRecorder(engine.Engine(), *hero);
    if (GameObject* camera = Find(engine, "Main Camera")) {
        if (!camera->GetComponent<Camera>()) Attach<Camera>(*camera);
        if (auto* shake = dynamic_cast<CamShake*>(AttachBehaviour(engine.Engine(), *camera, CamShake::kBehaviourName)))
            shake->camShakeActive = true;
        if (!wanted("Main Camera")) camera->SetName(OString("Unused Camera"));
    }
    if (GameObject* cameraAI = Find(engine, "CameraAI")) AttachBehaviour(engine.Engine(), *cameraAI, CamAi::kBehaviourName);
    for (const char* marker : {"HeroFollow", "FocusArea", "CenterY", "PanicZone"})
        if (wanted(marker)) MakeObject(scene, marker, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);

    GameObject& zone = MakeObject(scene, "Camera Zoom", options.mfZoneX, 200.0f, 0.0f, 200.0f, 400.0f);
    AddBox(zone, kGroundLayer, true);
    if (auto* point = dynamic_cast<CameraZoomPoint*>(AttachBehaviour(engine.Engine(), zone, CameraZoomPoint::kBehaviourName))) {
        point->xPos = options.mfPinX;
        point->yPos = options.mfPinY;
        point->zoomAmount = options.mfZoomAmount;
    }
    // Passable until the zone closes them (layer 0 collides with nothing).
    for (const auto& [name, x, layer] : {std::tuple{"BossBarrier_left", options.mfZoneX - 400.0f,
                                                    options.mnLeftBarrierLayer},
                                         std::tuple{"BossBarrier_right", options.mfZoneX + 400.0f,
                                                    options.mnRightBarrierLayer}}) {
        GameObject& barrier = MakeObject(scene, name, x, 200.0f, 0.0f, 50.0f, 400.0f);
        Convex* box = AddBox(barrier, kColLayerNone);
        box->ResetColLayer();
        box->SetColLayer(layer);
        AddStaticBody(barrier);
    }

    // The slam rock flies past the hero and through its own hit box.
    engine.Collision().SetIgnore(kFormSkillLayer, kPlayerLayer, true);
    engine.Collision().SetIgnore(kFormSkillLayer, kHitBoxLayer, true);

    // Written by the scene writer and read back as a scene change reads it.
    const std::string path = (engine.Dir().Path() / "Resource" / "HeroLevel.qscene").string();
    engine.Scenes().SaveScene(path, "HeroLevel");
    engine.Scenes().LoadScene(path);
    engine.Engine().PostUpdate();

    CameraRig rig;
    HeroLevel& level = rig.mLevel;
    level.mpHero = Find(engine, "CharacterController");
    level.mpEnemy = Find(engine, "Enemy");
    level.mpPlatform = Find(engine, "Platform");
    level.mpHitBox = Find(engine, "CharacterHitBox");
    level.mpGlove = Find(engine, "Glove");
    level.mpController = FindBehaviour<CharacterController>(level.mpHero);
    rig.mpCameraAI = Find(engine, "CameraAI");
    rig.mpMainCamera = Find(engine, "Main Camera");
    if (!rig.mpMainCamera) rig.mpMainCamera = Find(engine, "Unused Camera");
    rig.mpHeroFollow = Find(engine, "HeroFollow");
    rig.mpFocusArea = Find(engine, "FocusArea");
    rig.mpZone = Find(engine, "Camera Zoom");
    rig.mpBarrierLeft = Find(engine, "BossBarrier_left");
    rig.mpBarrierRight = Find(engine, "BossBarrier_right");
    rig.mpCamAi = FindBehaviour<CamAi>(rig.mpCameraAI);
    rig.mpShake = FindBehaviour<CamShake>(rig.mpMainCamera);
    rig.mpZoomPoint = FindBehaviour<CameraZoomPoint>(rig.mpZone);
    return rig;
}

} // namespace QuorvaneTest
