/*
 * Takes a checkpoint through three stages: waiting, ring and glyphs. The hero's first touch stores
 * the spawn point, takes the controls and points the camera here; UpdateRing fills the ring and
 * gives both back once mfDuration has passed, and UpdateGlyphs then pulses the two glyphs in turn.
 * mfAccDt is the clock of both animated stages, so it is zeroed as each begins. Without a ring
 * neither animation runs.
 */
#include "game/level/CheckPoint.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/interface/DurationRatio.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

namespace Quorvane {

MetaData<CheckPoint> CheckPoint::ReflectedFields() {
    return {MakeReflectedField<CheckPoint>("mfDuration", &CheckPoint::mfDuration),
            MakeReflectedField<CheckPoint>("mfIntervals", &CheckPoint::mfIntervals),
            MakeReflectedField<CheckPoint>("mfAccDt", &CheckPoint::mfAccDt)};
}

void CheckPoint::Init() {
    mfAccDt = 0.0f;
    mbActivated = false;
    mbRingDone = false;
    mbBlueGlyph = true;
    mbRising = true;
    mpRingGlow = mpParticles = mpGlyphRed = mpGlyphBlue = nullptr;
    GameObject* owner = GetOwner();
    if (!owner) return;
    // If two children share a name, the later one is kept. Particles and glyphs are hidden here
    // until their stage comes.
    for (Transform* childTransform : owner->GetTransform().GetAllChild()) {
        GameObject* child = childTransform ? childTransform->GetOwner() : nullptr;
        if (GameAccess::IsNamed(child, "Ring_Glow")) {
            mpRingGlow = child;
        } else if (GameAccess::IsNamed(child, "Particles")) {
            mpParticles = child;
            child->SetActive(false);
        } else if (GameAccess::IsNamed(child, "GlyphRed") || GameAccess::IsNamed(child, "GlyphBlue")) {
            (GameAccess::IsNamed(child, "GlyphRed") ? mpGlyphRed : mpGlyphBlue) = child;
            if (SpriteRenderer* sprite = GameAccess::FirstSprite(child)) sprite->SetAlpha(0.0f);
        }
    }
}

// With on true the owner must exist; OnTriggerEnter checks that first. A call with true needs a
// later one with false, or the hero stays without controls.
void CheckPoint::HoldCamera(bool on) {
    GameAccess::SendTo("CharacterController", "DisableControls", on);
    GameObject* camera = GameAccess::Find("CameraAI");
    if (!on) {
        GameAccess::Send(camera, "ResetTarget");
        return;
    }
    const Math::Vector4 position = GetOwner()->GetTransform().GetGlobalPosition();
    GameAccess::Send(camera, "SetNewTarget", Math::Vector4(position[0], position[1], 0.0f, 0.0f));
}

void CheckPoint::OnTriggerEnter(GameObject* other) {
    GameObject* owner = GetOwner();
    if (mbActivated || !owner || !GameAccess::IsNamed(other, "CharacterController")) return;
    // No further trigger events: the checkpoint is reached once.
    if (Collider* trigger = owner->GetComponent<Collider>()) trigger->SetActive(false);
    HoldCamera(true);
    // Under the keys the hero reads at start-up, so a reload after a death starts here.
    const Math::Vector4 position = owner->GetTransform().GetGlobalPosition();
    GameAccess::WriteSpawnPosition(position[0], position[1]);
    GameAccess::SetActive(mpParticles, true);
    mbActivated = true;
    mfAccDt = 0.0f;
    // Without a ring there is nothing to wait for: hero and camera go back at once.
    if (!mpRingGlow) HoldCamera(false);
}

void CheckPoint::Update(float dt) {
    if (!mbActivated || !mpRingGlow) return;
    if (!mbRingDone) UpdateRing(dt);
    else UpdateGlyphs(dt);
}

void CheckPoint::UpdateRing(float dt) {
    mfAccDt += dt;
    // The ratio is written before the duration test so that the ring's last step still reaches the
    // sprite.
    if (SpriteRenderer* ring = GameAccess::FirstSprite(mpRingGlow))
        ring->SetOverride<float>("fRatio", DurationRatio::Of(mfAccDt, mfDuration));
    if (mfAccDt < mfDuration) return;
    HoldCamera(false);
    mbRingDone = true;
    mfAccDt = 0.0f;
    GameAccess::Send(GameAccess::FindChild(GameAccess::Find("UI Camera"), "White_Fader"), "StartFadeReverse");
}

// The clock runs up to mfIntervals and back down to zero, and the glyph changes at the bottom,
// where it is faded out. With mfIntervals 1 and steps of 0.25, blue takes four steps to rise and
// four to fall, then red does the same. Both glyphs are needed, or neither is shown.
void CheckPoint::UpdateGlyphs(float dt) {
    if (!mpGlyphRed || !mpGlyphBlue) return;
    mfAccDt += mbRising ? dt : -dt;
    if (SpriteRenderer* glyph = GameAccess::FirstSprite(mbBlueGlyph ? mpGlyphBlue : mpGlyphRed))
        glyph->SetAlpha(DurationRatio::Of(mfAccDt, mfIntervals) * kGlyphAlpha);
    if (mbRising) {
        if (mfAccDt >= mfIntervals) mbRising = false;
    } else if (mfAccDt <= 0.0f) {
        mbRising = true;
        mbBlueGlyph = !mbBlueGlyph;
    }
}

} // namespace Quorvane

void Quorvane::RegisterCheckPoint() { BehaviourSystem::RegisterPrototype(new CheckPoint()); }

Quorvane::Behaviour* CheckPointClone() { return new Quorvane::CheckPoint(); }
