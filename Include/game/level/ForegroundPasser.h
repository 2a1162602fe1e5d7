// Fades foreground scenery while the hero walks behind it.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "ForegroundPasser".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class ForegroundPasser : public GameBehaviour<ForegroundPasser> {
public:
    static constexpr const char kBehaviourName[] = "ForegroundPasser";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default ForegroundPasser made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForegroundPasserClone();
