// Engine system 11: will own the behaviour prototypes and every live behaviour, and
// run them each step and frame. EngineCore owns it; no settings block values.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class BehaviourSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Quorvane
