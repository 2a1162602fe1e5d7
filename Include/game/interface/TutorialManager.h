// The tutorial's seven steps: the hero reports each action with "TutorialComplete"
// (int); when the last one reported is the current step's, the step completes with a
// glow and its sound, the demonstration sprite, hint text "TutorialText" and the
// step's icon cross-fade to the next step (an action done before its hint could be
// read waits until the hint has stood two seconds), and after the seventh the screen fades
// ("Fader"), the first level's start position is stored and "ForestFinal.qscene"
// loads. The BehaviourSystem owns every instance; it is registered, stored in scene
// files and cloned under its class name "TutorialManager".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class InputManager;

class TutorialManager : public GameBehaviour<TutorialManager, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "TutorialManager";
    static constexpr int kStepCount = 7;

    // Test i of the table: whether the last action completes step i.
    using StepTest = bool (*)(int lastAction, int step);

    // The defaults and the "TutorialComplete" handler.
    TutorialManager();

    static MetaData<TutorialManager> ReflectedFields();

    // Finds the collaborators, shows step 0's hint and icon.
    void Init() override;
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // ---- handler ----
    // The action the hero just performed (1 to 7).
    void TutorialComplete(int action);

    // The hint of step 0 to 6 (it names the keys of the move); "" for others.
    static const char* GetHint(int step);

    // Reflected, in their stored order.
    float mfAttackDelayToMatch = 1.0f;
    // Seconds of the cross-fade between two steps.
    float mfDelayTutorialIntervals = 1.0f;
    // Seconds left of the running cross-fade; 0 when none runs.
    float mfIntervalDt = 0.0f;
    // The step waited for, 0 to 6; 7 once all are done.
    int currentTutorial = 0;

    // Run-time state.
    int mnLastAction = 0;
    bool mbFadeDone = false;
    // Seconds the current hint has stood fully shown (no cross-fade running).
    float mfHintShown = 0.0f;
    // The last action came while the current hint stood fully shown.
    bool mbActedOnHint = false;
    // Not owned: found in the scene at Init.
    GameObject* mpPlayer = nullptr;
    GameObject* mpFader = nullptr;
    GameObject* mpText = nullptr;
    GameObject* mpGlow = nullptr;
    GameObject* mpCurrentIcon = nullptr;
    InputManager* mpInput = nullptr;
    StepTest maTests[kStepCount] = {};

private:
    void CompleteStep();
    // r: the share of the cross-fade left, 1 at its start, 0 at its end.
    void ShowTransition(float r);
    void UpdateClosing();
};

} // namespace Quorvane

// Exported under its plain name: a default TutorialManager made with new; the caller owns it.
extern "C" Quorvane::Behaviour* TutorialManagerClone();
