// The shape of the enemies' and bosses' tasks that run for a time: a duration, a
// countdown set at each start and counted down by dt on each tick, and what the task
// does while the time runs and once it has run out. A task says only those parts;
// the order of a tick is fixed here:
//
//   BeforeTime()       a status that ends the tick before the time runs (the enemy
//                      died, is gone, ...), or kGoOn;
//   the countdown      remaining -= dt, on ticks where TimeRuns(dt) (always, unless
//                      the task holds the time still, acting meanwhile);
//   AfterTime(dt)      a status that ends the tick once the time has run, or kGoOn;
//   WhenOver(dt)       on a tick whose time ran and left it over: below 0, or at 0
//                      or below, as the task was made;
//   WhileRunning(dt)   on every other tick (Running unless the task says otherwise).
//
// WhenOver answers every such tick: a task that does not end there (a turn that
// comes round again, a blade that swings on every later tick) goes on being called.
//
// TimedTask<Base> puts the shape on any enemy task base (the goblins' and the boss's
// shared steps derive from EnemyTask); TimedEnemyTask is the one on EnemyTask itself.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "behaviours/NeuralTreeStatus.h"
#include "game/enemies/EnemyTask.h"

namespace Quorvane {

// The countdown a timed task owns (seconds).
class TaskCountdown {
public:
    // When the time is over: once the countdown is below 0, or once it is at 0 or below.
    enum class eOver : uint8_t { BelowZero, AtZero };

    TaskCountdown(float duration, eOver over) : mfDuration(duration), mfRemaining(duration), meOver(over) {}

    float GetDuration() const { return mfDuration; }
    float GetRemaining() const { return mfRemaining; }
    bool IsOver() const;

    void Set(float seconds) { mfRemaining = seconds; }
    void Restart() { mfRemaining = mfDuration; }
    void RunBy(float dt) { mfRemaining -= dt; }

private:
    float mfDuration;
    float mfRemaining;
    eOver meOver;
};

template <class Base>
class TimedTask : public Base {
    static_assert(std::is_base_of_v<EnemyTask, Base>, "a timed task is an enemy task");

public:
    using eOver = TaskCountdown::eOver;

    // duration in seconds.
    TimedTask(SharedPtr<NeuralTree::Blackboard> blackboard, float duration, eOver over = eOver::BelowZero)
        : Base(std::move(blackboard)), mCountdown(duration, over) {}

    // Takes "Self" and "Player", sets the countdown to TimeOfRun(), then Start().
    void Init() final {
        this->ResolveObjects();
        mCountdown.Set(TimeOfRun());
        Start();
    }

    // One tick in the order above.
    NeuralTree::eStatus Update(float dt) final {
        if (const Outcome before = BeforeTime()) return *before;
        const bool bRuns = TimeRuns(dt);
        if (bRuns) mCountdown.RunBy(dt);
        if (const Outcome after = AfterTime(dt)) return *after;
        return bRuns && mCountdown.IsOver() ? WhenOver(dt) : WhileRunning(dt);
    }

    float GetDuration() const { return mCountdown.GetDuration(); }
    float GetRemaining() const { return mCountdown.GetRemaining(); }

protected:
    using Outcome = std::optional<NeuralTree::eStatus>;
    static constexpr std::nullopt_t kGoOn = std::nullopt;

    // The time this run lasts; the duration unless the task draws or reads its own.
    virtual float TimeOfRun() { return GetDuration(); }
    // The task's own start, after the countdown is set.
    virtual void Start() {}
    virtual Outcome BeforeTime() { return kGoOn; }
    virtual bool TimeRuns(float) { return true; }
    virtual Outcome AfterTime(float) { return kGoOn; }
    virtual NeuralTree::eStatus WhileRunning(float) { return NeuralTree::eStatus::Running; }
    virtual NeuralTree::eStatus WhenOver(float dt) = 0;

    // The full duration is left again.
    void RestartTime() { mCountdown.Restart(); }

private:
    TaskCountdown mCountdown;
};

extern template class TimedTask<EnemyTask>;
using TimedEnemyTask = TimedTask<EnemyTask>;

} // namespace Quorvane
