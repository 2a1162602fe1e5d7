// The in-game pause menu: pauses time, offers settings and quitting.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "PauseMenu".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class PauseMenu : public GameBehaviour<PauseMenu> {
public:
    static constexpr const char kBehaviourName[] = "PauseMenu";

    void Awake() override {}
    void Init() override {}
    void GameObjectDestroy() override { Behaviour::GameObjectDestroy(); }
    void Update(float) override {}
    void Unload() override {}
};

} // namespace Quorvane

// Exported under its plain name: a default PauseMenu made with new; the caller owns it.
extern "C" Quorvane::Behaviour* PauseMenuClone();
