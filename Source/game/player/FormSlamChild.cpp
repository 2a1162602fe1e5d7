/*
 * Drives the slam's rock: StartSkill launches it sideways, and its first contact with a solid
 * collider sets off particles, sound, shake and the area hits. The body is inactive from Init
 * until the launch and again after the impact. The impact sets mbDying, which shuts out further
 * collisions and lets Update count down to the owner's destruction. SetFacing has to come before
 * StartSkill, which picks the launch side from it.
 */
#include "game/player/FormSlamChild.h"

#include "SkillSupport.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "game/player/MirrorScaleToFacing.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/eObjFlag.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"

void Quorvane::RegisterFormSlamChild() { BehaviourSystem::RegisterPrototype(new FormSlamChild()); }

Quorvane::Behaviour* FormSlamChildClone() { return new Quorvane::FormSlamChild(); }

namespace Quorvane {

namespace {

constexpr float kDeathDelay = 4.0f;          // seconds
constexpr float kFastFallSpeed = -180.0f;    // world units per second: below it the landed-on object is hurt
constexpr float kSettleLow = -50.0f;         // between these vertical speeds the body turns static
constexpr float kSettleHigh = 10.0f;

} // namespace

FormSlamChild::FormSlamChild() {
    mHandlers.insert({"SetKnockDirection", &FormSlamChild::SetKnockDirection});
    mHandlers.insert({"SetFacing", &FormSlamChild::SetFacing});
    mHandlers.insert({"StartSkill", &FormSlamChild::StartSkill});
}

MetaData<FormSlamChild> FormSlamChild::ReflectedFields() {
    return {MakeReflectedField<FormSlamChild>("mfDeathDelay", &FormSlamChild::mfDeathDelay)};
}

void FormSlamChild::Awake() {
    mpRigidBody = nullptr;
    mbDying = false;
}

void FormSlamChild::Init() {
    mfDeathDelay = kDeathDelay;
    mbDying = false;
    mpMainCamera = GameAccess::Find("Main Camera");
    mpPlayer = GameAccess::Find("CharacterController");
    mpInput = GameAccess::Input();

    GameObject* owner = GetOwner();
    mpRigidBody = owner ? owner->GetComponent<RigidBody>() : nullptr;
    if (owner) {
        // The last direct child of that name.
        for (Transform* child : owner->GetTransform().GetAllChild())
            if (GameObject* object = child ? child->GetOwner() : nullptr;
                object && object->GetName() == OString("Slam_HitBox"))
                mpSlamHitBox = object;
    }
    // Holds the rock back until StartSkill switches the body on.
    if (mpRigidBody) mpRigidBody->SetActive(false);

    SkillSupport::ReadSkillSheet("Form_Skills.qdata", {{"Slam_Damage", &mfSlamDamage},
                                    {"Slam_Knockback", &mfSlamKnockback},
                                    {"Slam_Launch_Force", &mfLaunchForce}});
    GameAccess::Send(mpPlayer, "FormT2Audio", "FormT2_FlingOnly.wav");
}

void FormSlamChild::Update(float dt) {
    if (!mbDying) return;
    mfDeathDelay -= dt;
    if (mfDeathDelay < 0.0f)
        if (GameObject* owner = GetOwner()) owner->Destroy();
}

void FormSlamChild::OnCollisionEnter(const CollisionEvent& event) {
    GameObject* other = event.mpOtherObject;
    // A rock without a body is never launched and ignores what it touches.
    if (!other || (other->GetFlags() & eObjFlag_Remove) || mbDying || !mpRigidBody) return;
    GameObject* owner = GetOwner();

    const Collider* otherCollider = other->GetComponent<Collider>();
    // Triggers and objects without a collider do not set off the impact, but the speed checks
    // below still run for them.
    if (!mbImpacted && otherCollider && !otherCollider->IsTrigger()) {
        if (mpInput) mpInput->InvokeVibration(1.0f, 30.0f, 4.8f, -0.3f);
        GameAccess::Send(mpMainCamera, "InvokeShake", mfLaunchForce, 80.0f, 40.0f, 4.0f);
        // The owner stays in the scene for kDeathDelay after the impact. Its circle must therefore
        // stop blocking, its body stop moving and its sprite turn invisible, while the hit box's
        // particles play.
        if (Circle* circle = owner ? owner->GetComponent<Circle>() : nullptr) circle->SetTrigger(true);
        if (mpRigidBody) mpRigidBody->SetActive(false);
        if (ParticleEmitter* emitter = mpSlamHitBox ? mpSlamHitBox->GetComponent<ParticleEmitter>() : nullptr)
            emitter->SetActive(true);
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(owner)) sprite->SetAlpha(0.0f);
        mbImpacted = true;
        mbDying = true;
        GameAccess::Send(mpSlamHitBox, "InvokeAudio", "FormT2_Slam_01.wav");
        GameAccess::Send(mpSlamHitBox, "SendForce", mfSlamKnockback * 10.0f, Math::Vector2(0.0f, 1.0f));
        // The area gets half: with a slam damage of 40 that is 20. The touched object is sent the
        // full 40 separately below if the fall was fast enough.
        GameAccess::Send(mpSlamHitBox, "SendDamage", mfSlamDamage * 0.5f);
    }

    // Still reached in the call that has just set mbDying, since that flag is tested at the top.
    // Later contacts do not get here.
    const float vy = mpRigidBody->GetLinearVelocity()[1];
    if (vy < kFastFallSpeed) {
        GameAccess::Send(other, "TakeDamage", mfSlamDamage);
        GameAccess::Send(other, "TakeForce", mfSlamKnockback * 3000000.0f, mKnockDirection);
    }
    // Between the two thresholds nothing happens: at -100 the object is not hurt and the body is
    // not made static, while at -20 it turns static.
    if (vy > kSettleLow && vy < kSettleHigh) mpRigidBody->Set_IsStatic(true);
}

void FormSlamChild::SetKnockDirection(const Math::Vector2& direction) { mKnockDirection = direction; }

void FormSlamChild::SetFacing(bool facingRight) {
    mbFacingRight = facingRight;
    MirrorScaleToFacing(GetOwner(), facingRight);
}

void FormSlamChild::StartSkill() {
    mpRigidBody = GetOwner() ? GetOwner()->GetComponent<RigidBody>() : nullptr;
    if (!mpRigidBody) return;
    mpRigidBody->SetActive(true);
    // The mass is multiplied in because an impulse changes speed by its size divided by the mass.
    // At force 12 and scale 1, a rock of mass 2 gets an impulse of 24 and gains a speed of 12.
    float x = mfLaunchForce * mpRigidBody->GetMass() * mfLaunchScale;
    if (!mbFacingRight) x = -x;
    mpRigidBody->AddLinearImpulse(Math::Vector4(x, 0.0f, 0.0f, 0.0f));
}

} // namespace Quorvane
