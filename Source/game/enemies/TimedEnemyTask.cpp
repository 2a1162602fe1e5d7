/*
 * Decides when a countdown ends: under BelowZero, exactly zero left still runs on.
 */
#include "game/enemies/TimedEnemyTask.h"

namespace Quorvane {

bool TaskCountdown::IsOver() const { return meOver == eOver::BelowZero ? mfRemaining < 0.0f : mfRemaining <= 0.0f; }

template class TimedTask<EnemyTask>;

} // namespace Quorvane
