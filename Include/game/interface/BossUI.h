// The boss health bar shown during a boss battle.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "BossUI".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class BossUI : public GameBehaviour<BossUI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "BossUI";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default BossUI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BossUIClone();
