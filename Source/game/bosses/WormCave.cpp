/*
 * Drives a cave boss through a fixed chain of phases, kept in mnPhase. Stage 1 makes the worm
 * slide out, plays a video, lets it bite and pulls it back; the end of the bite switches on the
 * "Stage2" child. Stage 2 then leads through a transition and a build-up into the chase, which
 * ends at the "WormStopper". Stage only starts a chain, and Update moves it on by the shared timer
 * mfAccDt, by the video or by the end of an animation. Health is kept here and copied to the data
 * sheet.
 */
#include "game/bosses/WormCave.h"

#include <cstring>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Vector4.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "physics/Collider.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterWormCave() { BehaviourSystem::RegisterPrototype(new WormCave()); }

Quorvane::Behaviour* WormCaveClone() { return new Quorvane::WormCave(); }

namespace Quorvane {

namespace {

// Turns the camera towards a named waypoint and zooms over the given seconds. If the waypoint is
// not found, neither message is sent and the camera keeps its target.
void Aim(const char* waypointName, float zoom, float seconds) {
    GameObject* waypoint = GameAccess::Find(waypointName);
    if (!waypoint) return;
    Math::Vector4 at = waypoint->GetTransform().GetGlobalPosition();
    // Only x and y of the waypoint count as the target; its depth is dropped.
    at[2] = 0.0f;
    at[3] = 0.0f;
    GameAccess::SendTo("CameraAI", "SetNewTarget", at);
    GameAccess::SendTo("CameraAI", "SetZoom", zoom, seconds);
}

} // namespace

WormCave::WormCave() {
    // The keys are the message names that senders use, so renaming one here cuts off its senders
    // without a compile error.
    mHandlers.insert({"Stage", &WormCave::Stage});
    mHandlers.insert({"TakeDamage", &WormCave::TakeDamage});
}

MetaData<WormCave> WormCave::ReflectedFields() {
    return {MakeReflectedField<WormCave>("mfBiteTransitionDuration", &WormCave::mfBiteTransitionDuration),
            MakeReflectedField<WormCave>("mfChargeTransitionDuration", &WormCave::mfChargeTransitionDuration),
            MakeReflectedField<WormCave>("mfRoarOutToX", &WormCave::mfRoarOutToX),
            MakeReflectedField<WormCave>("mfAccDt", &WormCave::mfAccDt),
            MakeReflectedField<WormCave>("mfChaseSpeed", &WormCave::mfChaseSpeed),
            MakeReflectedField<WormCave>("mfRetreatDur", &WormCave::mfRetreatDur),
            MakeReflectedField<WormCave>("mfWormMaxHealth", &WormCave::mfWormMaxHealth),
            MakeReflectedField<WormCave>("mfWormCurHealth", &WormCave::mfWormCurHealth),
            MakeReflectedField<WormCave>("mfDelayBGM", &WormCave::mfDelayBGM)};
}

// A maximum of 0 or less gives 0 instead of a division by zero. The result is not clamped: damage
// beyond the remaining health makes it negative.
float WormCave::HealthFraction() const {
    return mfWormMaxHealth > 0.0f ? mfWormCurHealth / mfWormMaxHealth : 0.0f;
}

float WormCave::GetX() const { return GetOwner() ? GetOwner()->GetTransform().GetGlobalPosition()[0] : 0.0f; }

void WormCave::SetX(float x) {
    if (!GetOwner()) return;
    Math::Vector4 position = GetOwner()->GetTransform().GetGlobalPosition();
    position[0] = x;
    GetOwner()->GetTransform().SetGlobalPosition(position);
}

void WormCave::Init() {
    mfAccDt = 0.0f;
    mfBiteFrameTime = 0.1f;
    mbStage1 = mbStage2 = mbVideoStarted = false;
    mnPhase = ePhase_Waiting;
    mpBiteTrigger = mpIntro = mpAudio1 = mpAudio2 = nullptr;
    GameObject* self = GetOwner();
    if (!self) return;
    // The resting place of the worm: the slide starts here, the retreat ends here and the charge
    // begins here. It is read once, so the worm must stand in its start position when Init runs.
    mfStartX = GetX();
    mpBiteTrigger = GameAccess::FindChild(self, "BiteTrigger");
    // Off until the bite reaches its frame 7, so that touching the mouth earlier does nothing.
    if (mpBiteTrigger) mpBiteTrigger->SetActive(false);
    mfWormCurHealth = mfWormMaxHealth;
    if (DataSheet* sheet = GameAccess::AppData(); sheet && sheet->OpenSheet()) {
        // Every start of the cave gives the worm full points again.
        sheet->RemoveElement(OString("WormMaxHP"));
        sheet->RemoveElement(OString("WormCurHP"));
        sheet->SetElement<float>(OString("WormMaxHP"), mfWormMaxHealth);
        sheet->SetElement<float>(OString("WormCurHP"), mfWormCurHealth);
        sheet->CloseSheet(true);
    }
    mpIntro = GameAccess::Find("ZupIntro");
    // Goes through all children; if two share a name, the later one is kept. A missing source
    // stays null.
    for (Transform* child : self->GetTransform().GetAllChild()) {
        GameObject* object = child ? child->GetOwner() : nullptr;
        if (GameAccess::IsNamed(object, "AudioSource1")) mpAudio1 = object;
        if (GameAccess::IsNamed(object, "AudioSource2")) mpAudio2 = object;
    }
}

void WormCave::StartBite() {
    GameAccess::StartAnimation(GameAccess::FirstSprite(GetOwner()), "Bite", 0.086f, false);
    GameAccess::StopSound(mpAudio2);
    GameAccess::PlaySound(mpAudio2, "SFX_WormPreChomp.wav", 1.0f);
    mnPhase = ePhase_Bite;
}

// Moves the worm in a straight line over mfBiteTransitionDuration, then holds it until the video
// is done. From x 100 to 300 over 2 seconds, after 0.5 seconds the worm is at 100 + 200 * 0.25 =
// 150. A duration of 0 skips the movement, so it never gets to the division.
void WormCave::UpdateSlideOut(float dt) {
    mfAccDt += dt;
    if (mfAccDt < mfBiteTransitionDuration) {
        SetX(mfStartX + (mfRoarOutToX - mfStartX) * (mfAccDt / mfBiteTransitionDuration));
        return;
    }
    VideoRenderer* video = mpIntro ? mpIntro->GetComponent<VideoRenderer>() : nullptr;
    // Without the video there is nothing to wait for: on to the bite, so the hero
    // does not stay without controls.
    if (!video) {
        StartBite();
        return;
    }
    if (!mbVideoStarted) {
        mpIntro->SetActive(true);
        video->Play();
        // Play must be called only once, as this code runs on each step while the video lasts. Its
        // state is first looked at in a later step.
        mbVideoStarted = true;
        AudioSource* sound = mpIntro->GetComponent<AudioSource>();
        if (sound && sound->GetSound()) sound->Play();
        return;
    }
    if (video->GetState() == VideoRenderer::eState_Done) {
        mpIntro->SetActive(false);
        StartBite();
        GameAccess::StopSound(mpIntro);
    }
}

// Ties sound and bite trigger to the frames of the "Bite" animation, and moves on to the retreat
// when that animation has stopped.
void WormCave::UpdateBite() {
    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());
    if (!sprite) return;
    if (mpBiteTrigger) {
        const unsigned frame = sprite->GetCurrentIndex();
        AudioSource* own = GetOwner()->GetComponent<AudioSource>();
        // A frame can last for several updates; the IsPlaying check keeps the chomp from starting
        // over in each of them.
        if (frame == 4 && own && !own->IsPlaying()) {
            own->Stop();
            own->ChangeAudio("SFX_WormChomping.wav");
            own->SetVolume(3.0f);
            own->SetPitch(0.7f);
            own->Play();
        }
        if (frame == 7) {
            mpBiteTrigger->SetActive(true);
            const Transform& self = GetOwner()->GetTransform();
            Math::Vector4 at = self.GetGlobalPosition();
            const Math::Vector4 scale = self.GetGlobalScale();
            // The offset grows with the size of the worm: at a scale of 500 by 500 the trigger
            // sits 200 to the right of the centre and 100 below it.
            at[0] += 0.4f * scale[0];
            at[1] += -0.2f * scale[1];
            mpBiteTrigger->GetTransform().SetGlobalPosition(at);
            sprite->SetSpeed(mfBiteFrameTime);
            GameAccess::StopSound(mpAudio2);
        }
    }
    if (sprite->IsPlaying()) return;
    GameAccess::StartAnimation(sprite, "Rest", std::nullopt, false);
    // From here everything that stage 1 took away is given back: camera zoom, camera target and
    // the hero's controls.
    mnPhase = ePhase_Retreat;
    mfAccDt = 0.0f;
    GameAccess::SendTo("CameraAI", "SetZoom", 1.0f, 0.4f);
    GameAccess::SendTo("CameraAI", "ResetTarget");
    GameAccess::SendTo("CharacterController", "DisableControls", false);
    // Stage 2 can be reached only after the bite if its area starts switched off.
    if (GameObject* stage2 = GameAccess::FindChild(GetOwner(), "Stage2")) stage2->SetActive(true);
    if (mpBiteTrigger) mpBiteTrigger->SetActive(false);
}

