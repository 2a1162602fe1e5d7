/*
 * Plays the slam's opening animation and then puts a rock in its place. The sprite stays hidden
 * until StartSkill shows it and starts the animation; Update waits for the animation to end, hides
 * the sprite again and calls SpawnRock. Direction and facing are stored and handed to the rock, so
 * they have to be set before the animation ends.
 */
#include "game/player/FormSlam.h"

#include "SkillSupport.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "game/player/MirrorScaleToFacing.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterFormSlam() { BehaviourSystem::RegisterPrototype(new FormSlam()); }

Quorvane::Behaviour* FormSlamClone() { return new Quorvane::FormSlam(); }

namespace Quorvane {

using namespace SkillSupport;

FormSlam::FormSlam() {
    mHandlers.insert({"SetKnockDirection", &FormSlam::SetKnockDirection});
    mHandlers.insert({"SetFacing", &FormSlam::SetFacing});
    mHandlers.insert({"StartSkill", &FormSlam::StartSkill});
}

MetaData<FormSlam> FormSlam::ReflectedFields() {
    return {MakeReflectedField<FormSlam>("mbActivate", &FormSlam::mbActivate)};
}

void FormSlam::Awake() {
    mpSprite = nullptr;
    mbSeenPlaying = false;
    mbRockSpawned = false;
    mbActivate = false;
    mbFacingRight = false;
}

void FormSlam::Init() {
    Awake();
    mpSprite = GameAccess::FirstSprite(GetOwner());
    // Hidden until the skill starts.
    if (mpSprite) mpSprite->SetActive(false);
}

void FormSlam::Update(float) {
    if (!mbActivate || !mpSprite) return;
    if (mpSprite->IsPlaying()) {
        // The end of the animation counts only after it has been seen playing. Otherwise an Update
        // before playback begins would spawn the rock too early.
        mbSeenPlaying = true;
    } else if (mbSeenPlaying && !mbRockSpawned) {
        mbRockSpawned = true;
        mpSprite->SetActive(false);
        SpawnRock();
    }
}

void FormSlam::SpawnRock() {
    GameObject* owner = GetOwner();
    SceneSystem* scenes = GameAccess::Scenes();
    if (!owner || !scenes) return;
    const Transform& transform = owner->GetTransform();
    const Math::Vector4 p = GameAccess::ThroughParent(transform, transform.GetPosition());
    const Math::Vector4 s = GameAccess::ThroughParent(transform, transform.GetScale());
    // The rock starts above the owner by 0.266 of the y scale: with a scale of 100 that is 26.6.
    // Its z is 0.5 less than the owner's.
    const Math::Vector4 q(p[0], p[1] + 0.266f * s[1], p[2] - 0.5f, p[3]);

    // One rock in the scene at a time, as long as the rock prefab carries the tag.
    const AutoArray<GameObject*> rocks = scenes->FindGameObjectByTag(OString("Form_Slam_Rock"));
    // Old rocks go before the new one is made, or the search could find the new one and destroy it
    // too.
    for (GameObject* rock : rocks) rock->Destroy();

    GameObject* rock = scenes->Instantiate(OString("Form_Slam_Child.qobj"), q);
    if (!rock) return;
    // StartSkill must be sent last: the rock takes the sign of its launch from the facing it
    // already holds.
    GameAccess::Send(rock, "SetKnockDirection", mKnockDirection);
    GameAccess::Send(rock, "SetFacing", mbFacingRight);
    GameAccess::Send(rock, "StartSkill");
}

void FormSlam::SetKnockDirection(const Math::Vector2& direction) { mKnockDirection = direction; }

void FormSlam::SetFacing(bool facingRight) {
    mbFacingRight = facingRight;
    MirrorScaleToFacing(GetOwner(), facingRight);
}

void FormSlam::StartSkill() {
    mbActivate = true;
    mpSprite = GameAccess::FirstSprite(GetOwner());
    // Without a sprite nothing will ever spawn.
    if (!mpSprite) return;
    mpSprite->SetActive(true);
    GameAccess::StartAnimation(mpSprite, 0u, mfAnimSpeed);
}

} // namespace Quorvane
