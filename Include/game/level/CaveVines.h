// Vines in the cave that react when something lands on them.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CaveVines".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class CaveVines : public GameBehaviour<CaveVines, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CaveVines";

    void Init() override {}
    void Update(float) override {}
    void FixedUpdate(float) override {}
    void OnCollisionEnter(const CollisionEvent&) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default CaveVines made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CaveVinesClone();
