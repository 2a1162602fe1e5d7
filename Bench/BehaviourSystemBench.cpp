// The AI system: one AISystem::Update over 1000 objects whose controllers hold an
// enemy-like behaviour tree, against ticking the same 1000 trees directly from a
// plain vector (the cost of the pool walk, the owner test and the profiling
// section). The named-message cost against a direct virtual call is measured in
// BehavioursBench.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/AISystem.h"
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
#include "support/ObjectsEngine.h"

namespace NT = Quorvane::NeuralTree;
using QuorvaneTest::ObjectsEngine;

namespace {

constexpr int kControllers = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A working folder for the engine, removed at exit.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(mPath + "/Resource");
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    std::string mPath;
};

BenchFolder& Folder() {
    static BenchFolder sFolder;
    return sFolder;
}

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

} // namespace
