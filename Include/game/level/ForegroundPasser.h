// Foreground scenery that fades while anything stands behind it: the first object to
// enter the object's trigger sends "StartFadeReverse" to the object's own behaviours
// (its Fader), the last one to leave sends "StartFade". Occupants are held by object
// id, so one that is destroyed inside the trigger (and so never leaves) is dropped.
// The BehaviourSystem owns every instance; it is registered, stored in scene files
// and cloned under its class name "ForegroundPasser".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"

namespace Quorvane {

class ForegroundPasser : public GameBehaviour<ForegroundPasser> {
public:
    static constexpr const char kBehaviourName[] = "ForegroundPasser";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // Any object counts, whatever its tag.
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    // Ids of the objects inside the trigger, each once.
    AutoArray<uint64_t> maOccupants;

private:
    int64_t FindOccupant(uint64_t id) const;
    // Drops the occupants whose object is gone from the scene or marked for removal.
    void DropVanished();
};

} // namespace Quorvane

// Exported under its plain name: a default ForegroundPasser made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForegroundPasserClone();
