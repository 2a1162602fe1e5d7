// Particles against the obvious alternative, in one run under Xvfb (llvmpipe):
// 10 000 particles in one emitter, and 10 emitters of 1000, each frame one fixed
// step and one frame update (affector lists, lifetimes, upload; and the indirect
// draw through one camera), against a bare structure-of-arrays Euler loop over the
// same counts plus one glBufferSubData of each array the engine uploads (sizes,
// colours, positions, rotations). glFinish ends every iteration on both sides.
// Pairs of the same count are compared; the ratios engine / baseline are printed
// after the table.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"
#include "graphics/Camera.h"
#include "graphics/particles/Emitter.h"
#include "graphics/Framebuffer.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/ParticleTestWorld.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"

using namespace Quorvane;

namespace {

constexpr int kTotal = 10000;
const std::string kSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().string();

// Particle i of n: spread over the view, drifting, never expiring.
void Place(GfxParticle& t, int i) {
    t.mPosition = Math::Vector3(float(i % 100) * 0.6f - 30.0f, float(i / 100 % 100) * 0.6f - 30.0f, 0.0f);
    t.mVelocity = Math::Vector3(float(i % 7) - 3.0f, float(i % 5) - 2.0f, 0.0f);
    t.mAcceleration = Math::Vector3(0.0f, -9.8f, 0.0f);
    t.mSize = Math::Vector2(1.5f, 1.5f);
    t.mColour = Math::Vector4(1.0f, float(i % 3) * 0.5f, 0.2f, 1.0f);
    t.mfLifetime = -1.0f;
}

// One engine with two sets of emitters sharing kTotal particles each: one emitter,
// and ten. A benchmark switches on the set it measures (inactive components are
// skipped by every phase).
class World {
public:
    World() {
        if (!mGL.IsReady()) return;
        mpEngine = std::make_unique<QuorvaneTest::ParticleGLEngine>(kSourceDir);
        LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
        mpSurface = std::make_unique<Framebuffer>(64, 64, true);
        GameObject& eye = *mpEngine->CurrentScene().CreateGameObject(1);
        eye.SetFlag(eObjFlag_Active | eObjFlag_Layer1);
        Camera* camera = ComponentDonor<Camera>::GetDonor()->CreateComponent();
        camera->SetFlags(eObjFlag_Active);
        eye.AddComponent(camera);
        camera->SetOrthographic(64.0f, 64.0f, -500.0f, 500.0f);
        camera->SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
        camera->SetSurface(mpSurface.get());
        camera->SetCamera();
        uint64_t id = 100;
        for (int emitters : {1, 10}) {
            const int each = kTotal / emitters;
            for (int e = 0; e < emitters; ++e) {
                GameObject& object = *mpEngine->CurrentScene().CreateGameObject(id++);
                object.SetFlag(eObjFlag_Active | eObjFlag_Layer1);
                ParticleEmitter* component = mpEngine->System<ParticleSystem>().CreateComponent();
                object.AddComponent(component);
                Emitter& emitter = component->GetEmitters().EmplaceBack(component);
                emitter.Awake();
                emitter.SetMaxParticles(uint64_t(each));
                emitter.Init();
                for (int i = 0; i < each; ++i) {
                    Place(emitter.GetSpawnDefaults(), e * each + i);
                    emitter.SpawnParticleGlobal();
                }
                mSets[emitters].push_back(component);
            }
        }
        mbReady = mpEngine->IsLoaded();
    }
    ~World() {
        // The surface's textures go back to the engine's texture system.
        mpSurface.reset();
        mpEngine.reset();
    }
    bool IsReady() const { return mbReady; }
    ParticleSystem& Particles() { return mpEngine->System<ParticleSystem>(); }
    // Switches on the set of that many emitters, and off the other.
    void Use(int emitters) {
        for (auto& [count, components] : mSets)
            for (ParticleEmitter* component : components) component->SetActive(count == emitters);
    }

private:
    QuorvaneTest::GLTestContext mGL{64, 64};
    std::unique_ptr<QuorvaneTest::ParticleGLEngine> mpEngine;
    std::unique_ptr<Framebuffer> mpSurface;
    std::map<int, std::vector<ParticleEmitter*>> mSets;
    bool mbReady = false;
};

World& TheWorld(int emitters) {
    static World sWorld;
    if (sWorld.IsReady()) sWorld.Use(emitters);
    return sWorld;
}

void BM_EngineFrame(benchmark::State& state) {
    World& world = TheWorld(int(state.range(0)));
    if (!world.IsReady()) return state.SkipWithError("no GL context or no shaders");
    for (auto _ : state) {
        world.Particles().FixedUpdate(0.02f);
        world.Particles().Update(1.0f / 60.0f);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The same without the draw: what the baseline does.
void BM_EngineStepAndUpload(benchmark::State& state) {
    World& world = TheWorld(int(state.range(0)));
    if (!world.IsReady()) return state.SkipWithError("no GL context or no shaders");
    for (auto _ : state) {
        world.Particles().FixedUpdate(0.02f);
        world.Particles().UpdateEmitters(1.0f / 60.0f);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_EngineStepAndUpload)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Plain arrays and GL buffers of one emitter's size.
struct BareEmitter {
    explicit BareEmitter(int n)
        : mPositions(n), mVelocities(n), mAccelerations(n), mColours(n), mSizes(n), mRotations(n),
          mRotationalVelocities(n), mRotationalAccelerations(n), mLifetimes(n, -1.0f) {
        for (int i = 0; i < n; ++i) {
            GfxParticle t;
            Place(t, i);
            mPositions[i] = t.mPosition;
            mVelocities[i] = t.mVelocity;
            mAccelerations[i] = t.mAcceleration;
            mColours[i] = t.mColour;
            mSizes[i] = t.mSize;
        }
        glGenBuffers(4, mnBuffers);
        const size_t bytes[4] = {n * sizeof(Math::Vector2), n * sizeof(Math::Vector4), n * sizeof(Math::Vector3),
                                 n * sizeof(float)};
        for (int b = 0; b < 4; ++b) {
            glBindBuffer(GL_ARRAY_BUFFER, mnBuffers[b]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes[b]), nullptr, GL_STREAM_DRAW);
        }
    }
    ~BareEmitter() { glDeleteBuffers(4, mnBuffers); }

    void Frame(float fixedDt, float dt) {
        const size_t n = mPositions.size();
        for (size_t i = 0; i < n; ++i) mVelocities[i] += mAccelerations[i] * fixedDt;
        for (size_t i = 0; i < n; ++i) mPositions[i] += mVelocities[i] * fixedDt;
        for (size_t i = 0; i < n; ++i) mRotationalVelocities[i] += mRotationalAccelerations[i] * fixedDt;
        for (size_t i = 0; i < n; ++i) mRotations[i] += mRotationalVelocities[i] * fixedDt;
        for (size_t i = 0; i < n; ++i) mLifetimes[i] -= dt;
        Upload(mnBuffers[0], mSizes.data(), n * sizeof(Math::Vector2));
        Upload(mnBuffers[1], mColours.data(), n * sizeof(Math::Vector4));
        Upload(mnBuffers[2], mPositions.data(), n * sizeof(Math::Vector3));
        Upload(mnBuffers[3], mRotations.data(), n * sizeof(float));
    }
    static void Upload(GLuint buffer, const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    }

    std::vector<Math::Vector3> mPositions, mVelocities, mAccelerations;
    std::vector<Math::Vector4> mColours;
    std::vector<Math::Vector2> mSizes;
    std::vector<float> mRotations, mRotationalVelocities, mRotationalAccelerations, mLifetimes;
    GLuint mnBuffers[4] = {};
};

void BM_Baseline(benchmark::State& state) {
    // The world only for its context.
    if (!TheWorld(int(state.range(0))).IsReady()) return state.SkipWithError("no GL context");
    const int emitters = int(state.range(0));
    std::vector<std::unique_ptr<BareEmitter>> bare;
    for (int e = 0; e < emitters; ++e) bare.push_back(std::make_unique<BareEmitter>(kTotal / emitters));
    for (auto _ : state) {
        for (auto& emitter : bare) emitter->Frame(0.02f, 1.0f / 60.0f);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_Baseline)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Prints the table, then engine / baseline of every pair of the same count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* count : {"1", "10"}) {
            const double baseline = Time(std::string("BM_Baseline/") + count);
            for (const char* engine : {"BM_EngineFrame/", "BM_EngineStepAndUpload/"}) {
                const double time = Time(engine + std::string(count));
                if (baseline > 0.0 && time > 0.0)
                    std::printf("ratio %s%s / BM_Baseline/%s = %.2f\n", engine, count, count, time / baseline);
            }
        }
    }

private:
    double Time(const std::string& name) const {
        const auto found = mTimes.find(name);
        return found == mTimes.end() ? 0.0 : found->second;
    }
    std::map<std::string, double> mTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
