// The root of a skill prefab. The caster talks only to it: it passes the three
// skill messages on to its direct child objects (which carry the skill's working
// behaviours), turns itself to the caster's facing first, and destroys the whole
// prefab mfLifespan seconds after the skill starts. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class
// name "SkillRelay".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class SkillRelay : public GameBehaviour<SkillRelay, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "SkillRelay";

    // Lifespan -1 (never removed), not started; the three handlers.
    SkillRelay();

    // Both: countdown := lifespan, not started.
    void Awake() override;
    void Init() override;
    // Once started, counts down dt seconds and destroys the own object on the
    // first update that takes the countdown below 0.
    void Update(float dt) override;

    static MetaData<SkillRelay> ReflectedFields();

    // ---- message handlers ----
    void SetKnockDirection(const Math::Vector2& direction);
    void SetFacing(bool facingRight);
    // Forwarded every time; only the first starts the countdown, and only with a
    // positive lifespan.
    void StartSkill();

    float mfLifespan = -1.0f; // seconds from "StartSkill" to removal; 0 or less: never
    float mfCountdown = -1.0f; // seconds left
    bool mbStarted = false;
};

} // namespace Quorvane

// Exported under its plain name: a default SkillRelay made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SkillRelayClone();
