// The worm's death (WormFinalShowdown::DeathState): its animation freezes on the
// current frame, it fades out in a radial bloom over the death duration, then its
// sprite and polygon collider go off and its children burst (particles and the
// breaking sound). Held by value by the showdown.
#pragma once

#include "game/bosses/WormFinalShowdownInternalState.h"

namespace Quorvane {

struct WormFinalShowdownDeathState : WormFinalShowdownInternalState {
    void Begin() override;
    bool Enter(float dt) override;
    bool Update(float dt) override;
    bool Exit(float dt) override;
    void End() override;

    // Death timer over death duration; 1 (done at once) for a duration of 0 or less.
    float Ratio() const;

    float mfDeathTimer = 0.0f;    // seconds into the fade
    float mfDeathDuration = 1.0f; // seconds of the fade
    float mfBloomScale = 1.0f;    // strength of the bloom
};

} // namespace Quorvane
