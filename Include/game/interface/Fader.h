// Fades the screen in and out on request, around scene changes and cut-scenes.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "Fader".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Fader : public GameBehaviour<Fader, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "Fader";

    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default Fader made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FaderClone();
