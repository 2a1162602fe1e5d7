// The force-blast skill: a burst that pushes the enemies it reaches.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "ForceBlast".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class ForceBlast : public GameBehaviour<ForceBlast, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "ForceBlast";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default ForceBlast made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForceBlastClone();
