/*
 * Holds the movement, facing, collider and animation helpers that the worm's states share. They
 * work on mpTarget and on the line from mStart to mEnd, while mfTimer and mfDuration give the
 * progress along it.
 */
#include "game/bosses/WormFinalShowdownInternalState.h"

#include "foundation/Vector4.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

namespace Quorvane {

void WormFinalShowdownInternalState::PlayAnimation(const char* name, float secondsPerFrame) const {
    GameAccess::StartAnimation(GameAccess::FirstSprite(mpTarget), name, secondsPerFrame);
}

// Interpolates x and y only, so depth is kept. A t of 0.25 between x 100 and 300 gives 150. t is
// not clamped, so a value above 1 lands past mEnd.
void WormFinalShowdownInternalState::MoveAlong(float t) const {
    if (!mpTarget) return;
    Transform& transform = mpTarget->GetTransform();
    Math::Vector4 position = transform.GetGlobalPosition();
    position[0] = mStart.x + (mEnd.x - mStart.x) * t;
    position[1] = mStart.y + (mEnd.y - mStart.y) * t;
    transform.SetGlobalPosition(position);
}

void WormFinalShowdownInternalState::FaceTravel(bool makeYPositive) const {
    if (!mpTarget) return;
    Transform& transform = mpTarget->GetTransform();
    Math::Vector4 scale = transform.GetGlobalScale();
    // A positive x scale faces right. Only a wrong sign is flipped, so the size is kept and
    // repeated calls change nothing; a purely vertical path leaves the facing alone.
    if ((mEnd.x > mStart.x && scale[0] < 0.0f) || (mStart.x > mEnd.x && scale[0] > 0.0f)) scale[0] = -scale[0];
    if (makeYPositive && scale[1] < 0.0f) scale[1] = -scale[1];
    transform.SetGlobalScale(scale);
}

void WormFinalShowdownInternalState::NarrowCollider() const {
    if (Collider* collider = mpTarget ? mpTarget->GetComponent<Collider>() : nullptr)
        collider->SetScale(Math::Vector4(0.45f, 0.5f, 1.0f, 0.0f));
}

void WormFinalShowdownInternalState::WideCollider() const {
    if (Collider* collider = mpTarget ? mpTarget->GetComponent<Collider>() : nullptr)
        collider->SetScale(Math::Vector4(0.9f, 0.5f, 1.0f, 0.0f));
}

float WormFinalShowdownInternalState::MoveRatio() const { return DurationRatio::Of(mfTimer, mfDuration); }

} // namespace Quorvane
