/*
 * Slides the worm from mStart to mEnd with a narrow collider while its idle animation plays. Enter
 * and Exit finish at once, so the time is spent in Update, and End must run to widen the collider
 * and stop the sound.
 */
#include "game/bosses/WormFinalShowdownPeekState.h"

#include <algorithm>

namespace Quorvane {

void WormFinalShowdownPeekState::Begin() {
    mfTimer = 0.0f;
    if (!mpTarget) return;
    // The position is left to the first update.
    FaceTravel(true);
    NarrowCollider();
    PlaySound("Worm_SlidingIn.wav", 0.5f);
}

bool WormFinalShowdownPeekState::Enter(float) {
    PlayAnimation("Idle", kSecondsPerFrame);
    return true;
}

bool WormFinalShowdownPeekState::Update(float dt) {
    if (!mpTarget) return false;
    // The clamp makes the last step count as exactly mfDuration, however large dt is.
    mfTimer = std::min(mfTimer + dt, mfDuration);
    const float ratio = MoveRatio();
    MoveAlong(ratio);
    return ratio >= 1.0f;
}

bool WormFinalShowdownPeekState::Exit(float) { return true; }

void WormFinalShowdownPeekState::End() {
    WideCollider();
    StopSound();
    mfTimer = 0.0f;
}

} // namespace Quorvane
