// The last stage of the worm boss battle.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "WormFinalShowdown".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class WormFinalShowdown : public GameBehaviour<WormFinalShowdown, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "WormFinalShowdown";

    void Init() override {}
    void Update(float) override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default WormFinalShowdown made with new; the caller owns it.
extern "C" Quorvane::Behaviour* WormFinalShowdownClone();
