// A level exit: changes the scene when the hero reaches it.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "ChangeLevel".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class ChangeLevel : public GameBehaviour<ChangeLevel> {
public:
    static constexpr const char kBehaviourName[] = "ChangeLevel";

    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
    void OnTriggerEnter(GameObject*) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default ChangeLevel made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ChangeLevelClone();
