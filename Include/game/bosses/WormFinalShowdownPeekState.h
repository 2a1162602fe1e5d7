// The worm sliding out of the ground to where its charge starts
// (WormFinalShowdown::PeekState): turned its way with a narrow collider, placed from
// its first update on and moved from start to end. Held by value by the showdown.
#pragma once

#include "game/bosses/WormFinalShowdownInternalState.h"

namespace Quorvane {

struct WormFinalShowdownPeekState : WormFinalShowdownInternalState {
    void Begin() override;
    bool Enter(float dt) override;
    bool Update(float dt) override;
    bool Exit(float dt) override;
    void End() override;
};

} // namespace Quorvane
