// The cave's falling debris: while on, every mfInterval seconds one child with a
// ParticleEmitter, picked at random, has its emitters flipped; "Obscurer" can be
// flipped every mfObscureInterval seconds; "BlanketFall" is started and stopped on
// command. Every pick makes a fresh std::mt19937 (GameRandom::FreshEngine: one seed
// of std::random_device, unless a test has fixed the source). The BehaviourSystem owns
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

    // The child a pick takes, uniform in [0, n-1], from 32-bit draws: a draw v is
    // taken as v mod n when v / n < 4294967295 / n or 4294967295 mod n is n - 1, and
    // drawn again otherwise. With n = 1 nothing is drawn; n must be at least 1.
    template <typename Draw>
    static uint32_t PickIndex(Draw&& draw, uint32_t n) {
        if (n <= 1) return 0;
        constexpr uint32_t kMax = 4294967295u;
        for (;;) {
            const uint32_t v = static_cast<uint32_t>(draw());
            if (v / n < kMax / n || kMax % n == n - 1) return v % n;
        }
    }

    const AutoArray<GameObject*>& GetEmitterChildren() const { return maEmitterChildren; }
    float GetIntervalTimer() const { return mfIntervalTimer; }

    float mfInterval = 1.0f;
    bool mbOn = false;
    bool mbUseObscurer = false;
    float mfObscureInterval = 1.0f;

private:
    void RandomToggle();

    float mfIntervalTimer = 0.0f;
    float mfObscureTimer = 0.0f;
    AutoArray<GameObject*> maEmitterChildren;
};

} // namespace Quorvane

// Exported under its plain name: a default RandomRockFall made with new; the caller owns it.
extern "C" Quorvane::Behaviour* RandomRockFallClone();
