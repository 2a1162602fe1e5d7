// The title screen's menu: play, settings and quit.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "MainMenu".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class MainMenu : public GameBehaviour<MainMenu> {
public:
    static constexpr const char kBehaviourName[] = "MainMenu";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default MainMenu made with new; the caller owns it.
extern "C" Quorvane::Behaviour* MainMenuClone();
