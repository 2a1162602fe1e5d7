/*
 * Runs the entrance to a boss fight: when an object tagged "Player" enters the trigger, a
 * countdown starts, at its end the barrier closes and a video plays, and once the video is done
 * the player and the boss are released. Init has to run first, since it looks up the boss, the
 * player and the barrier and clears the flags that OnTriggerEnter and Update share. Update does
 * all the timed work and ends by switching its own object off.
 */
#include "game/bosses/BossIntro.h"

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/Renderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

namespace Quorvane {

MetaData<BossIntro> BossIntro::ReflectedFields() {
    return {MakeReflectedField<BossIntro>("timerSet", &BossIntro::timerSet),
            MakeReflectedField<BossIntro>("mbActivated", &BossIntro::mbActivated)};
}

void BossIntro::SetRendererShown(bool shown) const {
    if (Renderer* renderer = GetOwner() ? GetOwner()->GetComponent<Renderer>() : nullptr) renderer->SetActive(shown);
}

void BossIntro::Awake() { SetRendererShown(false); }

void BossIntro::Init() {
    if (!GetOwner()) return;
    mpBoss = GameAccess::Find("Salamander");
    mpPlayer = GameAccess::Find("CharacterController");
    mpBarrier = GameAccess::Find("BossBarrier_right");
    // Open while the hero walks in.
    if (Collider* barrier = mpBarrier ? mpBarrier->GetComponent<Collider>() : nullptr) barrier->SetTrigger(true);
    SetRendererShown(false);
    if (VideoRenderer* video = GetOwner()->GetComponent<VideoRenderer>()) video->ResetVideo();
    mbActivated = false;
    mbRevealed = false;
    mbTriggered = false;
}

void BossIntro::OnTriggerEnter(GameObject* other) {
    // A hero stepping back and forth before the video would roar and launch the boss each time.
    if (mbTriggered || !GetOwner() || !other || !other->HasTag("Player")) return;
    mbTriggered = true;
    // Holds for the countdown only: Update clears it when the time is up, while mbTriggered stays
    // set until Init.
    mbActivated = true;
    if (AudioSource* source = GetOwner()->GetComponent<AudioSource>()) source->Play();
    GameAccess::Send(mpBoss, "InitialLaunch");
}

void BossIntro::Update(float dt) {
    if (!GetOwner()) return;
    if (!mbRevealed) SetRendererShown(false);
    VideoRenderer* video = GetOwner()->GetComponent<VideoRenderer>();
    bool handOver = video && video->GetState() == VideoRenderer::eState_Done;
    if (mbActivated) {
        timerSet -= dt;
        // Has to be set before the video is shown, or the check at the top of the next Update
        // would hide it again. With timerSet at 2.0 this happens after about 1.8 seconds and the
        // video starts after 2.0; one long step past both limits does both, in this order.
        if (timerSet < 0.2f) mbRevealed = true;
        if (timerSet < 0.0f) {
            if (Collider* barrier = mpBarrier ? mpBarrier->GetComponent<Collider>() : nullptr)
                barrier->SetTrigger(false);
            GameAccess::SetActive(mpPlayer, false);
            if (video) {
                SetRendererShown(true);
                GameAccess::Send(mpBoss, "PlayIntroAudio");
                video->Play();
            } else {
                // Nothing to watch: the fight starts at once rather than never.
                handOver = true;
            }
            // With a video, later steps skip the countdown and only wait for eState_Done.
            mbActivated = false;
        }
    }
    if (!handOver) return;
    if (RigidBody* body = mpBoss ? mpBoss->GetComponent<RigidBody>() : nullptr)
        body->SetLinearDamping(Math::Vector2(0.999f, 0.0f), true);
    GameAccess::SetActive(mpPlayer, true);
    GameAccess::Send(mpBoss, "ShowUI");
    if (AiController* controller = mpBoss ? mpBoss->GetComponent<AiController>() : nullptr)
        controller->SetLocked(false);
    GetOwner()->SetActive(false);
}

} // namespace Quorvane

void Quorvane::RegisterBossIntro() { BehaviourSystem::RegisterPrototype(new BossIntro()); }

Quorvane::Behaviour* BossIntroClone() { return new Quorvane::BossIntro(); }
