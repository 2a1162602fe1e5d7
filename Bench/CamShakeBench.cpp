// The camera shake's frame, CamShake::Update, with a noise generator (its 257-entry
// permutation table) built for every one of the frame's four samples, against the
// same frame with one generator kept for the process. Both give the same numbers;
// Bench/ratios.py prints the first's time over the second's.
#include <benchmark/benchmark.h>

#include "foundation/Vector4.h"
#include "game/player/CamShake.h"
#include "objects/GameObject.h"

namespace {

// A shaking camera object: full trauma every frame, so every frame samples.
struct ShakingCamera {
    ShakingCamera() {
        mShake.SetOwner(&mObject);
        mObject.GetTransform().SetPosition(Math::Vector4(10.0f, 20.0f, 0.0f, 1.0f));
        mShake.camShakeActive = true;
        mShake.IsStationary = true;
        mShake.Init();
    }
    Quorvane::GameObject mObject{1};
    Quorvane::CamShake mShake;
};

constexpr float kFrame = 1.0f / 60.0f;

void BM_CamShakeFreshGenerator(benchmark::State& state) {
    ShakingCamera camera;
    for (auto _ : state) {
        camera.mShake.trauma = 1.0f;
        camera.mShake.Shake(kFrame, &Quorvane::CamShake::SampleFresh);
        benchmark::DoNotOptimize(camera.mObject.GetTransform().GetPosition());
    }
}
BENCHMARK(BM_CamShakeFreshGenerator);

void BM_CamShakeKeptGenerator(benchmark::State& state) {
    ShakingCamera camera;
    for (auto _ : state) {
        camera.mShake.trauma = 1.0f;
        camera.mShake.Update(kFrame);
        benchmark::DoNotOptimize(camera.mObject.GetTransform().GetPosition());
    }
}
BENCHMARK(BM_CamShakeKeptGenerator);

} // namespace
