// The game's one fading device: moves the alpha of its own object's first sprite and
// first text from one end value to the other over FadeDuration seconds of scaled
// time, forward (FadeTowards -> FadeFrom) or reverse, bouncing or stopping at the
// end. Other behaviours drive it only through its six messages. The BehaviourSystem
// owns every instance; it is registered, stored in scene files and cloned under its
// class name "Fader".
#pragma once

#include <string>

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class Fader : public GameBehaviour<Fader, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "Fader";

    // The defaults below and the six handlers.
    Fader();

    static MetaData<Fader> ReflectedFields();

    // Counter 0, the start value of the current direction shown at once, idle unless
    // StartAwake. Also run by both start messages.
    void Init() override;
    // dt in seconds (frame time times the time scale).
    void Update(float dt) override;

    // ---- handlers ----
    // Forward from FadeTowards (StartFadeOut false), running.
    void StartFade();
    // Reverse from FadeFrom (StartFadeOut true), running.
    void StartFadeReverse();
    // The ends, clamped to [0, 1]; no restart.
    void SetFadeFrom(float value);
    void SetFadeTowards(float value);
    // Seconds, unclamped; no restart.
    void SetFadeDuration(float seconds);
    // The text of the object's first text renderer, when it has one.
    void SetText(const std::string& text);

    bool IsIdle() const { return mbIdle; }

    // Fields in their stored order; the reflected ones keep these names in files.
    float FadeFrom = 1.0f;
    float FadeTowards = 0.0f;
    float FadeDuration = 0.5f;
    // The current direction: false forward, true reverse; flips at every fade's end.
    bool StartFadeOut = false;
    bool Bounce = true;
    bool mbIdle = false;
    bool DestroyOnceComplete = false;
    bool StartAwake = true;
    // Seconds elapsed in the current fade.
    float mfCounter = 0.0f;

private:
    // Onto the first sprite renderer and the first text renderer, each if present.
    // Gives whether the object has either.
    bool ApplyAlpha(float alpha);
};

} // namespace Quorvane

// Exported under its plain name: a default Fader made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FaderClone();
