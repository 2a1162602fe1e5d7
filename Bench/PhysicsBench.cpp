// The physics step against Box2D 2.4.1 on the same scenes, both run interleaved
// in this process on one core: the pyramid of 820 boxes, the pile of 1000 boxes
// and the pile scaled from 100 to 2000 boxes. 100 world units are one metre (a
// box is 100 units wide, 1 m for Box2D), gravity 400 units/s2 (4 m/s2), dt 0.02,
// 4 velocity and 4 position iterations, Box2D's continuous collision off, and
// Box2D's damping set to ln 2 so that both halve a free velocity in a second as
// the engine's default damping does. Every case runs the same fixed number of
// steps from the same start. Each case reports ms per step, the broad-phase
// pairs, the engine's pairs lost past its pair buffer and the awake bodies
// (averaged over the steps); after the run the engine / Box2D ratio of each
// scene is printed. The broad phase alone is timed for random, grid and sorted
// insertion against a brute-force all-pairs test.
#include "BenchFolder.h"
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "physics/BoundingCircleTree.h"
#include "physics/BroadPhaseCircle.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/ObjectsEngine.h"
#include "support/PhysicsScenes.h"

#ifdef QUORVANE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

using QuorvaneTest::BodySpec;
using QuorvaneTest::ObjectsEngine;

namespace {

constexpr int kSteps = 200;
constexpr float kUnitsPerMetre = 100.0f;

using QuorvaneBench::Folder;

struct Result {
    double mdMsPerStep = 0.0;
    double mdPairs = 0.0;
    double mdAwake = 0.0;
    // Overlapping pairs past the engine's pair buffer, per step (the engine only).
    double mdLost = 0.0;
};
// scene name -> engine name -> result, for the ratio table after the run.
std::map<std::string, std::map<std::string, Result>>& Results() {
    static std::map<std::string, std::map<std::string, Result>> sResults;
    return sResults;
}

std::vector<BodySpec> SceneSpecs(const std::string& scene, int count) {
    return scene == "Pyramid" ? QuorvaneTest::PyramidSpecs(40) : QuorvaneTest::PileSpecs(uint32_t(count));
}

std::string SceneName(const std::string& scene, int count) { return scene + std::to_string(count); }

using Clock = std::chrono::steady_clock;

void Record(benchmark::State& state, const std::string& scene, const char* engine, double seconds, double pairs,
            double awake, int steps, double lost = 0.0) {
    Result result;
    result.mdMsPerStep = 1000.0 * seconds / steps;
    result.mdPairs = pairs / steps;
    result.mdAwake = awake / steps;
    result.mdLost = lost / steps;
    state.counters["lost_pairs"] = result.mdLost;
    Results()[scene][engine] = result;
    state.counters["ms_per_step"] = result.mdMsPerStep;
    state.counters["pairs"] = result.mdPairs;
    state.counters["awake"] = result.mdAwake;
}

// One benchmark iteration is one step; the whole run is kSteps steps of one
// scene from its start.
void BM_Quorvane(benchmark::State& state, std::string scene, int count) {
    auto engine = std::make_unique<ObjectsEngine>(Folder().mPath, Folder().mPath + "/User");
    Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    QuorvaneTest::BuildScene(engine->Scenes().GetCurrentScene(), SceneSpecs(scene, count));
    Quorvane::PhysicsSystem& physics = *engine->Engine().GetSystem<Quorvane::PhysicsSystem>();
    Quorvane::CollisionSystem& collision = *engine->Engine().GetSystem<Quorvane::CollisionSystem>();
    double seconds = 0.0, pairs = 0.0, awake = 0.0, lost = 0.0;
    int steps = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QuorvaneTest::StepPhysics(engine->Engine());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        pairs += collision.GetPairCount();
        lost += double(collision.GetLostPairCount());
        awake += QuorvaneTest::CountAwake(physics);
        ++steps;
        state.ResumeTiming();
    }
    Record(state, SceneName(scene, count), "Quorvane", seconds, pairs, awake, steps, lost);
}

#ifdef QUORVANE_HAVE_BOX2D
void BM_Box2D(benchmark::State& state, std::string scene, int count) {
    b2World world(b2Vec2(0.0f, -400.0f / kUnitsPerMetre));
    world.SetContinuousPhysics(false);
    std::vector<b2Body*> bodies;
    for (const BodySpec& spec : SceneSpecs(scene, count)) {
        b2BodyDef def;
        def.type = spec.mfMass > 0.0f ? b2_dynamicBody : b2_staticBody;
        def.position.Set(spec.mfX / kUnitsPerMetre, spec.mfY / kUnitsPerMetre);
        def.angle = spec.mfAngle;
        def.linearDamping = std::log(2.0f);
        def.angularDamping = std::log(2.0f);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f * spec.mfWidth / kUnitsPerMetre, 0.5f * spec.mfHeight / kUnitsPerMetre);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.6f;
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }
    double seconds = 0.0, pairs = 0.0, awake = 0.0;
    int steps = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        world.Step(0.02f, 4, 4);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        pairs += world.GetContactCount();
        for (const b2Body* body : bodies) awake += body->GetType() == b2_dynamicBody && body->IsAwake();
        ++steps;
        state.ResumeTiming();
    }
    Record(state, SceneName(scene, count), "Box2D", seconds, pairs, awake, steps);
}
#endif

