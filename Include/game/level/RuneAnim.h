// The rune sprite of the puzzle, on the object "Switch1": the first "Activate" plays
// its sprite sheet "Activated" once; later ones do nothing. Without a sprite nothing
// happens and it stays unlit. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "RuneAnim".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class RuneAnim : public GameBehaviour<RuneAnim, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RuneAnim";

    // The handler.
    RuneAnim();

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}

    // ---- handler ----
    void Activate();

    bool IsActivated() const { return mbActivated; }

private:
    bool mbActivated = false;
};

} // namespace Quorvane

// Exported under its plain name: a default RuneAnim made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RuneAnimClone();
