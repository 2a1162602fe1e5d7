// The drop shadow that shows where the worm boss will surface.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormShadow".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormShadow : public GameBehaviour<WormShadow, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormShadow";

    void Init() override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default WormShadow made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormShadowClone();