void RegisterScenes() {
    struct Scene {
        const char* mpName;
        int mnCount;
    } scenes[] = {{"Pyramid", 820}, {"Pile", 1000}, {"Pile", 100}, {"Pile", 250}, {"Pile", 500}, {"Pile", 2000}};
    for (const Scene& s : scenes) {
        const std::string name = SceneName(s.mpName, s.mnCount);
        benchmark::RegisterBenchmark((name + "/Quorvane").c_str(), BM_Quorvane, std::string(s.mpName), s.mnCount)
            ->Iterations(kSteps)
            ->Unit(benchmark::kMillisecond);
#ifdef QUORVANE_HAVE_BOX2D
        benchmark::RegisterBenchmark((name + "/Box2D").c_str(), BM_Box2D, std::string(s.mpName), s.mnCount)
            ->Iterations(kSteps)
            ->Unit(benchmark::kMillisecond);
#endif
    }
}

// ---- the broad phase alone ------------------------------------------------------

std::vector<Quorvane::BroadPhaseCircle> Circles(const std::string& layout) {
    std::vector<Quorvane::BroadPhaseCircle> circles;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 6400.0f);
    for (int i = 0; i < 1024; ++i) {
        float x = 0.0f, y = 0.0f;
        if (layout == "Grid") {
            x = 100.0f * float(i % 32);
            y = 100.0f * float(i / 32);
        } else {
            x = place(random);
            y = place(random);
        }
        circles.emplace_back(71.0f, Math::Vector4(x, y, 0.0f, 1.0f));
    }
    if (layout == "Sorted")
        std::sort(circles.begin(), circles.end(),
                  [](const auto& a, const auto& b) { return a.GetOrigin()[0] < b.GetOrigin()[0]; });
    return circles;
}

Quorvane::Collider* Slot(size_t i) {
    static char sSlots[1024];
    return reinterpret_cast<Quorvane::Collider*>(&sSlots[i]);
}

int Depth(const Quorvane::BoundingCircleTree::Node* node) {
    if (!node || node->IsLeaf()) return 0;
    return 1 + std::max(Depth(node->mpFirst), Depth(node->mpSecond));
}

void BM_BroadPhaseTree(benchmark::State& state, std::string layout) {
    const auto circles = Circles(layout);
    static Quorvane::ColliderPair pairs[Quorvane::CollisionSystem::kPairCapacity];
    Quorvane::BoundingCircleTree tree;
    uint32_t n = 0;
    int depth = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < circles.size(); ++i) tree.Insert(Slot(i), circles[i]);
        n = tree.CollectPairs(pairs, Quorvane::CollisionSystem::kPairCapacity);
        state.PauseTiming();
        depth = Depth(&tree.GetRoot());
        state.ResumeTiming();
        tree.TearDown();
        benchmark::DoNotOptimize(n);
    }
    state.counters["pairs"] = n;
    state.counters["depth"] = depth;
}

void BM_BroadPhaseBruteForce(benchmark::State& state, std::string layout) {
    const auto circles = Circles(layout);
    static Quorvane::ColliderPair pairs[Quorvane::CollisionSystem::kPairCapacity];
    uint32_t n = 0;
    for (auto _ : state) {
        n = 0;
        for (size_t i = 0; i < circles.size() && n < Quorvane::CollisionSystem::kPairCapacity; ++i)
            for (size_t j = i + 1; j < circles.size() && n < Quorvane::CollisionSystem::kPairCapacity; ++j)
                if (circles[i].isOverlapping(circles[j])) pairs[n++] = {Slot(i), Slot(j)};
        benchmark::DoNotOptimize(n);
    }
    state.counters["pairs"] = n;
}

void RegisterBroadPhase() {
    for (const char* layout : {"Random", "Grid", "Sorted"}) {
        benchmark::RegisterBenchmark((std::string("BroadPhase") + layout + "/Tree").c_str(), BM_BroadPhaseTree,
                                     std::string(layout))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BroadPhase") + layout + "/BruteForce").c_str(),
                                     BM_BroadPhaseBruteForce, std::string(layout))
            ->Unit(benchmark::kMicrosecond);
    }
}

void PrintRatios() {
    std::printf("\n%-12s %14s %12s %10s %10s %14s %12s %10s %12s\n", "scene", "Quorvane ms", "pairs", "lost", "awake",
                "Box2D ms", "pairs", "awake", "ratio");
    for (const auto& [scene, engines] : Results()) {
        const auto q = engines.find("Quorvane");
        const auto b = engines.find("Box2D");
        if (q == engines.end() || b == engines.end()) continue;
        std::printf("%-12s %14.3f %12.0f %10.1f %10.1f %14.3f %12.0f %10.1f %12.2f\n", scene.c_str(),
                    q->second.mdMsPerStep, q->second.mdPairs, q->second.mdLost, q->second.mdAwake,
                    b->second.mdMsPerStep, b->second.mdPairs, b->second.mdAwake,
                    q->second.mdMsPerStep / b->second.mdMsPerStep);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterScenes();
    RegisterBroadPhase();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
