// The camera's follow logic: keeps the hero in view and eases between targets.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CamAi".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CamAi : public GameBehaviour<CamAi, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CamAi";

    void Awake() override {}
    void Init() override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CamAi made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CamAiClone();
