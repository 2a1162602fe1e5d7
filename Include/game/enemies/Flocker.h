// The sensor of a goblin's flock, on a direct child of the goblin that carries a
// trigger collider: an enemy entering the trigger is reported to the goblin with
// "AddToGoblinArray", one leaving with "RemoveFromGoblinArray". The goblin's own
// colliders are never reported. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "Flocker".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Flocker : public GameBehaviour<Flocker> {
public:
    static constexpr const char kBehaviourName[] = "Flocker";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

private:
    void Report(GameObject* other, const char* message);
};

} // namespace Quorvane

// Exported under its plain name: a default Flocker made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FlockerClone();