void WormCave::Update(float dt) {
    GameObject* self = GetOwner();
    if (!self) return;
    switch (mnPhase) {
    case ePhase_SlideOut:
        UpdateSlideOut(dt);
        break;
    case ePhase_Bite:
        UpdateBite();
        break;
    case ePhase_ChargeTransition:
        mfAccDt += dt;
        if (mfAccDt >= mfChargeTransitionDuration) {
            // Stage 2 may arrive while the retreat is still running, so the worm is put exactly on
            // its start place before the charge.
            SetX(mfStartX);
            GameAccess::StartAnimation(GameAccess::FirstSprite(self), "ChargeBuildup", 0.24f, false);
            GameAccess::PlaySound(self, "SFX_WormGrowling.wav", 0.7f);
            mnPhase = ePhase_ChargeBuildup;
        }
        break;
    case ePhase_ChargeBuildup: {
        SpriteRenderer* sprite = GameAccess::FirstSprite(self);
        // The chase, and with it the hero's controls, waits for the whole "ChargeBuildup"
        // animation.
        if (!sprite || sprite->IsPlaying()) break;
        mnPhase = ePhase_Chase;
        GameAccess::SendTo("Main Camera", "InvokeShake", 100.0f, 15.0f, 16.0f, 0.01f);
        GameAccess::SendTo("Main Camera", "ChangeMagRotDepth", 0.01f, 0.01f);
        GameAccess::SendTo("CameraAI", "ResetTarget");
        GameAccess::SendTo("CameraAI", "SetZoom", 1.2f, 0.6f);
        GameAccess::SendTo("CharacterController", "DisableControls", false);
        if (Collider* collider = self->GetComponent<Collider>()) collider->SetActive(true);
        GameAccess::StartAnimation(sprite, "Charge", 0.08f, false);
        GameAccess::SendTo("RockFallController", "BlanketStart");
        GameAccess::PlaySound(self, "SFX_WormCharging.wav", 0.3f);
        break;
    }
    case ePhase_Chase:
        SetX(GetX() + dt * mfChaseSpeed);
        break;
    case ePhase_Retreat: {
        mfAccDt += dt;
        // A retreat of 0 or less is over at once, at the start.
        const float t = mfRetreatDur > 0.0f ? mfAccDt / mfRetreatDur : 1.0f;
        // Starts from the current place, not from where the retreat began, so the worm closes in
        // faster and faster. With the goal at 0, the worm at 100 and steps of a quarter of the
        // duration, x goes 75, 37.5, about 9.4 and then 0.
        const float x = GetX();
        SetX(x + (mfStartX - x) * t);
        if (mfAccDt >= mfRetreatDur) {
            mnPhase = ePhase_Waiting;
            mfAccDt = 0.0f;
        }
        break;
    }
    // While waiting or stopped the worm does nothing by itself; Stage or a trigger has to act.
    default:
        break;
    }
}

