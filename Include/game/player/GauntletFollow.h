// The hero's gauntlet: keeps the gauntlet object with the hero.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "GauntletFollow".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class GauntletFollow : public GameBehaviour<GauntletFollow, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "GauntletFollow";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
};

} // namespace Quorvane

// Exported under its plain name: a default GauntletFollow made with new; the caller owns it.
extern "C" Quorvane::Behaviour* GauntletFollowClone();
