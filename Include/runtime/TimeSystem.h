// Engine system 0: the engine's clock settings and state. EngineCore reads it to
// run the fixed steps and to compute each frame's dt; the game writes the time
// scale (pause sets 0, resume 1). It also owns a queue of timed callbacks fired
// from its Update. All times are signed 64-bit nanoseconds on the steady clock.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/Heap.h"
#include "runtime/Systems.h"

namespace Quorvane {

class TimeSystem : public Systems {
public:
    // A timed callback; the queue owns it and destroys it after it has fired.
    class QueueObject {
    public:
        virtual void Fire() = 0;
        virtual ~QueueObject() = default;

        int64_t mnDueTime = 0; // nanoseconds, steady clock
    };

    static constexpr int64_t kDefaultFixedStep = 20000000;       // 20 ms
    static constexpr int64_t kDefaultFixedFrameNs = 16666667;    // 1/60 s
    static constexpr float kDefaultFixedFrameSeconds = 1.0f / 60.0f;
    // Frames measured longer than this add nothing to the accumulator.
    static constexpr int64_t kMaxCountedFrame = 1000000000;      // 1 s
    // Shorter fixed steps are refused: each frame may run up to 1 s of steps, and a
    // step of a few nanoseconds would make that millions of steps, a hang.
    static constexpr int64_t kMinFixedStep = 1000000;            // 1 ms

    // Accumulator 0, last frame time now, empty queue; the settings set the rest.
    TimeSystem();
    ~TimeSystem() override;

    bool Init() override { return true; }
    // Starts counting from here: the time spent starting up is never stepped.
    void PostInit() override;
    // Fires every queued callback that is due (dt is not used).
    void Update(float dt) override;
    // Empties the queue without destroying its entries.
    void Shutdown() override;
    void LoadDefaults() override;
    // Fixed-frame flag, time scale, fixed step (ns), fixed frame time (ns), fixed
    // frame time (s). The scale is reset to 1 afterwards; a step or frame time that
    // would stall or hang the loop (0 or less, or a step under 1 ms) keeps the
    // default instead.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    void SetTimeScale(float scale) { mfTimeScale = scale; }
    float GetTimeScale() const { return mfTimeScale; }

    // One clock measurement: the interval since the last one (or the fixed frame
    // time in fixed-frame mode) goes into the accumulator unless it exceeds 1 s;
    // the last frame time becomes now. Returns the nanoseconds counted (0 for a
    // dropped interval), the frame time EngineCore hands the behaviours as well.
    int64_t AdvanceTime();
    int64_t AdvanceTime(int64_t now);
    // Seconds from a stored time to now; the subtraction is made in integers.
    float GetElapsedSeconds(int64_t stored) const;

    // Takes one fixed step out of the accumulator when more than a step is there.
    bool ConsumeFixedStep();

    bool IsFixedFrame() const { return mbFixedFrame; }
    void SetFixedFrame(bool fixedFrame) { mbFixedFrame = fixedFrame; }
    // Update dt in fixed-frame mode, seconds.
    float GetFixedFrameSeconds() const { return mfFixedFrameSeconds; }
    // Accumulator growth per frame in fixed-frame mode, nanoseconds.
    int64_t GetFixedFrameNanoseconds() const { return mnFixedFrameNs; }
    // Length of one fixed step, nanoseconds. Values that SetFixedStep refuses
    // (see kMinFixedStep) leave the step unchanged; returns whether it was taken.
    int64_t GetFixedStep() const { return mnFixedStep; }
    bool SetFixedStep(int64_t step);
    // Time not yet consumed by fixed steps, nanoseconds.
    int64_t GetAccumulator() const { return mnAccumulator; }
    void SetAccumulator(int64_t accumulator) { mnAccumulator = accumulator; }
    int64_t GetLastFrameTime() const { return mnLastFrameTime; }
    void SetLastFrameTime(int64_t time) { mnLastFrameTime = time; }

    // Queues a callback (owned from here on) to fire in the first Update at or
    // after its due time.
    void QueueCallback(QueueObject* object);
    uint64_t GetQueuedCount() const { return mQueue.Size(); }

private:
    struct DueEarlier {
        bool operator()(const QueueObject* a, const QueueObject* b) const {
            return a->mnDueTime < b->mnDueTime;
        }
    };

    bool mbFixedFrame = false;
    float mfTimeScale = 1.0f;
    float mfFixedFrameSeconds = kDefaultFixedFrameSeconds;
    int64_t mnFixedFrameNs = kDefaultFixedFrameNs;
    int64_t mnFixedStep = kDefaultFixedStep;
    int64_t mnAccumulator = 0;
    int64_t mnLastFrameTime = 0;
    Heap<QueueObject*, AutoArray<QueueObject*>, DueEarlier> mQueue;
};

} // namespace Quorvane
