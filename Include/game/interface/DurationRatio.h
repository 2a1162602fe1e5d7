// How far a timed step has come: elapsed seconds over a designer's duration. A
// duration of 0 or less means "done at once" (ratio 1), so no alpha, uniform or
// timer ever receives NaN or infinity from a zero or negative setting. Static only.
#pragma once

namespace Quorvane {

class DurationRatio {
public:
    // elapsed / duration, unclamped; 1 when duration <= 0 (both in seconds).
    static float Of(float elapsed, float duration) { return duration > 0.0f ? elapsed / duration : 1.0f; }
    // The same clamped to [0, 1].
    static float Clamped(float elapsed, float duration) {
        const float ratio = Of(elapsed, duration);
        return ratio > 1.0f ? 1.0f : (ratio < 0.0f ? 0.0f : ratio);
    }
};

} // namespace Quorvane
