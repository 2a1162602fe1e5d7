// A pillar that falls when struck and crushes what lies below.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "FallingPillar".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class FallingPillar : public GameBehaviour<FallingPillar, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "FallingPillar";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
    void OnCollisionEnter(const CollisionEvent&) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default FallingPillar made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FallingPillarClone();
