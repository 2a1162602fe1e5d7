// The introduction of the Salamander's fight, on the trigger at the arena's
// entrance: the hero's first entry plays its sound and wakes the boss; after
// "timerSet" seconds the arena closes, the hero is hidden and the introduction video
// plays on the object's VideoRenderer with the boss's introduction sound; when the
// video has ended the hero is shown again, the boss calmed, its bar shown and its
// tree unlocked, and the object switches itself off. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class
// name "BossIntro".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class BossIntro : public GameBehaviour<BossIntro> {
public:
    static constexpr const char kBehaviourName[] = "BossIntro";

    static MetaData<BossIntro> ReflectedFields();

    void Awake() override;
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // dt in seconds.
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;

    bool IsRevealed() const { return mbRevealed; }
    bool HasBeenTriggered() const { return mbTriggered; }

    // Reflected fields in their stored order: seconds from the entry to the video,
    // counted down once per scene load; whether the countdown runs.
    float timerSet = 0.0f;
    bool mbActivated = false;

private:
    void SetRendererShown(bool shown) const;

    bool mbRevealed = false;
    // Only the hero's first entry per scene load starts the introduction.
    bool mbTriggered = false;
    GameObject* mpBoss = nullptr;
    GameObject* mpPlayer = nullptr;
    GameObject* mpBarrier = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default BossIntro made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BossIntroClone();
