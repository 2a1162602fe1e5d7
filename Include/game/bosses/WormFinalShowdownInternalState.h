// The base of the final worm fight's five state objects (reached as
// WormFinalShowdown::InternalState): the object a state moves and animates, its
// start and end points and the timing of its move, and the steps the states share.
// The showdown holds every state by value and calls it from its fixed step; a
// state never owns its target.
#pragma once

#include "foundation/Vector2.h"

namespace Quorvane {

class GameObject;

struct WormFinalShowdownInternalState {
    static constexpr float kSecondsPerFrame = 0.07f;

    virtual ~WormFinalShowdownInternalState() = default;

    // The state becomes the showdown's current state.
    virtual void Begin() = 0;
    // The entering, running and leaving phases, each true when done (dt in seconds).
    virtual bool Enter(float dt) = 0;
    virtual bool Update(float dt) = 0;
    virtual bool Exit(float dt) = 0;
    // The showdown leaves the state.
    virtual void End() = 0;

    // Restarts the named animation on the target's sprite (frame timer 0) at that
    // many seconds a frame; nothing without a target or sprite.
    void PlayAnimation(const char* name, float secondsPerFrame) const;
    // The target's global (x, y) := start + (end - start) x t; z and w kept.
    void MoveAlong(float t) const;

    GameObject* mpTarget = nullptr;
    Math::Vector2 mStart{}; // global position, world units
    Math::Vector2 mEnd{};   // global position, world units
    float mfDuration = 1.0f; // seconds of the move from start to end
    float mfTimer = 0.0f;    // seconds into the move

protected:
    // The target's global x scale turned to the way from start to end (kept when
    // both x are equal); with makeYPositive a negative y scale is made positive.
    void FaceTravel(bool makeYPositive) const;
    // The scale of the target's first collider: (0.45, 0.5, 1, 0) or (0.9, 0.5, 1, 0).
    void NarrowCollider() const;
    void WideCollider() const;
    // Seconds into the move over its duration; 1 (done at once) for a duration of 0
    // or less.
    float MoveRatio() const;
};

} // namespace Quorvane
