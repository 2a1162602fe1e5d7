/*
 * Measures the time from construction to destruction and adds it, in microseconds, to the current
 * Profiler; without a Profiler the result is dropped.
 */
#include "runtime/ScopedTimer.h"

#include <utility>

#include "platform/PlatformClock.h"
#include "runtime/Profiler.h"

namespace Quorvane {

ScopedTimer::ScopedTimer(std::string system, std::string section)
    : mStrSystem(std::move(system)), mStrSection(std::move(section)), mnStart(PlatformClock::NowNanoseconds()) {}

ScopedTimer::~ScopedTimer() {
    Profiler* profiler = Profiler::GetInstance();
    if (!profiler)
        return;
    const int64_t elapsed = PlatformClock::NowNanoseconds() - mnStart;
    // The division drops the remainder, so 2999 ns counts as 2; a negative span counts as 0.
    profiler->RecordTime(mStrSystem, mStrSection, elapsed > 0 ? static_cast<uint64_t>(elapsed / 1000) : 0);
}

} // namespace Quorvane
