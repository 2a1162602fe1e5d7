// The rune switch stone: its sprite pulses all the time; the hero's hits
// ("TakeForce") shake it, and a hit stronger than mfBreakThreshhold or a collision
// with the slam rock (tag "Form_Slam_Rock") breaks it, once: "Activate" goes to the
// objects "SwitchWall" and "Switch1", the stone drops 0.05 units, its child
// "SwitchRockParticle" comes alive, its child "RunePrompt" (the key to press, when
// it has one) is switched off and its own sprite hides. The BehaviourSystem owns
// every instance; it is registered, stored in scene files and cloned under its class
// name "RuneSwitch".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class RuneSwitch : public GameBehaviour<RuneSwitch, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RuneSwitch";
    // World units the stone sinks when it breaks.
    static constexpr float kDrop = 0.05f;

    // The defaults below and the handler.
    RuneSwitch();

    static MetaData<RuneSwitch> ReflectedFields();

    // Clears the shake and the pulse and looks the wall and the rune up; the two
    // stored flags keep their values.
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // dt: seconds of frame time times the time scale. The pulse (also after the
    // break), then the shake step while shaking.
    void Update(float dt) override;
    // The slam rock breaks the switch.
    void OnCollisionEnter(const CollisionEvent& event) override;

    // ---- handler ----
    // Shakes unless shaking; breaks the switch when force > mfBreakThreshhold.
    void TakeForce(float force, Math::Vector2 direction);

    bool IsShaking() const { return mbShaking; }
    const PropShake& GetShake() const { return mShake; }

    // Reflected, in their stored order. A switch stored activated never breaks.
    bool mbIsActivated = false;
    bool mbIsDown = false;
    // Radians per second of the idle pulse.
    float mfPulseRate = 1.0f;
    float mfPulseIntensity = 1.0f;
    float mfBreakThreshhold = 1.0f;
    float mfShakeDuration = 1.0f;
    float mfShakeIntensity = 1.0f;
    float mfFrequency = 1.0f;

private:
    void Break();

    float mfPulsePhase = 0.0f;
    // "SwitchWall" and "Switch1" as found by Init, by id: messages to one that has
    // gone since go nowhere. All ones: not found.
    uint64_t mnWallID = ~uint64_t{0};
    uint64_t mnRuneID = ~uint64_t{0};
    PropShake mShake;
    float mfShakeClock = 0.0f;
    bool mbShaking = false;
    // The push came from the left (direction x > 0): "Time" runs forward.
    bool mbShakeRight = false;
};

} // namespace Quorvane

// Exported under its plain name: a default RuneSwitch made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RuneSwitchClone();
