// The worm boss's horizontal charge attack.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormHorizontalCharge".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormHorizontalCharge : public GameBehaviour<WormHorizontalCharge, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormHorizontalCharge";

    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default WormHorizontalCharge made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormHorizontalChargeClone();
