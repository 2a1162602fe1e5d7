// Paces a loop to a fixed rate when nothing else does (a driver without vertical
// sync): called once at the end of each frame, it sleeps away what is left of the
// frame's period, so a fast frame does not start the next one at once. A frame
// that ran over its period is not made up for: the next period starts when it
// ended. Reads and sleeps on the installed platform back end's clock. Owned by
// whoever runs the loop (the graphics system, after its buffer swap).
#pragma once

#include <cstdint>

namespace Quorvane {

class PlatformFramePacer {
public:
    static constexpr int64_t kDefaultPeriod = 16666667; // nanoseconds, 60 frames a second

    explicit PlatformFramePacer(int64_t periodNanoseconds = kDefaultPeriod);

    // Sleeps until one period after the previous call's end (not at all the first
    // time, nor after a frame that was late). Returns the nanoseconds slept.
    int64_t EndFrame();
    // Forgets the previous frame: the next EndFrame starts counting again.
    void Reset() { mbStarted = false; }

    // The period, nanoseconds; 0 or less turns the pacing off.
    int64_t GetPeriod() const { return mnPeriod; }
    void SetPeriod(int64_t periodNanoseconds) { mnPeriod = periodNanoseconds; }

private:
    int64_t mnPeriod;
    int64_t mnDeadline = 0;
    bool mbStarted = false;
};

} // namespace Quorvane
