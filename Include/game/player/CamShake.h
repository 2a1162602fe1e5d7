// Shakes the camera on request (strength, duration and falloff).
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CamShake".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CamShake : public GameBehaviour<CamShake, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CamShake";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CamShake made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CamShakeClone();
