// Plants and props that move when the hero passes through them.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "EnvironmentalResponse".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class EnvironmentalResponse : public GameBehaviour<EnvironmentalResponse> {
public:
    static constexpr const char kBehaviourName[] = "EnvironmentalResponse";

    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default EnvironmentalResponse made with new; the caller owns it.
extern "C" Quorvane::Behaviour* EnvironmentalResponseClone();
