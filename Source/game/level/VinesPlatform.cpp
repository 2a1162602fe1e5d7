/*
 * Runs a platform hung on vines. TakeForce shakes it, and ExecuteMechanic burns the vines and lets
 * the child named Platform drop. Update takes one of two paths: during a shake ShakeStep sets all
 * the shader values, otherwise the glow is refreshed and burnt vines are hidden. mbFall is final
 * until the next Awake or Init and also shuts out new shakes. The owner's own sprite counts as a
 * vine.
 */
#include "game/level/VinesPlatform.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "game/level/InteractableSheet.h"
#include "game/level/PropPulse.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

GameObject* OwnerOf(const Transform* transform) { return transform ? transform->GetOwner() : nullptr; }

} // namespace

VinesPlatform::VinesPlatform() {
    mHandlers = {{"ExecuteMechanic", &VinesPlatform::ExecuteMechanic}, {"TakeForce", &VinesPlatform::TakeForce}};
}

MetaData<VinesPlatform> VinesPlatform::ReflectedFields() {
    using X = VinesPlatform;
    return {MakeReflectedField<X>("mbFall", &X::mbFall),
            MakeReflectedField<X>("mbShake", &X::mbShake),
            MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mfFrequency", &X::mfFrequency),
            MakeReflectedField<X>("mfAccuDt", &X::mfAccuDt),
            MakeReflectedField<X>("mfPulseRate", &X::mfPulseRate),
            MakeReflectedField<X>("mfPulseIntensity", &X::mfPulseIntensity),
            MakeReflectedField<X>("mfBurnIntensity", &X::mfBurnIntensity)};
}

void VinesPlatform::Awake() {
    mbFall = mbShake = false;
    mpPlatform = nullptr;
}

void VinesPlatform::Init() {
    mbFall = mbShake = false;
    // If the sheet cannot be read, these three fields keep the values stored with the prop.
    InteractableSheet::Read({{"Vines_Intensity", &mfShakeIntensity},
                             {"Vines_Shake_Duration", &mfShakeDuration},
                             {"Vines_Frequency", &mfFrequency}});
    // Looked up once here; ExecuteMechanic uses the pointer later and does without the drop if
    // there was no such child.
    mpPlatform = GameAccess::FindChild(GetOwner(), "Platform");
    mfPulsePhase = 0.0f;
}

void VinesPlatform::Update(float dt) {
    // Advanced before the branch, so the platform's pulse runs on evenly through a shake.
    PropPulse::Advance(mfPulsePhase, dt, mfPulseRate);
    if (mbShake) {
        // Burnt vines are not hidden on this path. If the burn starts during a shake, the fade
        // waits until the shake is over.
        ShakeStep(dt);
        return;
    }
    GameObject* owner = GetOwner();
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(owner)) {
        sprite->SetOverride<float>("VineShearBloom", BurnGlow());
        FadeWhenBurnt(sprite);
    }
    if (!owner) return;
    for (Transform* child : owner->GetTransform().GetAllChild()) {
        GameObject* object = OwnerOf(child);
        if (GameAccess::IsNamed(object, "Vines")) {
            if (SpriteRenderer* sprite = GameAccess::FirstSprite(object)) {
                sprite->SetOverride<float>("VineShearBloom", BurnGlow());
                FadeWhenBurnt(sprite);
            }
        } else if (GameAccess::IsNamed(object, "Platform")) {
            // Only the platform pulses; the vines get the burn glow instead.
            PropPulse::Apply(GameAccess::FirstSprite(object), mfPulsePhase, mfPulseIntensity);
        }
    }
}

