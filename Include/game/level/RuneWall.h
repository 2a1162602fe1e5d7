// A wall that opens when its rune switch is struck.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "RuneWall".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class RuneWall : public GameBehaviour<RuneWall, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RuneWall";

    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default RuneWall made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RuneWallClone();
