// The shadow of the burrowing worm sweeping across (WormFinalShowdown::ShadowState):
// shown at the start, moved past the end in fixed steps, put back at the start and
// hidden. Acts on "WormShadow". Held by value by the showdown.
#pragma once

#include "game/bosses/WormFinalShowdownInternalState.h"

namespace Quorvane {

struct WormFinalShowdownShadowState : WormFinalShowdownInternalState {
    void Begin() override;
    bool Enter(float dt) override;
    bool Update(float dt) override;
    bool Exit(float dt) override;
    void End() override;
};

} // namespace Quorvane
