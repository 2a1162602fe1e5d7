// A test fixture base for the physics tests: an ObjectsEngine in a temporary
// folder with the logger silenced, and short-hands for its scene, physics and
// collision systems. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/ObjectsEngine.h"
#include "support/PhysicsScenes.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

class PhysicsTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        mDir.Write("Resource/Placeholder.txt", "");
        mpEngine = std::make_unique<ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string());
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    }
    void TearDown() override { mpEngine.reset(); }

    Quorvane::Scene& GetScene() { return mpEngine->Scenes().GetCurrentScene(); }
    Quorvane::PhysicsSystem& Physics() { return *mpEngine->Engine().GetSystem<Quorvane::PhysicsSystem>(); }
    Quorvane::CollisionSystem& Collision() { return *mpEngine->Engine().GetSystem<Quorvane::CollisionSystem>(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) StepPhysics(mpEngine->Engine());
    }
    static Quorvane::RigidBody& Body(Quorvane::GameObject& object) {
        return *object.GetComponent<Quorvane::RigidBody>();
    }

    TempDir mDir;
    std::unique_ptr<ObjectsEngine> mpEngine;
};

} // namespace QuorvaneTest