void WormCave::StageSounds(bool growl) {
    if (growl) {
        GameAccess::PlaySound(mpAudio1, "SFX_WormGrowling.wav", 0.5f);
        GameAccess::PlaySound(mpAudio2, "Worm_SlidingIn.wav", 0.1f);
    } else {
        GameAccess::PlaySound(mpAudio1, "BGM_Worm.wav", 1.0f);
    }
}

void WormCave::Stage(bool entered, const char* tag, int stage) {
    if (stage == 1) {
        GameAccess::SendTo("Main Camera", "InvokeShake", 500.0f, 40.0f, 32.0f, 0.4f);
        Aim("CinematicWaypoint1", 1.5f, 0.8f * mfBiteTransitionDuration);
        // The null check comes before strcmp, which must not be given a null pointer. Only the
        // first entry of the player starts the slide.
        if (mbStage1 || !entered || !tag || std::strcmp(tag, "Player") != 0) return;
        mfAccDt = 0.0f;
        mnPhase = ePhase_SlideOut;
        mbStage1 = true;
        GameAccess::SendTo("CharacterController", "DisableControls", true);
        StageSounds(true);
    } else if (stage == 2) {
        if (mbStage2) return;
        // The timer is shared by the phases and may still hold time from the retreat, which would
        // shorten the transition.
        mfAccDt = 0.0f;
        GameAccess::SendTo("CharacterController", "DisableControls", true);
        GameAccess::SendTo("BossUI", "FadeHealth", true);
        StageSounds(false);
        Aim("CinematicWaypoint2", 1.7f, 0.7f * mfChargeTransitionDuration);
        mnPhase = ePhase_ChargeTransition;
        mbStage2 = true;
    }
}

