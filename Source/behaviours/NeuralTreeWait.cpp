/*
 * Counts the duration down by dt and answers Success on the tick that uses it up.
 */
#include "behaviours/NeuralTreeWait.h"

#include <utility>

namespace Quorvane::NeuralTree {

Wait::Wait(SharedPtr<Blackboard> blackboard, float duration)
    : Task(std::move(blackboard)), mfRemaining(duration), mfDuration(duration) {}

OString Wait::GetEditorName() const { return "Wait Task"; }

void Wait::Init() { mfRemaining = mfDuration; }

eStatus Wait::Update(float dt) {
    if (mfRemaining > 0.0f) {
        mfRemaining -= dt;
        if (mfRemaining <= 0.0f) {
            mfRemaining = 0.0f;
            return eStatus::Success;
        }
    }
    // Also reached when the duration starts at zero or below, so that wait stays Running while
    // WaitUpdate does.
    return WaitUpdate(dt);
}

eStatus Wait::WaitUpdate(float) { return eStatus::Running; }

} // namespace Quorvane::NeuralTree
