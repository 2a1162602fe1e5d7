/*
 * Slides an object in a straight line between two points and mirrors it to face its travel. Init
 * finds the two child halves and clears any motion, Move places the object at the start and stores
 * the run, and FixedUpdate carries it along until the time is used up. Move has to come after
 * Init, which would otherwise cancel it.
 */
#include "game/bosses/WormShadow.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

void Quorvane::RegisterWormShadow() { BehaviourSystem::RegisterPrototype(new WormShadow()); }

Quorvane::Behaviour* WormShadowClone() { return new Quorvane::WormShadow(); }

namespace Quorvane {

WormShadow::WormShadow() { mHandlers.insert({"Move", &WormShadow::Move}); }

void WormShadow::Init() {
    mbMoving = false;
    mpBack = nullptr;
    mpFront = nullptr;
    if (GameObject* self = GetOwner()) {
        // The last child of each name wins.
        for (Transform* child : self->GetTransform().GetAllChild()) {
            GameObject* object = child ? child->GetOwner() : nullptr;
            if (GameAccess::IsNamed(object, "WormShadowB")) mpBack = object;
            if (GameAccess::IsNamed(object, "WormShadowF")) mpFront = object;
        }
    }
    mfTimer = 0.0f;
}

void WormShadow::Move(const Math::Vector2& from, const Math::Vector2& to, float duration) {
    GameObject* self = GetOwner();
    if (!self) return;
    GameAccess::PlaceAt(*self, from.x, from.y);
    Math::Vector4 scale = self->GetTransform().GetGlobalScale();
    const float travel = to.x - from.x;
    // The sign of the x scale is the facing: travel of -50 turns a scale of 2 into -2, while one
    // already at -2 stays. Purely vertical travel keeps the old facing.
    if ((travel < 0.0f && scale[0] > 0.0f) || (travel > 0.0f && scale[0] < 0.0f)) {
        scale[0] = -scale[0];
        self->GetTransform().SetGlobalScale(scale);
    }
    mStart = from;
    mEnd = to;
    mfDuration = duration;
    mfTimer = 0.0f;
    mbMoving = true;
    // The halves animate as a pair or not at all; the slide runs either way.
    if (mpBack && mpFront) {
        GameAccess::StartAnimation(GameAccess::FirstSprite(mpBack), 0u, kSecondsPerFrame, false);
        GameAccess::StartAnimation(GameAccess::FirstSprite(mpFront), 0u, kSecondsPerFrame, false);
    }
}

void WormShadow::FixedUpdate(float dt) {
    GameObject* self = GetOwner();
    if (!mbMoving || !self) return;
    mfTimer += dt;
    // A duration of 0 or less is over at once, at the end point.
    const float t = mfDuration > 0.0f ? mfTimer / mfDuration : 1.0f;
    // From x 0 to 100 over 2 seconds, a timer at 0.5 gives t = 0.25 and x = 25.
    GameAccess::PlaceAt(*self, mStart.x + (mEnd.x - mStart.x) * t, mStart.y + (mEnd.y - mStart.y) * t);
    if (t >= 0.9999999f) mbMoving = false;
}

} // namespace Quorvane