void WormCave::OnTriggerEnter(GameObject* other) {
    if (!other) return;
    // The phase check keeps a second contact from restarting the "End" animation and the shake.
    // Once stopped, Update no longer moves the worm.
    if (mnPhase != ePhase_Stopped && GameAccess::IsNamed(other, "WormStopper")) {
        mnPhase = ePhase_Stopped;
        GameAccess::StartAnimation(GameAccess::FirstSprite(GetOwner()), "End", std::nullopt, false);
        GameAccess::SendTo("Main Camera", "InvokeShake", 200.0f, 18.0f, 19.0f, 100.0f);
        GameAccess::SendTo("Main Camera", "ChangeMagRotDepth", 0.02f, 0.02f);
    }
    // Objects already marked for removal are skipped.
    if (other->HasTag("WormChargeInteractable") && !(other->GetFlags() & eObjFlag_Remove))
        GameAccess::Send(other, "ExecuteMechanic");
}

void WormCave::OnTriggerStay(GameObject* other) {
    if (GameAccess::IsNamed(other, "CharacterController")) GameAccess::Send(other, "TakeDamage", 100000000.0f, 0.0f);
}

// The health drops even if the sheet cannot be opened. With 500 of 500 points, a hit of 50 sends
// 0.9 to the health bar.
void WormCave::TakeDamage(float damage) {
    mfWormCurHealth -= damage;
    GameAccess::SendTo("BossUI", "BossGoToHealthPercentage", HealthFraction());
    if (DataSheet* sheet = GameAccess::AppData(); sheet && sheet->OpenSheet()) {
        bool present = false;
        for (const char* each : sheet->GetAllNames()) present = present || (each && std::strcmp(each, "WormCurHP") == 0);
        // Only updates an entry that Init has written; damage alone does not create one.
        if (present) sheet->SetElement<float>(OString("WormCurHP"), mfWormCurHealth);
        sheet->CloseSheet(true);
    }
}

} // namespace Quorvane
