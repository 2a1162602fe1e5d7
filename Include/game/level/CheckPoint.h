// A checkpoint: records the hero's spawn position when reached.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CheckPoint".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CheckPoint : public GameBehaviour<CheckPoint> {
public:
    static constexpr const char kBehaviourName[] = "CheckPoint";

    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CheckPoint made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CheckPointClone();
