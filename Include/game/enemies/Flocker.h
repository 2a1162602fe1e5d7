// One member of a flock of small creatures that scatter from the hero.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "Flocker".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Flocker : public GameBehaviour<Flocker> {
public:
    static constexpr const char kBehaviourName[] = "Flocker";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default Flocker made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FlockerClone();
