#include "platform/PlatformFramePacer.h"

#include "platform/PlatformClock.h"

namespace Quorvane {

PlatformFramePacer::PlatformFramePacer(int64_t periodNanoseconds) : mnPeriod(periodNanoseconds) {}

int64_t PlatformFramePacer::EndFrame() {
    if (mnPeriod <= 0) return 0;
    int64_t now = PlatformClock::NowNanoseconds();
    int64_t nSlept = 0;
    if (mbStarted && now < mnDeadline) {
        nSlept = mnDeadline - now;
        PlatformClock::SleepNanoseconds(nSlept);
        // Deadlines follow each other exactly, whatever the sleep overshot, so the
        // rate holds on average; a late frame (below) starts a new count.
        now = mnDeadline;
    }
    mnDeadline = now + mnPeriod;
    mbStarted = true;
    return nSlept;
}

} // namespace Quorvane
