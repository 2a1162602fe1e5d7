#include "game/bosses/WormFinalShowdownMoveState.h"

#include <algorithm>

#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"

namespace Quorvane {

// Shown at the start, moved past the end in fixed steps (the last may pass it by
// one step's worth), put back at the start and hidden.
const WormFinalShowdownMoveState::Move WormFinalShowdownMoveState::kShadow = {
    .mbPlacedAtStart = true,
    .mbMakesYPositive = false,
    .meBeginCollider = eCollider::Kept,
    .mbShowsSprite = true,
    .mBeginSound = {"SFX_WormMovingBackground.wav", 3.0f},
    .mpBeginAnimation = "Perm",
    .meEnterAfter = eEnterAfter::Target,
    .mpEnterAnimation = nullptr,
    .meEnterCollider = eCollider::Kept,
    .mEnterSound = {},
    .mbClampsTimer = false,
    .meExitCollider = eCollider::Kept,
    .mbExitsToStart = true,
    .mpEndAnimation = nullptr,
    .meEndCollider = eCollider::Kept,
};

// Turned its way with a narrow collider, placed from its first update on and moved
// from start to end; the collider is wide again at the end.
const WormFinalShowdownMoveState::Move WormFinalShowdownMoveState::kPeek = {
    .mbPlacedAtStart = false,
    .mbMakesYPositive = true,
    .meBeginCollider = eCollider::Narrow,
    .mbShowsSprite = false,
    .mBeginSound = {"Worm_SlidingIn.wav", 0.5f},
    .mpBeginAnimation = nullptr,
    .meEnterAfter = eEnterAfter::Nothing,
    .mpEnterAnimation = "Idle",
    .meEnterCollider = eCollider::Kept,
    .mEnterSound = {},
    .mbClampsTimer = true,
    .meExitCollider = eCollider::Kept,
    .mbExitsToStart = false,
    .mpEndAnimation = nullptr,
    .meEndCollider = eCollider::Wide,
};

// Appears at the start facing its way, builds up ("PreCharge"; a worm without a
// sprite never finishes it), charges to the end with its collider widened, and
// goes back to "Idle".
const WormFinalShowdownMoveState::Move WormFinalShowdownMoveState::kCharge = {
    .mbPlacedAtStart = true,
    .mbMakesYPositive = true,
    .meBeginCollider = eCollider::Narrow,
    .mbShowsSprite = false,
    .mBeginSound = {"SFX_WormGrowling.wav", 0.7f},
    .mpBeginAnimation = "PreCharge",
    .meEnterAfter = eEnterAfter::Animation,
    .mpEnterAnimation = "Charging",
    .meEnterCollider = eCollider::Wide,
    .mEnterSound = {"SFX_WormCharging2.wav", 1.0f},
    .mbClampsTimer = true,
    .meExitCollider = eCollider::Narrow,
    .mbExitsToStart = false,
    .mpEndAnimation = "Idle",
    .meEndCollider = eCollider::Kept,
};

void WormFinalShowdownMoveState::Begin() {
    const Move& move = *mpMove;
    mfTimer = 0.0f;
    if (!mpTarget) return;
    if (move.mbPlacedAtStart) MoveAlong(0.0f);
    FaceTravel(move.mbMakesYPositive);
    SetCollider(move.meBeginCollider);
    if (move.mbShowsSprite) GameAccess::SetActive(GameAccess::FirstSprite(mpTarget), true);
    Play(move.mBeginSound);
    Animate(move.mpBeginAnimation);
}

bool WormFinalShowdownMoveState::Enter(float) {
    const Move& move = *mpMove;
    switch (move.meEnterAfter) {
    case eEnterAfter::Nothing: break;
    case eEnterAfter::Target:
        if (!mpTarget) return false;
        break;
    case eEnterAfter::Animation:
        if (!GameAccess::AnimationEnded(mpTarget)) return false;
        break;
    }
    Animate(move.mpEnterAnimation);
    SetCollider(move.meEnterCollider);
    Play(move.mEnterSound);
    return true;
}

bool WormFinalShowdownMoveState::Update(float dt) {
    if (!mpTarget) return false;
    mfTimer = mpMove->mbClampsTimer ? std::min(mfTimer + dt, mfDuration) : mfTimer + dt;
    const float ratio = MoveRatio();
    MoveAlong(ratio);
    return ratio >= 1.0f;
}

bool WormFinalShowdownMoveState::Exit(float) {
    const Move& move = *mpMove;
    const bool bActs = move.meExitCollider != eCollider::Kept || move.mbExitsToStart;
    if (!bActs) return true;
    if (!mpTarget) return false;
    SetCollider(move.meExitCollider);
    if (move.mbExitsToStart) MoveAlong(0.0f);
    return true;
}

void WormFinalShowdownMoveState::End() {
    const Move& move = *mpMove;
    mfTimer = 0.0f;
    Animate(move.mpEndAnimation);
    SetCollider(move.meEndCollider);
    if (move.mbShowsSprite) GameAccess::SetActive(GameAccess::FirstSprite(mpTarget), false);
    GameAccess::StopSound(mpTarget);
}

void WormFinalShowdownMoveState::SetCollider(eCollider collider) const {
    switch (collider) {
    case eCollider::Kept: break;
    case eCollider::Narrow: NarrowCollider(); break;
    case eCollider::Wide: WideCollider(); break;
    }
}

void WormFinalShowdownMoveState::Play(const Sound& sound) const {
    if (sound.mpFile) GameAccess::PlaySound(mpTarget, sound.mpFile, sound.mfVolume);
}

void WormFinalShowdownMoveState::Animate(const char* animation) const {
    if (animation) PlayAnimation(animation, kSecondsPerFrame);
}

} // namespace Quorvane
