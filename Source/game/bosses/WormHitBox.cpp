/*
 * Keeps the worm's health, passes damage on to the saved sheet, the boss UI and the controller,
 * and hurts the player on contact. Init loads the health before showing it, and messages then
 * reach TakeDamage and TakeStun through mHandlers. TakeDamage only raises mbFlash; Update carries
 * the flash to the sprite and times it out.
 */
#include "game/bosses/WormHitBox.h"

#include <algorithm>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/DataSheet.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterWormHitBox() { BehaviourSystem::RegisterPrototype(new WormHitBox()); }

Quorvane::Behaviour* WormHitBoxClone() { return new Quorvane::WormHitBox(); }

namespace Quorvane {

WormHitBox::WormHitBox() {
    // The keys are the message names other objects send, so renaming one here breaks its senders.
    mHandlers.insert({"TakeDamage", &WormHitBox::TakeDamage});
    mHandlers.insert({"TakeStun", &WormHitBox::TakeStun});
    mHandlers.insert({"ToggleHostility", &WormHitBox::ToggleHostility});
}

MetaData<WormHitBox> WormHitBox::ReflectedFields() {
    return {MakeReflectedField<WormHitBox>("mfMaxHealth", &WormHitBox::mfMaxHealth),
            MakeReflectedField<WormHitBox>("mfCurHealth", &WormHitBox::mfCurHealth),
            MakeReflectedField<WormHitBox>("mfDamageOverride", &WormHitBox::mfDamageOverride)};
}

// A maximum of 0 or less gives an empty bar instead of a division by zero.
float WormHitBox::HealthFraction() const { return mfMaxHealth > 0.0f ? mfCurHealth / mfMaxHealth : 0.0f; }

void WormHitBox::ShowHealth() const {
    GameAccess::SendTo("BossUI", "BossGoToHealthPercentage", HealthFraction());
}

void WormHitBox::Init() {
    if (DataSheet* sheet = GameAccess::AppData()) {
        // Closed and opened again so the values come fresh from the file.
        sheet->CloseSheet(true);
        if (sheet->OpenSheet()) {
            // A sheet without a key (a fresh profile) keeps the reflected value.
            if (GameAccess::SheetHas(*sheet, "WormMaxHP")) mfMaxHealth = sheet->GetElement<float>(OString("WormMaxHP"));
            if (GameAccess::SheetHas(*sheet, "WormCurHP")) mfCurHealth = sheet->GetElement<float>(OString("WormCurHP"));
        }
    }
    ShowHealth();
    mpController = GameAccess::Find("WormController");
    mfFlashTimer = 0.0f;
}

void WormHitBox::Update(float dt) {
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner()))
        sprite->SetOverride<bool>("mbFlash", mfCurHealth > 0.0f && mbFlash);
    if (!mbFlash) return;
    // A new hit during a flash does not restart this timer, so quick hits share one flash period.
    mfFlashTimer += dt;
    if (mfFlashTimer >= kFlashSeconds) {
        mbFlash = false;
        mfFlashTimer = 0.0f;
    }
}

void WormHitBox::OnTriggerEnter(GameObject* other) {
    if (!mbHostile || !other || !other->HasTag("Player") || !GameAccess::IsNamed(other, "CharacterController"))
        return;
    // Only a positive mfDamageOverride replaces the standard contact damage; 0 or less means no
    // override.
    GameAccess::Send(other, "TakeDamage", mfDamageOverride > 0.0f ? mfDamageOverride : kContactDamage, 0.0f);
}

void WormHitBox::TakeDamage(float damage) {
    // Read before the subtraction, to tell the killing blow from later hits. With 30 health, a hit
    // of 50 leaves 0 and reports the death; the next hit finds wasAlive false.
    const bool wasAlive = mfCurHealth > 0.0f;
    mfCurHealth = std::max(0.0f, mfCurHealth - damage);
    if (DataSheet* sheet = GameAccess::AppData(); sheet && sheet->OpenSheet()) {
        // Only an existing element is updated; none is added.
        if (GameAccess::SheetHas(*sheet, "WormCurHP")) sheet->SetElement<float>(OString("WormCurHP"), mfCurHealth);
        sheet->CloseSheet(true);
    }
    ShowHealth();
    // Comparing with exactly 0 works because the clamp above yields 0 itself for a lethal hit.
    if (mpController && mfCurHealth == 0.0f) {
        // The death goes out once: later hits on a dead worm send nothing more.
        if (wasAlive) GameAccess::Send(mpController, "WormDied");
        return;
    }
    mbFlash = true;
}

// Stun is not tracked here; the controller receives the duration unchanged.
void WormHitBox::TakeStun(float seconds) { GameAccess::SendTo("WormController", "TakeStun", seconds); }

} // namespace Quorvane
