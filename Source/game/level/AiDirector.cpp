/*
 * Puts a shadow on the ground under the player and the enemies. Three parallel lists hold the
 * owner's ID, the shadow's ID and the shadow's full width; the first Update with a scene fills
 * them, and later ones drop entries whose owner is gone. FixedUpdate casts a ray down from each
 * active owner, lays the shadow on what it hits, and fades and narrows it with the distance. IDs
 * are kept instead of pointers, so a destroyed object shows up as a failed look-up. A character
 * created later can be added through the AddToShadowArray message.
 */
#include "game/level/AiDirector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "game/GameLayers.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/CollisionEvent.h"
#include "physics/Convex.h"

namespace Quorvane {

AiDirector::AiDirector() { mHandlers = {{"AddToShadowArray", &AiDirector::AddToShadowArray}}; }

MetaData<AiDirector> AiDirector::ReflectedFields() {
    return {MakeReflectedField<AiDirector>("heightAllowance", &AiDirector::heightAllowance),
            MakeReflectedField<AiDirector>("LengthOfCheck", &AiDirector::LengthOfCheck),
            MakeReflectedField<AiDirector>("widthMultiplier", &AiDirector::widthMultiplier)};
}

void AiDirector::Awake() {
    maOwners.clear();
    maShadows.clear();
    maBaseWidths.clear();
}

void AiDirector::Init() { Awake(); }

void AiDirector::Update(float) {
    // Without a current scene SetUp returns early and leaves mbSetupDone false, so it is tried
    // again on the next frame.
    if (maOwners.IsEmpty() && maShadows.IsEmpty() && !mbSetupDone) SetUp();
    RemoveGoneOwners();
}

void AiDirector::SetUp() {
    SceneSystem* scenes = GameAccess::Scenes();
    if (!scenes || !scenes->GetCurrentScenePtr()) return;
    // The tag lists are reused by the next look-up: copy them.
    AutoArray<GameObject*> enemies;
    for (GameObject* enemy : scenes->FindGameObjectByTag(OString("Enemy"))) enemies.push_back(enemy);
    // The first player, when there is one, comes first.
    AutoArray<GameObject*> owners;
    const AutoArray<GameObject*>& players = scenes->FindGameObjectByTag(OString("Player"));
    if (!players.IsEmpty()) owners.push_back(players[0]);
    for (GameObject* enemy : enemies) owners.push_back(enemy);

    // The shadows get different depths behind their owners' z: -0.1, then -0.11, then -0.12. The
    // offset moves on only when an entry was really added.
    mfDepthOffset = -0.1f;
    for (GameObject* owner : owners) {
        if (!owner || !owner->IsActive() || GameAccess::IsMarkedForRemoval(*owner)) continue;
        if (AddEntry(*owner, true)) mfDepthOffset -= 0.01f;
    }
    // Also when nobody was found: characters that appear later get no shadow.
    mbSetupDone = true;
}

bool AiDirector::AddEntry(GameObject& owner, bool setActiveByCollider) {
    SceneSystem* scenes = GameAccess::Scenes();
    Math::Vector4 P = EnemyAccess::Position(owner);
    // This z lasts: Follow moves the shadow in x and y and keeps the depth given here.
    P[2] += mfDepthOffset;
    GameObject* shadow = scenes ? scenes->Instantiate(OString("Kemu_Shadow.qobj"), P) : nullptr;
    // No shadow, no entry: the three lists stay parallel.
    if (!shadow) return false;
    shadow->GetTransform().SetGlobalPosition(P);
    shadow->SetName(OString((std::string(owner.GetNamePtr()) + "_Shadow").c_str()));

    // An owner without a collider stores the last width worked out, so the lists keep equal
    // length; Follow leaves such a shadow alone.
    float fBaseWidth = mfLastBaseWidth;
    const Convex* collider = owner.GetComponent<Convex>();
    if (collider) {
        // A collider 2 wide with a multiplier of 0.5 gives u = 1, so an owner scaled by 3 gets a
        // shadow 3 wide. The height uses the same u, which keeps the owner's proportions.
        const float u = collider->GetScale()[0] * widthMultiplier;
        const Math::Vector4 ownerScale = owner.GetTransform().GetGlobalScale();
        fBaseWidth = mfLastBaseWidth = ownerScale[0] * u;
        Transform& transform = shadow->GetTransform();
        transform.SetGlobalScale(
            Math::Vector4(ownerScale[0] * u, ownerScale[1] * u, transform.GetGlobalScale()[2], 0.0f));
    }
    maOwners.push_back(owner.GetID());
    maShadows.push_back(shadow->GetID());
    maBaseWidths.push_back(fBaseWidth);
    // During set-up a shadow starts hidden when its owner's collider is switched off; shadows
    // added by message skip this.
    if (setActiveByCollider && collider) shadow->SetActive(collider->IsActive());
    return true;
}

void AiDirector::AddToShadowArray(GameObject* owner) {
    if (!owner) return;
    // Here the offset grows, unlike the set-up's.
    mfDepthOffset += 0.001f;
    AddEntry(*owner, false);
}

void AiDirector::RemoveGoneOwners() {
    for (uint64_t i = 0; i < maOwners.size();) {
        const GameObject* owner = GameAccess::FindByID(maOwners[i]);
        if (owner && !GameAccess::IsMarkedForRemoval(*owner)) {
            ++i;
            continue;
        }
        // The shadow may already be gone by itself; its entry is dropped all the same.
        if (GameObject* shadow = GameAccess::FindByID(maShadows[i])) shadow->Destroy();
        // The last entry moves into this place and is examined next.
        maOwners.FastRemove(i);
        // The same index is removed from all three lists in the same way, so the entries moved
        // into the gap still belong together.
        maShadows.FastRemove(i);
        maBaseWidths.FastRemove(i);
    }
}

void AiDirector::FixedUpdate(float) {
    if (!mbSetupDone) return;
    for (uint64_t i = 0; i < maShadows.size(); ++i) {
        GameObject* shadow = GameAccess::FindByID(maShadows[i]);
        GameObject* owner = GameAccess::FindByID(maOwners[i]);
        // An owner that is switched off keeps its entry, and its shadow stays as it last was.
        if (!shadow || !owner || !owner->IsActive()) continue;
        Follow(*owner, *shadow, maBaseWidths[i]);
    }
}

void AiDirector::Follow(GameObject& owner, GameObject& shadow, float baseWidth) const {
    const Convex* collider = owner.GetComponent<Convex>();
    if (!collider) return;
    Transform& transform = shadow.GetTransform();
    Math::Vector4 O = EnemyAccess::Position(owner);
    // The ray starts below the owner's position, by 0.3 of its scaled collider height: a collider
    // 2 high on an owner scaled by 100 lowers it by 60.
    O[1] -= collider->GetScale()[1] * owner.GetTransform().GetGlobalScale()[1] * 0.3f;
    const float z = transform.GetGlobalPosition()[2];
    transform.SetGlobalPosition(Math::Vector4(O[0], O[1], z, 1.0f));

    SpriteRenderer* sprite = shadow.GetComponent<SpriteRenderer>();
    CollisionEvent hit;
    // No ground within LengthOfCheck, as over a pit: the shadow has moved along with its owner but
    // is made invisible until ground is found again.
    if (!EnemyAccess::Ray(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f), O, LengthOfCheck, kEnemyGroundLayer, false, hit)) {
        if (sprite) sprite->SetAlpha(0.0f);
        return;
    }
    const Math::Vector4 C = hit.mContactPoint;
    // A trigger is no floor to lie on, so the shadow keeps its height and tilt, yet the fade below
    // still uses the distance to it.
    if (!EnemyAccess::FirstColliderIsTrigger(hit.mpOtherObject)) {
        transform.SetGlobalPosition(Math::Vector4(O[0], C[1] + heightAllowance, z, 1.0f));
        // A flat floor gives 0; the shadow's up follows the normal.
        const Math::Vector4& n = hit.mNormal;
        const float fLength = n.Magnitude();
        if (fLength > 0.0f) {
            // Rounding could push the quotient just past 1, where acos gives NaN; the clamp
            // prevents that.
            const float t = std::acos(std::clamp(n[1] / fLength, -1.0f, 1.0f));
            // acos gives the size of the tilt without its side, so the sign comes from x. A normal
            // of (0.6, 0.8) gives t of about 0.64 and a turn of -0.64.
            const float a = n[0] >= 0.0f ? -t : t;
            transform.SetRotation(Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(a)));
        }
    }
    if (sprite) {
        // With LengthOfCheck 200 and the ground 50 below, f is 0.75: three quarters opaque and
        // three quarters wide. The width is taken from baseWidth and not from the present scale,
        // which would shrink further on every step.
        const float f = 1.0f - std::fabs(O[1] - C[1]) / LengthOfCheck;
        sprite->SetAlpha(f);
        const Math::Vector4 scale = transform.GetGlobalScale();
        transform.SetGlobalScale(Math::Vector4(f * baseWidth, scale[1], scale[2], 0.0f));
    }
}

} // namespace Quorvane

void Quorvane::RegisterAiDirector() { BehaviourSystem::RegisterPrototype(new AiDirector()); }

Quorvane::Behaviour* AiDirectorClone() { return new Quorvane::AiDirector(); }
