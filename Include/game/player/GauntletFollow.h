// The hero's glove (the object "Glove"): whenever the hero settles its facing it
// sends "UpdateGauntlet", and the glove moves to that side of its parent and
// mirrors itself. Nothing happens per frame. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class
// name "GauntletFollow".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class GauntletFollow : public GameBehaviour<GauntletFollow, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "GauntletFollow";

    GauntletFollow();

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}

    // Local position (+-0.93, 0, 7, 1) and local scale (+-0.46, 1.95, 1, 0), the
    // sign by facing; both replaced whole, the transform marked changed.
    void UpdateGauntlet(bool facingRight);
};

} // namespace Quorvane

// Exported under its plain name: a default GauntletFollow made with new; the caller owns it.
extern "C" Quorvane::Behaviour* GauntletFollowClone();
