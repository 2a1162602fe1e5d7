// A simple enemy without a behaviour tree: patrols and hurts on contact.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "PrimativeEnemy".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class PrimativeEnemy : public GameBehaviour<PrimativeEnemy, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "PrimativeEnemy";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerStay(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default PrimativeEnemy made with new; the caller owns it.
extern "C" Quorvane::Behaviour* PrimativeEnemyClone();
