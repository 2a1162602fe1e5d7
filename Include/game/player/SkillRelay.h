// Relays the hero's skill choices and cool-downs between the skill objects
// and the heads-up display.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "SkillRelay".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class SkillRelay : public GameBehaviour<SkillRelay, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "SkillRelay";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default SkillRelay made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SkillRelayClone();
