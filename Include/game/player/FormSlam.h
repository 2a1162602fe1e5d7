// The form-slam skill: the hero slams the ground and spawns its shock fragments.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "FormSlam".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class FormSlam : public GameBehaviour<FormSlam, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "FormSlam";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default FormSlam made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FormSlamClone();
