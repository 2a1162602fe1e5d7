// The AI system: one AISystem::Update over 1000 objects whose controllers hold an
// enemy-like behaviour tree, against ticking the same 1000 trees directly from a
// plain vector (the cost of the pool walk, the owner test and the profiling
// section). The named-message cost against a direct virtual call is measured in
// BehavioursBench. BehaviourSystem::PostUpdate over 5000 objects with one marked
// behaviour, against the same PostUpdate with nothing marked.
#include "BenchFolder.h"
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/AISystem.h"
#include "behaviours/BehaviourSystem.h"
#include "behaviours/AiController.h"
#include "behaviours/BehaviourTree.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "behaviours/NeuralTreeTask.h"
#include "behaviours/NeuralTreeWait.h"
#include "foundation/OString.h"
#include "foundation/SharedPtr.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/BehaviourTestClasses.h"
#include "support/ObjectsEngine.h"

namespace NT = Quorvane::NeuralTree;
using QuorvaneTest::ObjectsEngine;

namespace {

constexpr int kControllers = 1000;
constexpr float kFrame = 1.0f / 60.0f;

using QuorvaneBench::Folder;

// A patrol step: succeeds every third tick, counting its ticks.
class Patrol : public NT::Task {
public:
    using Task::Task;
    NT::eStatus Update(float) override { return ++mnTicks % 3 == 0 ? NT::eStatus::Success : NT::eStatus::Running; }
    int mnTicks = 0;
};

// An attack check that fails: the selector falls through to the patrol.
class SeesPlayer : public NT::Task {
public:
    using Task::Task;
    NT::eStatus Update(float) override {
        return GetBlackboard()->GetBool(OString("mbAlerted")) ? NT::eStatus::Success : NT::eStatus::Failure;
    }
};

// Check the player, else patrol and wait: the shape of the game's enemy trees.
template <typename Finish>
SharedPtr<NT::BehaviourTree> BuildEnemyTree(const SharedPtr<NT::Blackboard>& blackboard, Finish finish) {
    NT::Builder builder(blackboard);
    builder.Root<NT::Selector>()
        .AddSequence()
        .AddTask<SeesPlayer>()
        .End()
        .AddTask<NT::Wait>(0.1f)
        .End()
        .End()
        .AddSequence()
        .AddTask<Patrol>()
        .End()
        .AddTask<NT::Wait>(0.05f)
        .End()
        .End();
    return finish(builder);
}

void BM_AISystemTicksThousandControllers(benchmark::State& state) {
    ObjectsEngine engine(Folder().mPath, Folder().mPath + "/User");
    Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    Quorvane::AISystem& ai = *engine.Engine().GetSystem<Quorvane::AISystem>();
    Quorvane::Scene& scene = engine.Scenes().GetCurrentScene();
    for (int i = 0; i < kControllers; ++i) {
        Quorvane::GameObject* object = scene.CreateGameObject(1000 + i);
        object->SetFlag(Quorvane::eObjFlag_Active);
        Quorvane::AiController* controller = ai.CreateComponent();
        object->AddComponent(controller);
        BuildEnemyTree(controller->GetBlackboard(),
                       [&](NT::Builder& builder) { return builder.Build(OString("Enemy Tree"), *controller); });
    }
    for (auto _ : state) ai.Update(kFrame);
    state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(BM_AISystemTicksThousandControllers);

void BM_TickThousandTreesDirectly(benchmark::State& state) {
    std::vector<SharedPtr<NT::BehaviourTree>> trees;
    for (int i = 0; i < kControllers; ++i)
        trees.push_back(BuildEnemyTree(CreateShared<NT::Blackboard>(),
                                       [](NT::Builder& builder) { return builder.Build(OString("Enemy Tree")); }));
    for (auto _ : state)
        for (auto& tree : trees) benchmark::DoNotOptimize(tree->Update(kFrame));
    state.SetItemsProcessed(state.iterations() * kControllers);
}
BENCHMARK(BM_TickThousandTreesDirectly);

// ---------------------------------------------------------------------------------
// The end of a frame in a scene of 5000 objects, each with one behaviour. In the marked
// cases one behaviour per frame is marked for removal, of an object that stays or of one
// that is destroyed (freed by the scene's own PostUpdate first, which is timed too), and
// a replacement is attached so the scene keeps its size (also timed); the baseline is
// the same PostUpdate with nothing marked.

constexpr int kSceneObjects = 5000;

enum class eMark { Nothing, WhileObjectStays, WithItsObject };

void BehaviourPostUpdate(benchmark::State& state, eMark mark) {
    ObjectsEngine engine(Folder().mPath, Folder().mPath + "/User");
    Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
    Quorvane::BehaviourSystem& system = *engine.Engine().GetSystem<Quorvane::BehaviourSystem>();
    QuorvaneTest::RegisterTestBehaviours(system);
    Quorvane::Scene& scene = engine.Scenes().GetCurrentScene();
    std::vector<Quorvane::GameObject*> objects;
    for (int i = 0; i < kSceneObjects; ++i) {
        Quorvane::GameObject* object = scene.CreateGameObject(1000 + i);
        object->SetFlag(Quorvane::eObjFlag_Active);
        QuorvaneTest::AttachBehaviour<QuorvaneTest::Probe>(system, *object);
        objects.push_back(object);
    }
    uint64_t nextID = 100000;
    size_t victim = 0;
    for (auto _ : state) {
        Quorvane::GameObject*& object = objects[victim];
        victim = (victim * 7 + 13) % objects.size(); // spread over the pool
        if (mark == eMark::WhileObjectStays) {
            object->GetAllBehaviours()[0]->BehaviourDestroy();
        } else if (mark == eMark::WithItsObject) {
            object->Destroy();
            engine.Scenes().PostUpdate();
            object = scene.CreateGameObject(nextID++);
            object->SetFlag(Quorvane::eObjFlag_Active);
        }
        system.PostUpdate();
        if (mark != eMark::Nothing) QuorvaneTest::AttachBehaviour<QuorvaneTest::Probe>(system, *object);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BehaviourPostUpdateMarkedWhileObjectStays(benchmark::State& state) {
    BehaviourPostUpdate(state, eMark::WhileObjectStays);
}
void BM_BehaviourPostUpdateMarkedWithItsObject(benchmark::State& state) {
    BehaviourPostUpdate(state, eMark::WithItsObject);
}
void BM_BehaviourPostUpdateNothingMarked(benchmark::State& state) { BehaviourPostUpdate(state, eMark::Nothing); }
BENCHMARK(BM_BehaviourPostUpdateMarkedWhileObjectStays);
BENCHMARK(BM_BehaviourPostUpdateMarkedWithItsObject);
BENCHMARK(BM_BehaviourPostUpdateNothingMarked);

} // namespace
