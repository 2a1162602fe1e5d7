// The test-only behaviours of the game's tests, registered after the game's table:
// the behaviour tests' own classes (BehaviourTestClasses.h) and the message recorder
// (GameMessageRecorder.h). Header-only.
#pragma once

#include "behaviours/BehaviourSystem.h"
#include "game/support/GameMessageRecorder.h"
#include "support/BehaviourTestClasses.h"

namespace QuorvaneTest {

// The behaviour tests' classes, then the recorder.
inline void RegisterGameTestBehaviours(Quorvane::BehaviourSystem& system) {
    RegisterTestBehaviours(system);
    RegisterTestClass<GameMessageRecorder>(system);
}

} // namespace QuorvaneTest
