// Ambient motion through the engine loop: the spin turns its object a fixed angle
// per fixed step, also at time scale 0; the running figure visits its positions and
// turns at each end by its fixed mirrored scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/level/EndlessSpin.h"
#include "game/level/Running.h"
#include "physics/PhysicsSystem.h"
#include "runtime/TimeSystem.h"
#include "game/support/GameTestWorld.h"

using Quorvane::EndlessSpin;
using Quorvane::GameObject;
using Quorvane::Running;
using QuorvaneTest::GameTestWorld;

namespace {

// Runs frames until a number of fixed steps has run (the test world's frames run
// zero or one), calling perStep after each frame that ran one. A test behaviour on an
// object of its own counts the steps; make it before the scene starts.
class Stepper {
public:
    explicit Stepper(GameTestWorld& world)
        : mWorld(world), mCounter(world.AttachBehaviour<QuorvaneTest::Unreflected>(world.MakeObject("StepCounter"))) {}
    void Run(int steps, const std::function<void()>& perStep) {
        for (int done = 0; done < steps;) {
            const int before = mCounter.mnFixedUpdate;
            mWorld.Frame();
            if (mCounter.mnFixedUpdate == before) continue;
            ++done;
            perStep();
        }
    }

private:
    GameTestWorld& mWorld;
    QuorvaneTest::Unreflected& mCounter;
};

} // namespace

TEST(EndlessSpinTest, TurnsByItsSpeedEveryFixedStepAlsoWhilePaused) {
    GameTestWorld world;
    GameObject& wheel = world.MakeObject("Wheel", nullptr, 40.0f, 60.0f);
    auto& spin = world.AttachBehaviour<EndlessSpin>(wheel);
    spin.speed = 3.0f;
    Stepper steps(world);
    world.StartScene();
    std::vector<float> angles;
    steps.Run(5, [&] { angles.push_back(wheel.GetTransform().GetRotation().ToEuler()[2]); });
    // The rotation set in a step is the angle before that step's increment.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(angles[i], 3.0f * float(i), 1e-3f) << i;
    world.System<Quorvane::TimeSystem>().SetTimeScale(0.0f);
    angles.clear();
    steps.Run(3, [&] { angles.push_back(wheel.GetTransform().GetRotation().ToEuler()[2]); });
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angles[i], 3.0f * float(5 + i), 1e-3f) << i;
    EXPECT_FLOAT_EQ(wheel.GetTransform().GetGlobalPosition()[0], 40.0f);
    EXPECT_FLOAT_EQ(spin.GetAngle(), 24.0f);
}

TEST(RunningTest, RunsToItsEndsAndTurnsThere) {
    GameTestWorld world;
    GameObject& runner = world.MakeObject("Runner");
    runner.GetTransform().SetScale(10.0f, 20.0f, 3.0f);
    auto& running = world.AttachBehaviour<Running>(runner);
    running.distance = 100.0f;
    running.speed = 30.0f;
    running.oriX = 555.0f; // replaced at load
    Stepper steps(world);
    world.StartScene();
    EXPECT_EQ(running.oriX, 0.0f);
    EXPECT_EQ(running.finalX, 100.0f);

    std::vector<float> xs;
    std::vector<float> scales;
    steps.Run(12, [&] {
        xs.push_back(runner.GetTransform().GetGlobalPosition()[0]);
        scales.push_back(runner.GetTransform().GetGlobalScale()[0]);
    });
    EXPECT_EQ(xs, (std::vector<float>{30, 60, 90, 120, 120, 90, 60, 30, 0, 0, 30, 60}));
    EXPECT_EQ(scales, (std::vector<float>{10, 10, 10, 10, -144, -144, -144, -144, -144, 144, 144, 144}));
    const Math::Vector4 scale = runner.GetTransform().GetGlobalScale();
    EXPECT_FLOAT_EQ(scale[1], 155.2f);
    EXPECT_FLOAT_EQ(scale[2], 1.0f);
    // Paused, it still runs a step each fixed step.
    world.System<Quorvane::TimeSystem>().SetTimeScale(0.0f);
    steps.Run(1, [] {});
    EXPECT_FLOAT_EQ(runner.GetTransform().GetGlobalPosition()[0], 90.0f);
}

TEST(RunningTest, NoDistanceTurnsEveryStepAndNoSpeedStaysPut) {
    struct Case {
        float mfDistance, mfSpeed;
        std::vector<float> mScales;
    };
    for (const Case& c : {Case{0.0f, 5.0f, {-144, 144, -144, 144}}, Case{50.0f, 0.0f, {1, 1, 1, 1}}}) {
        GameTestWorld world;
        GameObject& runner = world.MakeObject("Runner");
        auto& running = world.AttachBehaviour<Running>(runner);
        running.distance = c.mfDistance;
        running.speed = c.mfSpeed;
        Stepper steps(world);
    world.StartScene();
        std::vector<float> scales;
        steps.Run(4, [&] { scales.push_back(runner.GetTransform().GetGlobalScale()[0]); });
        EXPECT_EQ(scales, c.mScales) << c.mfDistance;
        EXPECT_EQ(runner.GetTransform().GetGlobalPosition()[0], 0.0f);
    }
}
