// Engine system 4: owns the RigidBody pool and will integrate and resolve the bodies
// in every fixed step. EngineCore owns it. For now it keeps its settings block.
// It has no LoadDefaults: without a settings file the constructor's values stay.
#pragma once

#include <cstdint>

#include "objects/ComponentDonor.h"
#include "physics/RigidBody.h"
#include "runtime/Systems.h"

namespace Quorvane {

class PhysicsSystem : public Systems, public ComponentDonor<RigidBody> {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every body that has an owner and is marked for removal.
    // A scene change also calls it directly.
    void PostUpdate() override { FreeMarked(true); }
    void Shutdown() override {}
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // Downward acceleration, world units per second squared.
    float GetGravity() const { return mfGravity; }
    // Speed limit of linear velocity, world units per second.
    float GetMaxVelocity() const { return mfMaxVelocity; }
    // Contact depth below which no correction is made, world units.
    float GetPenetrationSlop() const { return mfPenetrationSlop; }
    float GetSleepEpsilon() const { return mfSleepEpsilon; }
    float GetSleepBias() const { return mfSleepBias; }
    int32_t GetVelocityIterations() const { return mnVelocityIterations; }
    int32_t GetPositionIterations() const { return mnPositionIterations; }
    bool GetDebugPrint() const { return mbDebugPrint; }

private:
    bool mbDebugPrint = false;
    float mfGravity = 400.0f;
    float mfMaxVelocity = 2560.0f;
    float mfPenetrationSlop = 0.01f;
    float mfSleepEpsilon = 1.0f;
    float mfSleepBias = 0.97f;
    int32_t mnVelocityIterations = 4;
    int32_t mnPositionIterations = 4;
};

} // namespace Quorvane
