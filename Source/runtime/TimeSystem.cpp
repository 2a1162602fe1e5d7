#include "runtime/TimeSystem.h"

#include <cassert>
#include <cmath>

#include "platform/PlatformClock.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

TimeSystem::TimeSystem() : mnLastFrameTime(PlatformClock::NowNanoseconds()) {}

TimeSystem::~TimeSystem() {
    // Whatever is still queued was never fired; it is still ours.
    for (QueueObject* object : mQueue) delete object;
    mQueue.Clear();
}

void TimeSystem::PostInit() {
    mnAccumulator = 0;
    mnLastFrameTime = PlatformClock::NowNanoseconds();
}

void TimeSystem::Update(float /*dt*/) {
    while (!mQueue.IsEmpty()) {
        const int64_t now = PlatformClock::NowNanoseconds();
        QueueObject* first = *mQueue.First();
        // Seconds until it is due; fire once that is (almost) nothing.
        const float fUntilDue = static_cast<float>(now - first->mnDueTime) / -1e9f;
        if (!(fUntilDue < 1e-7f)) break;
        // Off the queue first, so a callback may queue another one.
        mQueue.Pop();
        first->Fire();
        delete first;
    }
}

void TimeSystem::Shutdown() { mQueue.Clear(); }

void TimeSystem::LoadDefaults() {
    mbFixedFrame = false;
    mfTimeScale = 1.0f;
    mnFixedStep = kDefaultFixedStep;
    mnFixedFrameNs = kDefaultFixedFrameNs;
    mfFixedFrameSeconds = kDefaultFixedFrameSeconds;
}

void TimeSystem::LoadSettings(TextSerialiser& serial) {
    // The defaults stay where the settings reader keeps a value that does not parse.
    int32_t nFixedFrame = 0;
    float fScale = 1.0f;
    int64_t nStep = kDefaultFixedStep;
    int64_t nFrameNs = kDefaultFixedFrameNs;
    float fFrameSeconds = kDefaultFixedFrameSeconds;
    serial >> nFixedFrame >> fScale >> nStep >> nFrameNs >> fFrameSeconds;
    const char* path = serial.GetPath().c_str();

    mbFixedFrame = nFixedFrame != 0;
    // Whatever the file says, the game starts at normal speed.
    mfTimeScale = 1.0f;
    if (!SetFixedStep(nStep)) {
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: fixed step %lld ns is unusable, using %lld ns\n", path,
                          static_cast<long long>(nStep), static_cast<long long>(kDefaultFixedStep));
        mnFixedStep = kDefaultFixedStep;
    }
    // A frame time of 0 would freeze the game in fixed-frame mode.
    if (nFrameNs > 0) {
        mnFixedFrameNs = nFrameNs;
    } else {
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: fixed frame time %lld ns is unusable, using %lld ns\n", path,
                          static_cast<long long>(nFrameNs), static_cast<long long>(kDefaultFixedFrameNs));
        mnFixedFrameNs = kDefaultFixedFrameNs;
    }
    if (std::isfinite(fFrameSeconds) && fFrameSeconds > 0.0f) {
        mfFixedFrameSeconds = fFrameSeconds;
    } else {
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: fixed frame time %g s is unusable, using 1/60 s\n", path,
                          static_cast<double>(fFrameSeconds));
        mfFixedFrameSeconds = kDefaultFixedFrameSeconds;
    }
}

void TimeSystem::SaveSettings(TextSerialiser& serial) {
    serial << int32_t(mbFixedFrame ? 1 : 0) << mfTimeScale << mnFixedStep << mnFixedFrameNs
           << mfFixedFrameSeconds;
}

int64_t TimeSystem::AdvanceTime() { return AdvanceTime(PlatformClock::NowNanoseconds()); }

int64_t TimeSystem::AdvanceTime(int64_t now) {
    const int64_t nElapsed = mbFixedFrame ? mnFixedFrameNs : now - mnLastFrameTime;
    mnLastFrameTime = now;
    // A hitch (a load, a debugger stop) is dropped whole, not clipped.
    const int64_t nCounted = nElapsed <= kMaxCountedFrame ? nElapsed : 0;
    mnAccumulator += nCounted;
    return nCounted;
}

float TimeSystem::GetElapsedSeconds(int64_t stored) const {
    return static_cast<float>(PlatformClock::NowNanoseconds() - stored) / 1e9f;
}

bool TimeSystem::ConsumeFixedStep() {
    if (mnAccumulator <= mnFixedStep) return false;
    mnAccumulator -= mnFixedStep;
    return true;
}

bool TimeSystem::SetFixedStep(int64_t step) {
    if (step < kMinFixedStep) return false;
    mnFixedStep = step;
    return true;
}

void TimeSystem::QueueCallback(QueueObject* object) {
    assert(object && "a queued callback must exist");
    if (object) mQueue.Push(object);
}

} // namespace Quorvane