void VinesPlatform::ShakeStep(float dt) {
    mShake.Step(mbShake, mfAccuDt, dt, mfShakeIntensity, mfShakeDuration);
    GameObject* owner = GetOwner();
    SpriteRenderer* own = GameAccess::FirstSprite(owner);
    // The owner's own sprite is required: without it the children do not sway either, though the
    // shake has already been stepped and still ends in time.
    if (!own) return;
    const float fIntensity = mShake.GetIntensity();
    // The sign mirrors the sway, so a blow towards the right and one towards the left start in
    // opposite directions.
    const float fTime = mbShakeRight ? mfFrequency * mfAccuDt : -(mfFrequency * mfAccuDt);
    PropShake::Apply(own, fIntensity, fTime);
    own->SetOverride<float>("VineShearBloom", BurnGlow());
    for (Transform* child : owner->GetTransform().GetAllChild()) {
        GameObject* object = OwnerOf(child);
        SpriteRenderer* sprite = GameAccess::FirstSprite(object);
        if (!sprite) continue;
        if (GameAccess::IsNamed(object, "Vines")) {
            PropShake::Apply(sprite, fIntensity, fTime);
            sprite->SetOverride<float>("VineShearBloom", BurnGlow());
        } else if (GameAccess::IsNamed(object, "Platform")) {
            // The heavy platform sways half as far as the vines.
            PropShake::Apply(sprite, fIntensity * 0.5f, fTime);
            PropPulse::Apply(sprite, mfPulsePhase, mfPulseIntensity);
        }
    }
}

void VinesPlatform::FadeWhenBurnt(SpriteRenderer* sprite) const {
    // Both tests are needed: a vine that merely stands still before the burn is not playing
    // either, and must stay visible.
    if (mbFall && !sprite->IsPlaying()) sprite->SetAlpha(0.0f);
}

void VinesPlatform::TakeForce(float, Math::Vector2 direction) {
    // A second blow is dropped whole, so it changes neither the strength nor the side of a running
    // shake.
    if (mbShake || mbFall) return;
    mShake.Start(mbShake, mfAccuDt, mfShakeIntensity, mfShakeDuration);
    // A blow with no sideways part counts as one to the left.
    mbShakeRight = direction.x > 0.0f;
}

void VinesPlatform::Burn(SpriteRenderer* sprite) {
    if (!sprite) return;
    sprite->Stop();
    // A renderer without a burn sheet keeps showing what it shows.
    if (sprite->GetAnimationsSize() > 1) sprite->SetAnimation(1u);
    sprite->SetSpeed(kBurnSecondsPerFrame);
    sprite->Play();
}

void VinesPlatform::ExecuteMechanic() {
    // Repeated messages would otherwise push the platform again and restart the burn.
    if (mbFall) return;
    if (mpPlatform) {
        if (Convex* collider = mpPlatform->GetComponent<Convex>())
            collider->SetScale(Math::Vector4(1.09f, 0.84f, 1.0f, 0.0f));
        if (RigidBody* body = mpPlatform->GetComponent<RigidBody>()) {
            // The body is woken along with the gravity switch, since a sleeping body would stay
            // hanging.
            body->SetSleeping(false);
            body->Set_ToggleGravity(true);
            // A static body is not moved by impulses, so only the others get the small upward kick
            // before they drop.
            if (!body->Get_IsStaticState()) body->AddLinearImpulse(Math::Vector4(0.0f, 10.0f, 0.0f, 0.0f));
        }
    }
    mbFall = true;
    // This is also the shake's clock. A running shake keeps its remaining time, which mShake
    // holds, and only its wave starts over.
    mfAccuDt = 0.0f;
    GameObject* owner = GetOwner();
    Burn(GameAccess::FirstSprite(owner));
    if (!owner) return;
    for (Transform* child : owner->GetTransform().GetAllChild())
        if (GameObject* object = OwnerOf(child); GameAccess::IsNamed(object, "Vines"))
            Burn(GameAccess::FirstSprite(object));
}

} // namespace Quorvane

void Quorvane::RegisterVinesPlatform() { BehaviourSystem::RegisterPrototype(new VinesPlatform()); }

Quorvane::Behaviour* VinesPlatformClone() { return new Quorvane::VinesPlatform(); }
