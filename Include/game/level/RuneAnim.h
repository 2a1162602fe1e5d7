// The animation of a rune, played on request.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "RuneAnim".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class RuneAnim : public GameBehaviour<RuneAnim, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RuneAnim";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
};

} // namespace Quorvane

// Exported under its plain name: a default RuneAnim made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RuneAnimClone();
