// Scenery that sways through the shader "Environment Shear": with AmbienceSmall a
// constant ambient sway from the first frame; without, a short sway that fades out
// each time an object tagged "Player" or "Enemy" enters or leaves the object's
// trigger. No messages. The BehaviourSystem owns every instance; it is registered,
// stored in scene files and cloned under its class name "EnvironmentalResponse".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class EnvironmentalResponse : public GameBehaviour<EnvironmentalResponse> {
public:
    static constexpr const char kBehaviourName[] = "EnvironmentalResponse";
    static constexpr const char* kShaderName = "Environment Shear";

    static MetaData<EnvironmentalResponse> ReflectedFields();

    // Sway clock 0; ForegroundReactions := !AmbienceSmall.
    void Init() override;
    // dt: seconds of frame time times the time scale. Advances the sway of the mode,
    // then puts the sprite on the shear shader with "Intensity" and "Time" (when both
    // the sprite and the shader exist).
    void Update(float dt) override;
    // Both start (or restart) a reaction for a character passing, in reaction mode.
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    float GetIntensity() const { return mSway.GetIntensity(); }
    float GetTimer() const { return mSway.GetTimeLeft(); }
    float GetSwayClock() const { return mfSwayClock; }
    bool IsReacting() const { return mbReacting; }
    // The "Time" of this frame's sway: frequency x clock, negated unless Direction.
    float GetShearTime() const { return Direction ? mfFrequency * mfSwayClock : -(mfFrequency * mfSwayClock); }

    // Reflected, in their stored order; files keep these plain names.
    // True: "Time" runs forward; false: backward.
    bool Direction = false;
    bool AmbienceSmall = true;
    // Set by Init; nothing reads it.
    bool ForegroundReactions = false;
    float AmbienceIntensity = 1.0f;
    // Seconds after which the ambient intensity is set again.
    float AmbienceDuration = 1.0f;
    float AmbienceFreq = 1.0f;
    float ForegroundIntensity = 1.0f;
    // Seconds a reaction lasts.
    float ForegroundDuration = 1.0f;
    float ForegroundFreq = 1.0f;

private:
    void React(const GameObject* other);

    // Seconds, kept at or below 2.
    float mfSwayClock = 0.0f;
    // The timer and the current intensity: a reaction fades as a prop's shake does.
    PropShake mSway;
    bool mbReacting = false;
    float mfFrequency = 0.0f;
};

} // namespace Quorvane

// Exported under its plain name: a default EnvironmentalResponse made with new; the caller owns it.
extern "C" Quorvane::Behaviour* EnvironmentalResponseClone();
