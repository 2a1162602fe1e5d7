// The splash screens and title video at start-up, then the main menu.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "SplashManager".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class SplashManager : public GameBehaviour<SplashManager> {
public:
    static constexpr const char kBehaviourName[] = "SplashManager";

    void Awake() override {}
    void Init() override {}
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default SplashManager made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SplashManagerClone();
