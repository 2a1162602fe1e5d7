// A trigger zone that zooms the camera while the hero stands in it.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CameraZoomPoint".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CameraZoomPoint : public GameBehaviour<CameraZoomPoint, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CameraZoomPoint";

    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CameraZoomPoint made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CameraZoomPointClone();
