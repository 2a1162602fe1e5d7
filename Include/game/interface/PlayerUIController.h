// The heads-up display: the hero's health, skills and pick-ups.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "PlayerUIController".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class PlayerUIController : public GameBehaviour<PlayerUIController, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "PlayerUIController";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default PlayerUIController made with new; the caller owns it.
extern "C" Quorvane::Behaviour* PlayerUIControllerClone();
