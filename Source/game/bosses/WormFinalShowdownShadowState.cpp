/*
 * Sweeps the worm's shadow from mStart to mEnd, showing its sprite only for the pass. Begin places
 * and shows it, Update moves it, Exit returns it to the start and End hides it.
 */
#include "game/bosses/WormFinalShowdownShadowState.h"

#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/eObjFlag.h"

namespace Quorvane {

namespace {

void SwitchSprite(GameObject* target, bool on) {
    SpriteRenderer* sprite = GameAccess::FirstSprite(target);
    // A sprite already flagged for removal is left untouched, so it is not switched on or off
    // again.
    if (sprite && !(sprite->GetFlags() & eObjFlag_Remove)) sprite->SetActive(on);
}

} // namespace

void WormFinalShowdownShadowState::Begin() {
    mfTimer = 0.0f;
    if (!mpTarget) return;
    MoveAlong(0.0f);
    FaceTravel(false);
    SwitchSprite(mpTarget, true);
    PlaySound("SFX_WormMovingBackground.wav", 3.0f);
    PlayAnimation("Perm", kSecondsPerFrame);
}

bool WormFinalShowdownShadowState::Enter(float) { return mpTarget != nullptr; }

bool WormFinalShowdownShadowState::Update(float dt) {
    if (!mpTarget) return false;
    // Not clamped: the last step may pass the end by one step's worth.
    mfTimer += dt;
    const float ratio = MoveRatio();
    MoveAlong(ratio);
    return ratio >= 1.0f;
}

bool WormFinalShowdownShadowState::Exit(float) {
    if (!mpTarget) return false;
    // Moved back while still visible; the sprite is hidden later, in End.
    MoveAlong(0.0f);
    return true;
}

void WormFinalShowdownShadowState::End() {
    mfTimer = 0.0f;
    SwitchSprite(mpTarget, false);
    StopSound();
}

} // namespace Quorvane
