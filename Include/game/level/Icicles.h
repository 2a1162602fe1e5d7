// An icicle that falls and shatters.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "Icicles".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Icicles : public GameBehaviour<Icicles, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "Icicles";

    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default Icicles made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IciclesClone();
