#include "game/interface/PlayerUIController.h"

#include <algorithm>
#include <string>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/BarEasing.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "objects/Transform.h"
#include "runtime/FileSystem.h"

namespace Quorvane {

namespace {

const Math::Vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Math::Vector4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// The counter's shake: trauma, its multiplier, magnitude and decay.
constexpr float kShakeTrauma = 0.5f;
constexpr float kShakeMult = 45.0f;
constexpr float kShakeMag = 20.0f;
constexpr float kShakeDecay = 2.0f;

// The texture of that resource file onto every unit-0 slot of the object's first sprite.
void PutTexture(GameObject* object, const char* file) {
    SpriteRenderer* sprite = GameAccess::FirstSprite(object);
    if (!sprite) return;
    const FileSystem* files = GameAccess::Files();
    GraphicsSystem* graphics = GameAccess::Graphics();
    if (!files || !graphics) return;
    const OString path = files->GetFromResource(file);
    sprite->SetTexture(graphics->LoadTexture(path.c_str()), 0);
}

} // namespace

PlayerUIController::PlayerUIController() {
    using P = PlayerUIController;
    mHandlers = {{"SetHealthPercentage", &P::SetHealthPercentage},
                 {"SetStaminaPercentage", &P::SetStaminaPercentage},
                 {"SetForceMode", &P::SetForceMode},
                 {"GoToHealthPercentage", &P::GoToHealthPercentage},
                 {"GoToStaminaPercentage", &P::GoToStaminaPercentage},
                 {"SetCounter", &P::SetCounter},
                 {"TakeImpact", &P::TakeImpact}};
}

MetaData<PlayerUIController> PlayerUIController::ReflectedFields() {
    using P = PlayerUIController;
    return {MakeReflectedField<P>("mfSpeed", &P::mfSpeed),
            MakeReflectedField<P>("mfStamSpeed", &P::mfStamSpeed),
            MakeReflectedField<P>("mfCounterDuration", &P::mfCounterDuration),
            MakeReflectedField<P>("mfCounterFadeDuration", &P::mfCounterFadeDuration),
            MakeReflectedField<P>("mfImpactStay", &P::mfImpactStay),
            MakeReflectedField<P>("mfImpactFade", &P::mfImpactFade)};
}

void PlayerUIController::Awake() {
    mbForceMode = true;
    mpHealth = mpMode = mpStamina = mpCounter = mpImpact = mpPlayer = nullptr;
    mnCombo = 0;
    mfCounterTimer = mfImpactTimer = 0.0f;
    mbImpactShowing = mbImpactFading = false;
}

void PlayerUIController::Init() {
    mnCombo = 0;
    mfImpactTimer = mfCounterTimer = 0.0f;
    mpHealth = mpMode = mpStamina = nullptr;
    mbImpactShowing = mbImpactFading = false;

    mpPlayer = GameAccess::Find("CharacterController");
    if (GameObject* owner = GetOwner()) {
        for (Transform* childTransform : owner->GetTransform().GetAllChild()) {
            GameObject* child = childTransform ? childTransform->GetOwner() : nullptr;
            if (GameAccess::IsNamed(child, "Health")) mpHealth = child;
            else if (GameAccess::IsNamed(child, "Mode")) mpMode = child;
            else if (GameAccess::IsNamed(child, "Stamina")) mpStamina = child;
            else if (GameAccess::IsNamed(child, "Combat Counter")) mpCounter = child;
            else if (GameAccess::IsNamed(child, "UI_Hit_Impact")) mpImpact = child;
        }
    }

    GameAccess::SetActive(GameAccess::FirstSprite(mpImpact), false);
    if (TextRenderer* counter = GameAccess::FirstText(mpCounter)) {
        counter->SetText(std::to_string(mnCombo));
        counter->SetActive(false);
    }
    SetForceMode(mbForceMode);
}

void PlayerUIController::SetHealthPercentage(float fraction) {
    mfHealth = std::clamp(fraction, 0.0f, 1.0f);
    mfHealthTarget = BarEasing::kNoTarget;
}

void PlayerUIController::SetStaminaPercentage(float fraction) {
    mfStamina = std::clamp(fraction, 0.0f, 1.0f);
    mfStaminaTarget = BarEasing::kNoTarget;
}

void PlayerUIController::SetForceMode(bool force) {
    mbForceMode = force;
    PutTexture(mpMode, force ? "Force.png" : "Form.png");
    PutTexture(mpStamina, force ? "force bar.png" : "form bar.png");
}

void PlayerUIController::GoToHealthPercentage(float fraction) { mfHealthTarget = std::clamp(fraction, 0.0f, 1.0f); }

void PlayerUIController::GoToStaminaPercentage(float fraction) { mfStaminaTarget = std::clamp(fraction, 0.0f, 1.0f); }

void PlayerUIController::SetCounter(unsigned int count) {
    GameAccess::Send(mpCounter, "InvokeShake", kShakeTrauma, kShakeMult, kShakeMag, kShakeDecay);
    mnCombo = count;
    mbCounterShowing = true;
    mbCounterFading = false;
    mfCounterTimer = 0.0f;
    if (TextRenderer* counter = GameAccess::FirstText(mpCounter)) {
        counter->SetAlpha(1.0f);
        counter->SetActive(true);
    }
}

void PlayerUIController::TakeImpact() {
    mbImpactShowing = true;
    mbImpactFading = false;
    mfImpactTimer = 0.0f;
}

void PlayerUIController::Update(float dt) {
    BarEasing::AdvanceWave(mfWave, dt);

    BarEasing::EaseFallSlowly(mfStamina, mfStaminaTarget, dt, mfStamSpeed);
    BarEasing::Draw(GameAccess::FirstSprite(mpStamina), mfStamina, mfStamina, mfWave, kWhite, kWhite);

    BarEasing::EaseRiseSlowly(mfHealth, mfHealthTarget, dt, mfSpeed);
    BarEasing::Trail(mfRedZone, mfHealth, dt, mfSpeed);
    BarEasing::Draw(GameAccess::FirstSprite(mpHealth), mfHealth, mfRedZone, mfWave, kWhite, kRed);

    if (mpCounter) UpdateCounter(dt);
    UpdateImpact(dt);
}

void PlayerUIController::UpdateCounter(float dt) {
    TextRenderer* counter = GameAccess::FirstText(mpCounter);
    if (!counter) return;
    if (mbCounterShowing) {
        counter->SetText(std::string("x").append(std::to_string(mnCombo)).append(" COMBO"));
        mfCounterTimer += dt;
        if (mfCounterTimer >= mfCounterDuration) {
            mfCounterTimer = 0.0f;
            mbCounterShowing = false;
            mbCounterFading = true;
        }
    }
    if (!mbCounterFading) return;
    counter->SetAlpha(1.0f - DurationRatio::Clamped(mfCounterTimer, mfCounterFadeDuration));
    mfCounterTimer += dt;
    // The hero's own combo timer counts the same fade down.
    GameAccess::Send(mpPlayer, "SetComboTimer", mfCounterFadeDuration - mfCounterTimer);
    if (mfCounterTimer >= mfCounterFadeDuration) {
        mfCounterTimer = 0.0f;
        mbCounterFading = false;
        counter->SetActive(false);
    }
}

void PlayerUIController::UpdateImpact(float dt) {
    SpriteRenderer* overlay = GameAccess::FirstSprite(mpImpact);
    if (!overlay) return;
    if (mbImpactShowing) {
        mfImpactTimer += dt;
        overlay->SetActive(true);
        overlay->SetAlpha(1.0f);
        if (mfImpactTimer >= mfImpactStay) {
            mbImpactShowing = false;
            mbImpactFading = true;
            mfImpactTimer = 0.0f;
        }
    } else if (mbImpactFading) {
        mfImpactTimer += dt;
        overlay->SetAlpha(std::clamp(1.0f - DurationRatio::Of(mfImpactTimer, mfImpactFade), 0.0f, 1.0f));
        if (mfImpactTimer >= mfImpactFade) {
            overlay->SetActive(false);
            mbImpactFading = false;
            mfImpactTimer = 0.0f;
        }
    }
}

} // namespace Quorvane

void Quorvane::RegisterPlayerUIController() { BehaviourSystem::RegisterPrototype(new PlayerUIController()); }

Quorvane::Behaviour* PlayerUIControllerClone() { return new Quorvane::PlayerUIController(); }
