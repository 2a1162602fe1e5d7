// The opening of the game in "SplashScreen.qscene": the studio logo, the engine's
// splash, then the title video, timed by one countdown; from the end of the engine
// splash on, any of nine buttons leaves for the main menu. At the end of the logo it
// writes the new game's spawn position. Drives "TrellanLogo", "EngineSplash",
// "SplashScreen" and "Black" by name. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "SplashManager".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class InputManager;

class SplashManager : public GameBehaviour<SplashManager> {
public:
    static constexpr const char kBehaviourName[] = "SplashManager";

    static MetaData<SplashManager> ReflectedFields();

    // Both clear the three phase flags and cache the engine's InputManager.
    void Awake() override;
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // Countdown of the current phase, seconds; its stored value is the logo's length.
    float Time = 8.0f;
    bool mbLogoDone = false;
    bool mbEngineSplashShown = false;
    bool mbEngineSplashDone = false;
    InputManager* mpInput = nullptr;

private:
    void Reset();
    bool AnyButtonDown() const;
};

} // namespace Quorvane

// Exported under its plain name: a default SplashManager made with new; the caller owns it.
extern "C" Quorvane::Behaviour* SplashManagerClone();
