// Spins its object for ever, at a tunable speed.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "EndlessSpin".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class EndlessSpin : public GameBehaviour<EndlessSpin> {
public:
    static constexpr const char kBehaviourName[] = "EndlessSpin";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default EndlessSpin made with new; the caller owns it.
extern "C" Quorvane::Behaviour* EndlessSpinClone();
