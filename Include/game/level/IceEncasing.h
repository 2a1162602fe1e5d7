// A breakable block of ice. Each of the hero's hits ("TakeForce") cracks it one stage
// further: the sprite shows the next sheet (0 intact, 1 and 2 cracked, 3 broken), the
// ice shakes briefly, a small ice burst ("IceExplosionSmall.qobj", removed after 4 s)
// is spawned on it and a crack sound plays at a random pitch. After the third hit it
// ignores every further one. It never moves, hides or removes its object and never
// touches colliders. The BehaviourSystem owns every instance; it is registered,
// stored in scene files and cloned under its class name "IceEncasing".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector2.h"
#include "game/level/PropBurst.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class IceEncasing : public GameBehaviour<IceEncasing, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IceEncasing";
    static constexpr int32_t kBreakingHits = 3;
    // Seconds a burst object lives.
    static constexpr float kBurstLifetime = 4.0f;

    // A spawned burst and its remaining lifetime in seconds; the object is the scene's.
    using ParticleSet = PropBurst;

    // The defaults below and the handler.
    IceEncasing();

    static MetaData<IceEncasing> ReflectedFields();

    // Shows the sheet of the hit count, forgets the bursts, clears the shake and sets
    // the fixed tuning (0.1 s, 7, 10): the stored values never take effect.
    void Init() override;
    // dt: seconds of frame time times the time scale. Bursts age (and go), the shake
    // steps, and the shader gets the shake (or zeros) every frame.
    void Update(float dt) override;

    // ---- handler ----
    // One hit, whatever the force: shake (restarted), crack, burst, sound.
    void TakeForce(float force, Math::Vector2 direction);

    int32_t GetHitCount() const { return mnHitCount; }
    bool IsBroken() const { return mbBroken; }
    bool IsShaking() const { return mbShaking; }
    const PropShake& GetShake() const { return mShake; }
    float GetShakeClock() const { return mfShakeClock; }
    const AutoArray<ParticleSet>& GetBursts() const { return maBursts; }

    // Reflected, in their stored order.
    float mfShakeDuration = 1.0f;
    float mfShakeIntensity = 1.0f;
    float mfFrequency = 1.0f;

private:
    int32_t mnHitCount = 0;
    bool mbBroken = false;
    AutoArray<ParticleSet> maBursts;
    bool mbShaking = false;
    float mfShakeClock = 0.0f;
    PropShake mShake;
};

} // namespace Quorvane

// Exported under its plain name: a default IceEncasing made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IceEncasingClone();
