/*
 * Keeps track of the enemies and interactable objects that overlap the hit box and passes damage
 * or force on to them when told to by message. The trigger callbacks fill two pairs of parallel
 * lists, ids with their overlap counts. SendDamage and SendForce walk those lists and drop the ids
 * of objects that are gone. Update copies the list sizes to the two reflected counters, so these
 * lag behind the triggers until the next Update.
 */
#include "game/player/CharacterHitBox.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/eObjFlag.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterCharacterHitBox() { BehaviourSystem::RegisterPrototype(new CharacterHitBox()); }

Quorvane::Behaviour* CharacterHitBoxClone() { return new Quorvane::CharacterHitBox(); }

namespace Quorvane {

namespace {

// Records one enter: the count grows, or the id is appended with count 1.
void RecordEnter(AutoArray<uint64_t>& ids, AutoArray<int32_t>& counts, uint64_t id) {
    // An object with several colliders enters once per overlap. A second entry for it would make
    // one blow hit it twice.
    for (uint64_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            ++counts[i];
            return;
        }
    }
    counts.push_back(1);
    ids.push_back(id);
}

// Records one exit: at count 0 the entry leaves both lists (the last takes its place).
void RecordExit(AutoArray<uint64_t>& ids, AutoArray<int32_t>& counts, uint64_t id) {
    for (uint64_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != id) continue;
        // Two enters give count 2: the first exit leaves 1 and the object stays a target, the
        // second reaches 0 and drops it. Both lists remove the same index, so the entries moved
        // into the gap still belong together.
        if (--counts[i] <= 0) {
            ids.FastRemove(i);
            counts.FastRemove(i);
        }
        return;
    }
}

} // namespace

CharacterHitBox::CharacterHitBox() {
    mHandlers.insert({"SendDamage", &CharacterHitBox::SendDamage});
    mHandlers.insert({"SendForce", &CharacterHitBox::SendForce});
    mHandlers.insert({"InvokeAudio", &CharacterHitBox::InvokeAudio});
}

MetaData<CharacterHitBox> CharacterHitBox::ReflectedFields() {
    return {MakeReflectedField<CharacterHitBox>("mnEnemyCount", &CharacterHitBox::mnEnemyCount),
            MakeReflectedField<CharacterHitBox>("mnInteractCount", &CharacterHitBox::mnInteractCount)};
}

void CharacterHitBox::Init() {
    mEnemyIDs.clear();
    mInteractIDs.clear();
    // The count lists go too: ids and counts are indexed together.
    mEnemyCounts.clear();
    mInteractCounts.clear();
    mpAudioSource = GetOwner() ? GetOwner()->GetComponent<AudioSource>() : nullptr;
    mnEnemyCount = 0;
}

void CharacterHitBox::Update(float) {
    mnEnemyCount = static_cast<int32_t>(mEnemyIDs.size());
    mnInteractCount = static_cast<int32_t>(mInteractIDs.size());
}

void CharacterHitBox::OnTriggerEnter(GameObject* other) {
    if (!other) return;
    // The tags are tested separately: an object with both lands in both lists and is sent each
    // message twice.
    if (other->HasTag("Enemy")) RecordEnter(mEnemyIDs, mEnemyCounts, other->GetID());
    if (other->HasTag("Interactable")) RecordEnter(mInteractIDs, mInteractCounts, other->GetID());
}

void CharacterHitBox::OnTriggerExit(GameObject* other) {
    if (!other) return;
    if (other->HasTag("Enemy")) RecordExit(mEnemyIDs, mEnemyCounts, other->GetID());
    if (other->HasTag("Interactable")) RecordExit(mInteractIDs, mInteractCounts, other->GetID());
}

template <typename... Args>
void CharacterHitBox::SendToRecorded(AutoArray<uint64_t>& ids, AutoArray<int32_t>& counts, const char* name,
                                     Args... args) {
    uint64_t i = 0;
    while (i < ids.size()) {
        // Ids are kept instead of pointers, so an object destroyed while inside is noticed here.
        // With ids 4, 9, 6 and 4 gone, the list becomes 6, 9 and index 0 is tried again, now for
        // 6.
        if (GameObject* object = GameAccess::FindLive(ids[i])) {
            GameAccess::Send(object, name, args...);
            ++i;
        } else {
            // Index i now holds the former last entry: look at it again.
            ids.FastRemove(i);
            counts.FastRemove(i);
        }
    }
}

void CharacterHitBox::SendDamage(float damage) {
    SendToRecorded(mEnemyIDs, mEnemyCounts, "TakeDamage", damage);
    SendToRecorded(mInteractIDs, mInteractCounts, "TakeDamage", damage);
}

void CharacterHitBox::SendForce(float force, const Math::Vector2& direction) {
    SendToRecorded(mEnemyIDs, mEnemyCounts, "TakeForce", force, direction);
    SendToRecorded(mInteractIDs, mInteractCounts, "TakeForce", force, direction);
}

void CharacterHitBox::InvokeAudio(const char* sound) {
    if (!mpAudioSource) return;
    mpAudioSource->Stop();
    // Clears what an earlier use may have left on the source, so each sound starts from the same
    // volume, frequency and pitch.
    mpAudioSource->SetVolume(1.0f);
    mpAudioSource->SetFrequency(1.0f);
    mpAudioSource->SetPitch(1.0f);
    mpAudioSource->ChangeAudio(sound);
    mpAudioSource->Play();
}

} // namespace Quorvane
