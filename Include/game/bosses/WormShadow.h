// The shadow of the burrowing worm ("WormShadow"): on "Move"(from, to, duration) it
// jumps to from, faces the way it travels and slides to to in fixed steps; its
// children "WormShadowB" and "WormShadowF" restart their animations with every move.
// A duration of 0 or less ends the move at to in the next step. The BehaviourSystem
// owns every instance; it is registered, stored in scene files and cloned under its
// class name "WormShadow".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class WormShadow : public GameBehaviour<WormShadow, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormShadow";

    static constexpr float kSecondsPerFrame = 0.07f;

    WormShadow();
    WormShadow(const WormShadow& other) = default;
    WormShadow& operator=(const WormShadow&) = delete;

    void Init() override;
    void FixedUpdate(float dt) override;

    // ---- message handlers ----
    void Move(const Math::Vector2& from, const Math::Vector2& to, float duration);

    bool IsMoving() const { return mbMoving; }

private:
    Math::Vector2 mStart{};
    Math::Vector2 mEnd{};
    bool mbMoving = false;
    float mfDuration = 0.0f;
    float mfTimer = 0.0f;
    GameObject* mpBack = nullptr;
    GameObject* mpFront = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default WormShadow made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormShadowClone();
