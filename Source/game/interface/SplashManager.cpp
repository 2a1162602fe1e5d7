/*
 * Plays the opening from a single countdown, Time, which is reloaded as the logo gives way to the
 * engine splash and that to the title video. Fades are started by messages to named scene objects,
 * and flags make sure the logo and engine-splash steps run once. Buttons are read only after the
 * engine splash has ended; from then on a press loads the main menu.
 */
#include "game/interface/SplashManager.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/VideoRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/InputManager.h"

namespace Quorvane {

namespace {

// Logo and engine-splash lengths and the engine splash's switch-on point, seconds.
constexpr float kEngineSplashLength = 3.0f;
constexpr float kEngineSplashShowBelow = 1.8f;
constexpr float kTitleWait = 2.0f;
// Where a new game starts.
constexpr float kSpawnX = -1300.0f;
constexpr float kSpawnY = 370.0f;

// Any of these leaves the opening.
constexpr const char* kSkipButtons[] = {"Pause", "Select", "ChangeSkill", "Attack", "Jump",
                                        "Skill Y", "Skill B", "Back", "Roll"};

} // namespace

MetaData<SplashManager> SplashManager::ReflectedFields() {
    return {MakeReflectedField<SplashManager>("Time", &SplashManager::Time)};
}

void SplashManager::Awake() { Reset(); }
void SplashManager::Init() { Reset(); }

// Time is left alone here: its reflected value is how long the logo stays before the first step
// runs.
void SplashManager::Reset() {
    mbLogoDone = false;
    mbEngineSplashShown = false;
    mbEngineSplashDone = false;
    mpInput = GameAccess::Input();
}

void SplashManager::Update(float dt) {
    Time -= dt;

    // mbLogoDone turns false again after the engine splash, so mbEngineSplashDone is what keeps
    // this step from running a second time.
    if (Time <= 0.0f && !mbLogoDone && !mbEngineSplashDone) {
        GameAccess::WriteSpawnPosition(kSpawnX, kSpawnY);
        GameAccess::SendTo("TrellanLogo", "StartFadeReverse");
        // Reloading the countdown also keeps the next block from ending the engine splash in this
        // same frame.
        Time = kEngineSplashLength;
        mbLogoDone = true;
    }

    if (Time <= 0.0f && mbLogoDone) {
        GameAccess::SendTo("EngineSplash", "StartFadeReverse");
        mbEngineSplashDone = true;
        mbLogoDone = false;
        Time = kTitleWait;
    } else if (Time > 0.0f && Time < kEngineSplashShowBelow && mbLogoDone && !mbEngineSplashShown) {
        // Counting down from 3.0, the splash comes on below 1.8, about 1.2 seconds after the logo
        // began to fade. The object is activated before it is sent its fade message.
        mbEngineSplashShown = true;
        GameObject* splash = GameAccess::Find("EngineSplash");
        GameAccess::SetActive(splash, true);
        GameAccess::Send(splash, "StartFade");
    }

    if (!mbEngineSplashDone) return;

    // Time keeps falling below 0, so this runs every frame from here on. The state check leaves a
    // playing video alone and starts it again once it has stopped.
    if (Time <= 0.0f) {
        GameObject* title = GameAccess::Find("SplashScreen");
        GameAccess::SetActive(title, true);
        VideoRenderer* video = title ? title->GetComponent<VideoRenderer>() : nullptr;
        if (video && video->GetState() != VideoRenderer::eState_Playing) {
            GameAccess::SendTo("Black", "StartFade");
            video->Play();
        }
    }

    if (AnyButtonDown())
        if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("MainMenuFinal.qscene");
}

bool SplashManager::AnyButtonDown() const {
    if (!mpInput) return false;
    for (const char* button : kSkipButtons)
        if (mpInput->GetButtonDown(button, false)) return true;
    return false;
}

} // namespace Quorvane

void Quorvane::RegisterSplashManager() { BehaviourSystem::RegisterPrototype(new SplashManager()); }

Quorvane::Behaviour* SplashManagerClone() { return new Quorvane::SplashManager(); }
