// Drop shadows under the player and every enemy of a level (it directs no enemy,
// whatever its name). On its first frame it makes one shadow from the prefab
// "Kemu_Shadow.qobj" for each character present, sized to the character's polygon
// collider; every fixed step it casts a ray down from each character, lays the
// shadow on the ground it meets, turns it to the slope and fades and narrows it
// with the height. Shadows of characters being removed go with them. Characters
// and shadows are held by object id, so one freed by anyone else is simply
// dropped. The BehaviourSystem owns every instance; it is registered, stored in
// scene files and cloned under its class name "AiDirector".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"

namespace Quorvane {

class AiDirector : public GameBehaviour<AiDirector, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "AiDirector";

    // The defaults below and the handler.
    AiDirector();

    static MetaData<AiDirector> ReflectedFields();

    // Both empty the three lists; the set-up flag keeps its value.
    void Awake() override;
    void Init() override;
    // The one-time set-up, then the removal of entries whose owner is going or gone.
    void Update(float dt) override;
    // Every shadow follows its owner onto the ground below it.
    void FixedUpdate(float dt) override;

    // ---- handler ----
    // Gives one more character a shadow (no object of the game sends it).
    void AddToShadowArray(GameObject* owner);

    // The entries, parallel: owner id, shadow id and full width (x scale) of each.
    const AutoArray<uint64_t>& GetOwners() const { return maOwners; }
    const AutoArray<uint64_t>& GetShadows() const { return maShadows; }
    const AutoArray<float>& GetBaseWidths() const { return maBaseWidths; }
    bool IsSetUp() const { return mbSetupDone; }

    // Reflected fields in their stored order (world units; a factor).
    float heightAllowance = 0.0f;
    float LengthOfCheck = 400.0f;
    float widthMultiplier = 1.5f;

private:
    void SetUp();
    // A shadow for the owner at its position raised by the depth offset, named and
    // sized after it; false (no entry) when the prefab gave nothing.
    bool AddEntry(GameObject& owner, bool setActiveByCollider);
    void RemoveGoneOwners();
    void Follow(GameObject& owner, GameObject& shadow, float baseWidth) const;

    AutoArray<uint64_t> maOwners;
    AutoArray<uint64_t> maShadows;
    AutoArray<float> maBaseWidths;
    // z offset of the next shadow, so that no two share a depth.
    float mfDepthOffset = 0.0f;
    float mfLastBaseWidth = 1.0f;
    bool mbSetupDone = false;
};

} // namespace Quorvane

// Exported under its plain name: a default AiDirector made with new; the caller owns it.
extern "C" Quorvane::Behaviour* AiDirectorClone();
