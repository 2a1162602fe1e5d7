// Engine system 10: owns every AiController in its pool and, once a frame, ticks
// the behaviour tree of each controller that has an owner. EngineCore owns it; it
// has no settings block values.
#pragma once

#include "behaviours/AiController.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class AISystem : public Systems, public ComponentDonor<AiController> {
public:
    bool Init() override { return true; }
    // Every owned controller, in pool order, ticks its tree (AiController::Update);
    // neither its own flags nor its owner's are looked at. dt in seconds.
    void Update(float dt) override;
    // Releases the tree of, destroys and frees every controller that has an owner
    // and is marked for removal; one without owner stays.
    void PostUpdate() override;
    void Shutdown() override {}
};

} // namespace Quorvane
