/*
 * Plays the worm's charge along the line from mStart to mEnd, with a build-up before it. Begin
 * puts the worm at the start and begins the build-up, Enter returns false until that animation
 * stops, and Update then moves the worm by elapsed time. The collider is wide only between Enter
 * and Exit, so both must run for its width to be right.
 */
#include "game/bosses/WormFinalShowdownChargeState.h"

#include <algorithm>

#include "foundation/Vector4.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Quorvane {

void WormFinalShowdownChargeState::Begin() {
    mfTimer = 0.0f;
    if (mpTarget) {
        MoveAlong(0.0f);
        FaceTravel(true);
        NarrowCollider();
        PlaySound("SFX_WormGrowling.wav", 0.7f);
    }
    PlayAnimation("PreCharge", kSecondsPerFrame);
}

bool WormFinalShowdownChargeState::Enter(float) {
    // A worm without a sprite never finishes its build-up.
    const SpriteRenderer* sprite = GameAccess::FirstSprite(mpTarget);
    if (!sprite || sprite->IsPlaying()) return false;
    PlayAnimation("Charging", kSecondsPerFrame);
    WideCollider();
    PlaySound("SFX_WormCharging2.wav", 1.0f);
    return true;
}

bool WormFinalShowdownChargeState::Update(float dt) {
    if (!mpTarget) return false;
    // Held at mfDuration so a long step can't overshoot: 0.95 s plus 0.1 s of a 1 s charge counts
    // as 1 s.
    mfTimer = std::min(mfTimer + dt, mfDuration);
    const float ratio = MoveRatio();
    MoveAlong(ratio);
    return ratio >= 1.0f;
}

bool WormFinalShowdownChargeState::Exit(float) {
    if (!mpTarget) return false;
    NarrowCollider();
    return true;
}

void WormFinalShowdownChargeState::End() {
    mfTimer = 0.0f;
    PlayAnimation("Idle", kSecondsPerFrame);
    StopSound();
}

} // namespace Quorvane
