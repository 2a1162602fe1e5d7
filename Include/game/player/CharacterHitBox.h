// The hero's attack area: a behaviour on an object with a trigger collider. While
// objects overlap the trigger it records the ids of those tagged "Enemy" and
// "Interactable" (with an enter count each, so an object with several colliders
// stays recorded until its last overlap ends); on request it sends every recorded
// object that still exists "TakeDamage" or "TakeForce" with the amounts the request
// carries, and plays hit sounds on its own object's AudioSource. Ids, never
// pointers: each object is looked up again when a request comes. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "CharacterHitBox".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class AudioSource;

class CharacterHitBox : public GameBehaviour<CharacterHitBox, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CharacterHitBox";

    // Counts 0, empty lists, no audio source; the three handlers.
    CharacterHitBox();
    CharacterHitBox(const CharacterHitBox& other) = default;
    CharacterHitBox& operator=(const CharacterHitBox&) = delete;

    // Empties all four lists (so each id list keeps its count list's length),
    // caches the owner's first AudioSource, publishes a count of 0.
    void Init() override;
    // Publishes the two list lengths as the reflected counts.
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    static MetaData<CharacterHitBox> ReflectedFields();

    // ---- message handlers ----
    // "TakeDamage"(damage) to every recorded object that still exists, enemies
    // first; gone ids are dropped from their lists on the way.
    void SendDamage(float damage);
    // "TakeForce"(force, direction) likewise.
    void SendForce(float force, const Math::Vector2& direction);
    // Restarts the named sound on the own AudioSource at volume, frequency and pitch 1.
    void InvokeAudio(const char* sound);

    const AutoArray<uint64_t>& GetEnemyIDs() const { return mEnemyIDs; }
    const AutoArray<uint64_t>& GetInteractIDs() const { return mInteractIDs; }
    const AutoArray<int32_t>& GetEnemyCounts() const { return mEnemyCounts; }
    const AutoArray<int32_t>& GetInteractCounts() const { return mInteractCounts; }

    int32_t mnEnemyCount = 0;
    int32_t mnInteractCount = 0;

private:
    // One pass of a request over an id list and its count list.
    template <typename... Args>
    void SendToRecorded(AutoArray<uint64_t>& ids, AutoArray<int32_t>& counts, const char* name, Args... args);

    AutoArray<uint64_t> mEnemyIDs;
    AutoArray<uint64_t> mInteractIDs;
    AutoArray<int32_t> mEnemyCounts;
    AutoArray<int32_t> mInteractCounts;
    AudioSource* mpAudioSource = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default CharacterHitBox made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CharacterHitBoxClone();
