/*
 * Runs a breakable switch that pulses while it stands and shakes when struck. TakeForce starts the
 * shake and breaks the switch if the force is great enough; a collision with an object tagged
 * Form_Slam_Rock breaks it outright. Both ways meet in Break, which works once: it sends Activate
 * to the wall and the rune, then lowers the switch and changes its looks.
 */
#include "game/level/RuneSwitch.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "game/level/PropPulse.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/CollisionEvent.h"

namespace Quorvane {

RuneSwitch::RuneSwitch() { mHandlers = {{"TakeForce", &RuneSwitch::TakeForce}}; }

MetaData<RuneSwitch> RuneSwitch::ReflectedFields() {
    using X = RuneSwitch;
    return {MakeReflectedField<X>("mbIsActivated", &X::mbIsActivated),
            MakeReflectedField<X>("mbIsDown", &X::mbIsDown),
            MakeReflectedField<X>("mfPulseRate", &X::mfPulseRate),
            MakeReflectedField<X>("mfPulseIntensity", &X::mfPulseIntensity),
            MakeReflectedField<X>("mfBreakThreshhold", &X::mfBreakThreshhold),
            MakeReflectedField<X>("mfShakeDuration", &X::mfShakeDuration),
            MakeReflectedField<X>("mfShakeIntensity", &X::mfShakeIntensity),
            MakeReflectedField<X>("mfFrequency", &X::mfFrequency)};
}

void RuneSwitch::Init() {
    mShake.Reset();
    mfShakeClock = 0.0f;
    mfPulsePhase = 0.0f;
    mbShaking = false;
    mbShakeRight = false;
    // The IDs are kept instead of pointers, and Break looks the objects up again, since either may
    // be gone by then.
    mnWallID = GameAccess::IdOf(GameAccess::Find("SwitchWall"));
    mnRuneID = GameAccess::IdOf(GameAccess::Find("Switch1"));
}

void RuneSwitch::Update(float dt) {
    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());
    if (sprite) {
        // Without a sprite the phase stands still, but a shake further down still runs its time
        // out.
        PropPulse::Advance(mfPulsePhase, dt, mfPulseRate);
        PropPulse::Apply(sprite, mfPulsePhase, mfPulseIntensity);
    }
    if (!mbShaking) return;
    mShake.Step(mbShaking, mfShakeClock, dt, mfShakeIntensity, mfShakeDuration);
    // A negative time runs the shader's wave backwards, so the shake follows the side of the blow.
    const float fSign = mbShakeRight ? 1.0f : -1.0f;
    PropShake::Apply(sprite, 0.5f * mShake.GetIntensity(), mfShakeClock * mfFrequency * fSign);
}

void RuneSwitch::TakeForce(float force, Math::Vector2 direction) {
    // A blow during a shake neither restarts it nor turns its direction, yet can still break the
    // switch below.
    if (!mbShaking) {
        mShake.Start(mbShaking, mfShakeClock, mfShakeIntensity, mfShakeDuration);
        mbShakeRight = direction.x > 0.0f;
    }
    // A force exactly equal to the threshold does not break it.
    if (force > mfBreakThreshhold) Break();
}

void RuneSwitch::OnCollisionEnter(const CollisionEvent& event) {
    if (event.mpOtherObject && event.mpOtherObject->HasTag("Form_Slam_Rock")) Break();
}

void RuneSwitch::Break() {
    if (mbIsActivated) return;
    // Set before the messages go out, so that a handler leading back to Break finds it already
    // done. The field is reflected too, so a switch loaded as activated never sends them.
    mbIsActivated = true;
    GameAccess::Send(GameAccess::FindByID(mnWallID), "Activate");
    GameAccess::Send(GameAccess::FindByID(mnRuneID), "Activate");

    GameObject* owner = GetOwner();
    if (!owner) return;
    // mbIsDown is reflected as well, so a switch that was loaded lowered is not dropped a second
    // time.
    if (!mbIsDown) {
        Math::Vector4 position = owner->GetTransform().GetGlobalPosition();
        position[1] -= kDrop;
        owner->GetTransform().SetGlobalPosition(position);
        mbIsDown = true;
    }
    GameAccess::SetActive(GameAccess::FindChild(owner, "SwitchRockParticle"), true);
    // Its prompt (the key that breaks it) has nothing left to ask.
    GameAccess::SetActive(GameAccess::FindChild(owner, "RunePrompt"), false);
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(owner)) sprite->SetActive(false);
}

} // namespace Quorvane

void Quorvane::RegisterRuneSwitch() { BehaviourSystem::RegisterPrototype(new RuneSwitch()); }

Quorvane::Behaviour* RuneSwitchClone() { return new Quorvane::RuneSwitch(); }
