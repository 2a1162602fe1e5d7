#include "game/bosses/WormHitBox.h"

#include <algorithm>
#include <cstring>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterWormHitBox() { BehaviourSystem::RegisterPrototype(new WormHitBox()); }

Quorvane::Behaviour* WormHitBoxClone() { return new Quorvane::WormHitBox(); }

namespace Quorvane {

namespace {

DataSheet* AppData() {
    DatabaseSystem* database = EngineCore::GetInstance()->GetSystem<DatabaseSystem>();
    return database ? database->GetAppDataSheet() : nullptr;
}

bool SheetHas(const DataSheet& sheet, const char* name) {
    for (const char* each : sheet.GetAllNames())
        if (each && std::strcmp(each, name) == 0) return true;
    return false;
}

} // namespace

WormHitBox::WormHitBox() {
    mHandlers.insert({"TakeDamage", &WormHitBox::TakeDamage});
    mHandlers.insert({"TakeStun", &WormHitBox::TakeStun});
    mHandlers.insert({"ToggleHostility", &WormHitBox::ToggleHostility});
}

MetaData<WormHitBox> WormHitBox::ReflectedFields() {
    return {MakeReflectedField<WormHitBox>("mfMaxHealth", &WormHitBox::mfMaxHealth),
            MakeReflectedField<WormHitBox>("mfCurHealth", &WormHitBox::mfCurHealth),
            MakeReflectedField<WormHitBox>("mfDamageOverride", &WormHitBox::mfDamageOverride)};
}

float WormHitBox::HealthFraction() const { return mfMaxHealth > 0.0f ? mfCurHealth / mfMaxHealth : 0.0f; }

void WormHitBox::ShowHealth() const {
    GameAccess::Send(GameAccess::Find("BossUI"), "BossGoToHealthPercentage", HealthFraction());
}

void WormHitBox::Init() {
    if (DataSheet* sheet = AppData()) {
        // Closed and opened again so the values come fresh from the file.
        sheet->CloseSheet(true);
        if (sheet->OpenSheet()) {
            // A sheet without a key (a fresh profile) keeps the reflected value.
            if (SheetHas(*sheet, "WormMaxHP")) mfMaxHealth = sheet->GetElement<float>(OString("WormMaxHP"));
            if (SheetHas(*sheet, "WormCurHP")) mfCurHealth = sheet->GetElement<float>(OString("WormCurHP"));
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
    mfFlashTimer += dt;
    if (mfFlashTimer >= kFlashSeconds) {
        mbFlash = false;
        mfFlashTimer = 0.0f;
    }
}

void WormHitBox::OnTriggerEnter(GameObject* other) {
    if (!mbHostile || !other || !other->HasTag("Player") || !GameAccess::IsNamed(other, "CharacterController"))
        return;
    GameAccess::Send(other, "TakeDamage", mfDamageOverride > 0.0f ? mfDamageOverride : kContactDamage, 0.0f);
}

void WormHitBox::TakeDamage(float damage) {
    const bool wasAlive = mfCurHealth > 0.0f;
    mfCurHealth = std::max(0.0f, mfCurHealth - damage);
    if (DataSheet* sheet = AppData(); sheet && sheet->OpenSheet()) {
        // Only an existing element is updated; none is added.
        if (SheetHas(*sheet, "WormCurHP")) sheet->SetElement<float>(OString("WormCurHP"), mfCurHealth);
        sheet->CloseSheet(true);
    }
    ShowHealth();
    if (mpController && mfCurHealth == 0.0f) {
        // The death goes out once: later hits on a dead worm send nothing more.
        if (wasAlive) GameAccess::Send(mpController, "WormDied");
        return;
    }
    mbFlash = true;
}

void WormHitBox::TakeStun(float seconds) { GameAccess::Send(GameAccess::Find("WormController"), "TakeStun", seconds); }

} // namespace Quorvane
