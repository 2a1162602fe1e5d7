// Engine system 10: will own the AiController pool and tick each controller's
// behaviour tree once per frame. EngineCore owns it; no settings block values.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class AISystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Quorvane
