// Engine system 10: owns the AiController pool and will tick each controller's
// behaviour tree once per frame. EngineCore owns it; no settings block values.
#pragma once

#include "behaviours/AiController.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class AISystem : public Systems, public ComponentDonor<AiController> {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every controller that has an owner and is marked for removal.
    void PostUpdate() override { FreeMarked(true); }
    void Shutdown() override {}
};

} // namespace Quorvane
