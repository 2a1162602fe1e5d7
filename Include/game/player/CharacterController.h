// The hero: reads the player's buttons and axes, moves the body through its
// state machine, takes hits and pushes, and starts gamepad rumble.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CharacterController".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CharacterController : public GameBehaviour<CharacterController, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CharacterController";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
    void FixedUpdate(float) override {}
    void OnCollisionEnter(const CollisionEvent&) override {}
    void OnCollisionStay(const CollisionEvent&) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CharacterController made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CharacterControllerClone();
