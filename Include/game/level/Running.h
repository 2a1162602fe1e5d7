// Moves its object along at a steady pace (a running figure in a cut-scene).
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "Running".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Running : public GameBehaviour<Running> {
public:
    static constexpr const char kBehaviourName[] = "Running";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default Running made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RunningClone();
