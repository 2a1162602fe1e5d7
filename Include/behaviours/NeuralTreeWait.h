// A task that succeeds once its duration has passed since its start; while waiting it
// answers WaitUpdate, which classes derived from it override to act meanwhile. A
// duration of 0 or less never runs out: every tick answers WaitUpdate.
#pragma once

#include "behaviours/NeuralTreeTask.h"

namespace Quorvane::NeuralTree {

class Wait : public Task {
public:
    // duration in seconds.
    Wait(SharedPtr<Blackboard> blackboard, float duration);

    OString GetEditorName() const override;
    // The full duration is left again.
    void Init() override;
    // Counts dt (seconds) off the time left; Success on the tick that uses it up.
    eStatus Update(float dt) override;
    // The result while time is left; Running here.
    virtual eStatus WaitUpdate(float dt);

    float GetRemaining() const { return mfRemaining; }
    float GetDuration() const { return mfDuration; }

protected:
    float mfRemaining;
    float mfDuration;
};

} // namespace Quorvane::NeuralTree
