// Behaviour framework benchmarks, each against the obvious alternative in the same run:
// one named message delivered to an object's behaviours against a direct virtual call
// of the same handler, and one tick of 1000 behaviour trees against 1000 hand-written
// state machines doing the same work.
#include "behaviours/BehaviourHandlerMap.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/BehaviourTree.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "behaviours/NeuralTreeTask.h"
#include "behaviours/NeuralTreeWait.h"
#include "foundation/AutoArray.h"
#include "foundation/SharedPtr.h"
#include "foundation/Vector2.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using Quorvane::BehaviourHandlerMap;
using Quorvane::BehaviourMessage;
using Quorvane::DispatchBehaviourMessage;
namespace NT = Quorvane::NeuralTree;

namespace {

// ---- messages ---------------------------------------------------------------------

// Stands in for Behaviour: the virtual ReceiveMessage and one virtual handler.
struct Receiver {
    virtual ~Receiver() = default;
    virtual void ReceiveMessage(const char*, BehaviourMessage) {}
    virtual void TakeForce(float, const Math::Vector2&) {}
};

// A typical handling class: a few handlers, one of them the message sent.
class Hittable : public Receiver {
public:
    Hittable()
        : mHandlers{{"TakeForce", &Hittable::Force},
                    {"SetPlayerDeath", &Hittable::Death},
                    {"InvokeShake", &Hittable::Shake},
                    {"TutorialComplete", &Hittable::Tutorial}} {}
    void ReceiveMessage(const char* name, BehaviourMessage message) override {
        DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
    }
    void TakeForce(float force, const Math::Vector2& direction) override { Force(force, direction); }

    void Force(float force, const Math::Vector2& direction) { mfTotal += force * direction.x; }
    void Death(bool dead) { mbDead = dead; }
    void Shake(float, float, float, float) {}
    void Tutorial(int) {}

    BehaviourHandlerMap<Hittable> mHandlers;
    float mfTotal = 0.0f;
    bool mbDead = false;
};

// An object with three behaviours, one of which handles the message.
struct MessageFixture {
    MessageFixture() {
        mOwned.push_back(std::make_unique<Receiver>());
        mOwned.push_back(std::make_unique<Hittable>());
        mOwned.push_back(std::make_unique<Receiver>());
        for (auto& behaviour : mOwned)
            mObject.push_back(behaviour.get());
    }
    std::vector<std::unique_ptr<Receiver>> mOwned;
    AutoArray<Receiver*> mObject;
};

void BM_NamedMessageToThreeBehaviours(benchmark::State& state) {
    MessageFixture fixture;
    const Math::Vector2 direction(1.0f, 0.0f);
    for (auto _ : state)
        BehaviourMessage::Make(1.5f, direction).DeliverTo(fixture.mObject, "TakeForce");
    benchmark::DoNotOptimize(static_cast<Hittable*>(fixture.mObject[1])->mfTotal);
}
BENCHMARK(BM_NamedMessageToThreeBehaviours);

void BM_DirectVirtualCall(benchmark::State& state) {
    MessageFixture fixture;
    const Math::Vector2 direction(1.0f, 0.0f);
    Receiver* target = fixture.mObject[1];
    for (auto _ : state) {
        benchmark::DoNotOptimize(target);
        target->TakeForce(1.5f, direction);
    }
    benchmark::DoNotOptimize(static_cast<Hittable*>(fixture.mObject[1])->mfTotal);
}
BENCHMARK(BM_DirectVirtualCall);

// ---- behaviour trees --------------------------------------------------------------

// A patrol step: succeeds every third tick, counting the ticks on the blackboard.
class Patrol : public NT::Task {
public:
    using Task::Task;
    NT::eStatus Update(float) override {
        ++mnTicks;
        return mnTicks % 3 == 0 ? NT::eStatus::Success : NT::eStatus::Running;
    }
    int mnTicks = 0;
};

// An attack check that fails: the selector falls through to the patrol sequence.
class SeesPlayer : public NT::Task {
public:
    using Task::Task;
    NT::eStatus Update(float) override { return NT::eStatus::Failure; }
};

SharedPtr<NT::BehaviourTree> BuildEnemyTree() {
    NT::Builder builder(CreateShared<NT::Blackboard>());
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
    return builder.Build("Enemy Tree");
}

void BM_TickThousandBehaviourTrees(benchmark::State& state) {
    std::vector<SharedPtr<NT::BehaviourTree>> trees;
    for (int i = 0; i < 1000; ++i)
        trees.push_back(BuildEnemyTree());
    for (auto _ : state) {
        for (auto& tree : trees)
            benchmark::DoNotOptimize(tree->Update(1.0f / 60.0f));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickThousandBehaviourTrees);

// The same decisions written by hand: check, patrol three ticks, wait 0.05 s.
class EnemyStateMachine {
public:
    virtual ~EnemyStateMachine() = default;
    virtual int Update(float dt) {
        if (SeesPlayer())
            return 2;
        switch (mnState) {
        case 0:
            if (++mnTicks % 3 == 0) {
                mnState = 1;
                mfWait = 0.05f;
            }
            return 1;
        default:
            mfWait -= dt;
            if (mfWait <= 0.0f) {
                mnState = 0;
                return 2;
            }
            return 1;
        }
    }
    virtual bool SeesPlayer() const { return false; }

private:
    int mnState = 0;
    int mnTicks = 0;
    float mfWait = 0.0f;
};

void BM_TickThousandHandWrittenStateMachines(benchmark::State& state) {
    std::vector<std::unique_ptr<EnemyStateMachine>> machines;
    for (int i = 0; i < 1000; ++i)
        machines.push_back(std::make_unique<EnemyStateMachine>());
    for (auto _ : state) {
        for (auto& machine : machines)
            benchmark::DoNotOptimize(machine->Update(1.0f / 60.0f));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickThousandHandWrittenStateMachines);

} // namespace
