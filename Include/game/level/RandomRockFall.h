// The cave's falling debris: while on, every mfInterval seconds one child with a
// ParticleEmitter, picked at random, has its emitters flipped; "Obscurer" can be
// flipped every mfObscureInterval seconds; "BlanketFall" is started and stopped on
// command. Every pick makes a fresh std::mt19937 from one seed; the seed comes from
// std::random_device unless a test has fixed the source. The BehaviourSystem owns
// every instance; it is registered, stored in scene files and cloned under its class
// name "RandomRockFall".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"

namespace Quorvane {

class RandomRockFall : public GameBehaviour<RandomRockFall, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "RandomRockFall";

    using SeedSource = uint32_t (*)();

    RandomRockFall();
    RandomRockFall(const RandomRockFall& other) = default;
    RandomRockFall& operator=(const RandomRockFall&) = delete;

    void Init() override;
    void FixedUpdate(float dt) override;

    static MetaData<RandomRockFall> ReflectedFields();

    // ---- message handlers ----
    void Start();
    void Stop() { mbOn = false; }
    void BlanketStart();
    void BlanketStop();
    void StartObscurer() { mbUseObscurer = true; }
    void StopObscurer() { mbUseObscurer = false; }

    // Where the seeds of the fresh engines come from; null restores std::random_device.
    static void SetSeedSource(SeedSource source) { spSeedSource = source; }

    const AutoArray<GameObject*>& GetEmitterChildren() const { return maEmitterChildren; }
    float GetIntervalTimer() const { return mfIntervalTimer; }

    float mfInterval = 1.0f;
    bool mbOn = false;
    bool mbUseObscurer = false;
    float mfObscureInterval = 1.0f;

private:
    void RandomToggle();

    static inline SeedSource spSeedSource = nullptr;

    float mfIntervalTimer = 0.0f;
    float mfObscureTimer = 0.0f;
    AutoArray<GameObject*> maEmitterChildren;
};

} // namespace Quorvane

// Exported under its plain name: a default RandomRockFall made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RandomRockFallClone();
