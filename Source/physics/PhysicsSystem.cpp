#include "physics/PhysicsSystem.h"

#include "runtime/TextSerialiser.h"

namespace Quorvane {

void PhysicsSystem::LoadSettings(TextSerialiser& serial) {
    int32_t nDebug = 0;
    serial >> mfGravity >> mfMaxVelocity >> mfPenetrationSlop >> mnVelocityIterations >>
        mnPositionIterations >> nDebug >> mfSleepEpsilon >> mfSleepBias;
    mbDebugPrint = nDebug != 0;
}

void PhysicsSystem::SaveSettings(TextSerialiser& serial) {
    serial << mfGravity << mfMaxVelocity << mfPenetrationSlop << mnVelocityIterations
           << mnPositionIterations << int32_t(mbDebugPrint ? 1 : 0) << mfSleepEpsilon
           << mfSleepBias;
}

} // namespace Quorvane
