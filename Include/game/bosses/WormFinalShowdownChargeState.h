// The worm charging across the floor (WormFinalShowdown::ChargeState): it appears at
// the start facing its way, builds up ("PreCharge"), charges to the end with its
// collider widened, and goes back to "Idle". Held by value by the showdown.
#pragma once

#include "game/bosses/WormFinalShowdownInternalState.h"

namespace Quorvane {

struct WormFinalShowdownChargeState : WormFinalShowdownInternalState {
    void Begin() override;
    bool Enter(float dt) override;
    bool Update(float dt) override;
    bool Exit(float dt) override;
    void End() override;
};

} // namespace Quorvane
