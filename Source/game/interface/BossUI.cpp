/*
 * Shows a boss's health as a bar with a damage zone that shrinks behind it. Messages set the
 * target fraction or fade the parts, and Update eases the values and draws them through BarEasing.
 * Values move on in each Update, but drawing waits until a message has made the bar active.
 */
#include "game/interface/BossUI.h"

#include <algorithm>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/BarEasing.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Quorvane {

namespace {

constexpr const char* kFadedParts[] = {"B_Health", "B_UI_BG", "B_Name"};

void SendToParts(const char* message) {
    for (const char* name : kFadedParts) GameAccess::SendTo(name, message);
}

} // namespace

BossUI::BossUI() {
    mHandlers = {{"BossSetHealthPercentage", &BossUI::BossSetHealthPercentage},
                 {"BossGoToHealthPercentage", &BossUI::BossGoToHealthPercentage},
                 {"FadeHealth", &BossUI::FadeHealth}};
}

MetaData<BossUI> BossUI::ReflectedFields() {
    return {MakeReflectedField<BossUI>("mfSpeed", &BossUI::mfSpeed),
            MakeReflectedField<BossUI>("mfTargetHealth", &BossUI::mfTargetHealth)};
}

void BossUI::Awake() {
    mpBar = nullptr;
    mbActive = false;
}

// Should several children be named B_Health, the last one becomes the bar.
void BossUI::Init() {
    mpBar = nullptr;
    if (GameObject* owner = GetOwner())
        for (Transform* child : owner->GetTransform().GetAllChild())
            if (GameObject* object = child ? child->GetOwner() : nullptr; GameAccess::IsNamed(object, "B_Health"))
                mpBar = object;
    mbActive = false;
}

void BossUI::BossSetHealthPercentage(float fraction) {
    mfHealth = std::clamp(fraction, 0.0f, 1.0f);
    // Dropping the target keeps Update from easing away from the value just set.
    mfTargetHealth = BarEasing::kNoTarget;
}

void BossUI::BossGoToHealthPercentage(float fraction) {
    mbActive = true;
    mfTargetHealth = std::clamp(fraction, 0.0f, 1.0f);
}

void BossUI::FadeHealth(bool show) {
    if (mbActive) {
        // Stays active: the bar keeps following its sprite's alpha as it fades out.
        if (!show) SendToParts("StartFade");
        return;
    }
    // Hiding a bar that was not active needs no fade.
    if (!show) return;
    SendToParts("StartFadeReverse");
    mbActive = true;
}

void BossUI::Update(float dt) {
    BarEasing::AdvanceWave(mfWave, dt);
    // The health moves before the zone, so the zone trails this frame's value. On a hit from 0.8
    // to 0.6 the health drops at once, and the zone slides down from 0.8 at mfSpeed.
    BarEasing::EaseRiseSlowly(mfHealth, mfTargetHealth, dt, mfSpeed);
    BarEasing::Trail(mfDamageZone, mfHealth, dt, mfSpeed);
    if (!mbActive) return;
    SpriteRenderer* sprite = GameAccess::FirstSprite(mpBar);
    if (!sprite) return;
    // The shader gets its own colours, so the sprite's alpha is copied into them to let fades
    // show.
    const float alpha = sprite->GetTint()[3];
    BarEasing::Draw(sprite, mfHealth, mfDamageZone, mfWave, Math::Vector4(1.0f, 0.1333f, 0.05f, alpha),
                    Math::Vector4(1.0f, 0.66f, 0.0f, alpha));
}

} // namespace Quorvane

void Quorvane::RegisterBossUI() { BehaviourSystem::RegisterPrototype(new BossUI()); }

Quorvane::Behaviour* BossUIClone() { return new Quorvane::BossUI(); }
