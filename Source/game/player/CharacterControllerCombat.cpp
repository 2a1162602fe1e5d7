// The hero's combat states (attack chain, casts, flinch, death and respawn) and
// the DownSmash tremor.
#include <cmath>

#include "CharacterControllerStates.h"
#include "game/GameAccess.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector2.h"
#include "game/GameLayers.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/SceneSystem.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"
#include "runtime/TimeSystem.h"

namespace Quorvane {

namespace {

// The last direct child of "UI Camera" named "Fader", or null.
GameObject* FindFader(GameObject* uiCamera) {
    if (!uiCamera) return nullptr;
    GameObject* fader = nullptr;
    for (Transform* child : uiCamera->GetTransform().GetAllChild()) {
        GameObject* object = child ? child->GetOwner() : nullptr;
        if (object && object->GetName() == OString("Fader")) fader = object;
    }
    return fader;
}

} // namespace

// ---------------------------------------------------------------------------
// the tremor

void CharacterController::SetTremor(bool on) {
    // Landing::Enter turns the tremor on after a DownSmash, and Landing::Exit turns it off after
    // every landing, so the off call also comes when no tremor was started.
    GameObject* tremor = nullptr;
    if (GetOwner()) {
        for (Transform* child : GetOwner()->GetTransform().GetAllChild()) {
            GameObject* object = child ? child->GetOwner() : nullptr;
            if (object && object->GetName() == OString("TremorFX")) {
                tremor = object;
                break;
            }
        }
    }
    // The emitter gates the whole effect: if the hero has no TremorFX child, or that child has no
    // ParticleEmitter, the camera shake, damage and force are skipped too.
    ParticleEmitter* emitter = tremor ? tremor->GetComponent<ParticleEmitter>() : nullptr;
    if (!emitter) return;
    if (on) {
        GameAccess::Send(mpMainCamera, "InvokeShake", 100.0f, 10.0f, 8.0f, 8.0f);
        for (Emitter& each : emitter->GetEmitters()) each.StartEmission();
        // The DownSmash deals its damage here, at the landing, and not in Casting::Enter. The
        // force points straight up at four times the attack knockback, against two for the fourth
        // hit of a chain and seven for the Uppercut.
        GameAccess::Send(tremor, "SendDamage", mfAttackPower);
        GameAccess::Send(tremor, "SendForce", mfAttackKnockback * 4.0f, Math::Vector2(0.0f, 1.0f));
    } else {
        for (Emitter& each : emitter->GetEmitters()) each.StopEmission();
    }
}

// ---------------------------------------------------------------------------
// Attacking

bool CharacterController::Attacking::Enter() {
    // Runs on a fresh attack and again from Update for every chained hit, so all that belongs to
    // one hit is reset here, while the chain count carries over.
    CharacterController& c = mController;
    c.SetPlatformIgnore(false);
    c.mfTimer = c.mfAttackDelay;
    // Counts 1, 2, 3, 4 and back to 1. Zero means that no chain is running, which is how Exit
    // leaves it. Because 4 wraps, the value stays within 1 to 4, and chain - 1 can index the two
    // sound tables below.
    c.mnCurrentAttackChain = (c.mnCurrentAttackChain == 0 || c.mnCurrentAttackChain == 4)
                                 ? 1
                                 : c.mnCurrentAttackChain + 1;
    const bool bFourth = c.mnCurrentAttackChain == 4;
    // Hits 1 to 3 use sheets 3 to 5. The fourth uses sheet 6 while mbIsInForce is set and sheet 7
    // otherwise, and its timer is twice as long: a delay of 0.4 gives 0.8.
    unsigned int sheet = static_cast<unsigned int>(c.mnCurrentAttackChain + 2);
    if (bFourth) {
        c.mfTimer = 2.0f * c.mfAttackDelay;
        if (!c.mbIsInForce) sheet = 7;
    }
    GameAccess::SendToAll("TutorialComplete", bFourth ? 2 : 1);

    if (c.HasBothSources()) {
        static constexpr const char* kHitBoxSounds[] = {"Kemu_Attack1.wav", "Kemu_Attack2.wav", "Kemu_Attack3.wav",
                                                        "Kemu_Attack1.wav"};
        static constexpr const char* kOwnSounds[] = {"kemu_strike01.wav", "kemu_strike02.wav", "kemu_strike03.wav",
                                                     "kemu_strike02.wav"};
        const int hit = c.mnCurrentAttackChain - 1;
        c.mpAudio->Stop();
        c.mpHitBoxAudio->SetVolume(0.6f);
        c.mpHitBoxAudio->SetFrequency(1.1f);
        c.mpHitBoxAudio->SetPitch(1.6f);
        c.mpAudio->SetVolume(0.6f);
        c.mpAudio->SetFrequency(1.05f);
        c.mpAudio->SetPitch(1.0f);
        c.mpHitBoxAudio->ChangeAudio(kHitBoxSounds[hit]);
        c.mpAudio->ChangeAudio(kOwnSounds[hit]);
        c.mpHitBoxAudio->Play();
        c.mpAudio->Play();
    }

    if (!c.mbGrounded) {
        if (!c.IsBodyStatic()) {
            // The vertical speed is replaced before the impulse is added, so the lift is the same
            // however fast the hero was falling. The impulse is a jump's times 1.1 / 5, or 22%: a
            // jump strength of 500 adds 110 to the upward speed, since the mass cancels out.
            const Math::Vector4 v = c.mpRigidBody->GetLinearVelocity();
            c.mpRigidBody->SetLinearVel(Math::Vector4(v[0], 1.0f, v[2], 0.0f));
            c.mpRigidBody->AddLinearImpulse(
                Math::Vector4(0.0f, c.mfJumpStrength / 5.0f * c.mpRigidBody->GetMass() * 1.1f, 0.0f, 0.0f));
        }
        // In the air the third hit restarts the count: the fourth is never reached.
        if (c.mnCurrentAttackChain == 3) c.mnCurrentAttackChain = 1;
    }

    // The animation is spread over the whole hit: with a timer of 0.4 and 8 frames, each frame
    // gets 0.05. The sheet was chosen before the air rule reset the count, so the third air hit
    // still shows its own animation.
    GameAccess::StartAnimation(c.mpSprite, sheet, c.mfTimer / static_cast<float>(c.FrameCountOf(sheet)));
    c.mbSpammedAttack = false;
    c.mbSpammedCast = false;
    c.mbHitSent = false;

    float push = c.mfInternalForceMultiplier * c.mfAttackPushfoward * (bFourth ? 8.0f : 1.0f);
    if (!c.mbFaceRight) push = -push;
    if (!c.IsBodyStatic()) c.mpRigidBody->AddLinearImpulse(Math::Vector4(push, 0.0f, 0.0f, 0.0f));
    return true;
}

// The timer counts down from mfAttackDelay, or twice that on the fourth hit, and every window
// below is a fraction of mfAttackDelay left on it. Several requests may be made in one call; their
// order matters because a later one replaces an earlier one.
void CharacterController::Attacking::Update(float dt) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    // ReadHorizontalInput can turn the hero near the end of the hit. The facing from the start of
    // the call is kept so that a chained attack or cast goes on the same way instead of flipping.
    const bool f0 = c.mbFaceRight;
    const float delay = c.mfAttackDelay;
    c.mfTimer -= dt;
    if (c.mfTimer < 0.0f && c.mbGrounded) c.Request(eState_Idling);
    if (!c.mbDisableControls) {
        if (c.mfTimer < 0.15f * delay && c.ReadHorizontalInput()) c.Request(eState_Running);
        if (c.mpRigidBody->GetLinearVelocity()[1] < -5.0f && c.mfTimer <= 0.0f && !c.mbGrounded)
            c.Request(eState_Falling);
        const bool bSkillY = input.GetButtonDown("Skill Y");
        // Input is buffered: a press counts once less than 70% of the delay is left and is acted
        // on below 15%. With a delay of 0.4 that is below 0.28 and below 0.06.
        if (c.mfTimer < 0.7f * delay && (bSkillY || input.GetButtonDown("Skill B"))) {
            c.mbSpammedCast = true;
            c.mnSkillSlot = bSkillY ? 1 : 2;
        }
        if (input.GetButtonDown("Attack") && !c.mbSpammedAttack && c.mfTimer < 0.7f * delay)
            c.mbSpammedAttack = true;
        // Up is followed only on the ground, because in the air mbCanDoubleJump records whether
        // the aerial skill is still unused.
        if (c.mbGrounded) c.TrackUp();
    }
    if (c.mbHitPending) c.Request(eState_Flinching);

    if (c.mfTimer < 0.15f * delay) {
        if (c.mbSpammedAttack) {
            // The next hit starts in this frame, without leaving the state.
            c.mbFaceRight = f0;
            c.Request(eState_Attacking);
            // Enter is called directly, so Exit does not clear the chain count and the next hit
            // can follow on from it. Enter also refills the timer and clears mbHitSent, so the
            // strike test below already works on the new hit and waits for its time.
            Enter();
        } else if (c.mbSpammedCast && c.mbGrounded) {
            c.mbFaceRight = f0;
            c.Request(eState_Casting);
        }
    }

    const bool bFourth = c.mnCurrentAttackChain == 4;
    // The strike comes early in the swing. A normal hit starts at 1.0 delay and strikes below
    // 0.75, so after a quarter of the delay; the fourth starts at 2.0 and strikes below 1.85, so
    // after 0.15 of it.
    const float hitTime = (bFourth ? 1.85f : 0.75f) * delay;
    if (!c.mbHitSent && c.mfTimer < hitTime) {
        if (c.mpHitBox) {
            const float knock = c.mfAttackKnockback * (bFourth ? 2.0f : 1.0f);
            GameAccess::Send(c.mpHitBox, "SendDamage", c.mfAttackPower);
            GameAccess::Send(c.mpHitBox, "SendForce", knock, Math::Vector2(c.mbFaceRight ? 1.0f : -1.0f, 0.0f));
        }
        // Set even when there is no hit box; it keeps one hit from sending its damage and force
        // more than once.
        c.mbHitSent = true;
    }
}

bool CharacterController::Attacking::Exit() {
    CharacterController& c = mController;
    c.mfTimer = 0.0f;
    c.mnCurrentAttackChain = 0;
    c.mbSpammedAttack = false;
    c.mbSpammedCast = false;
    c.mbHitSent = false;
    if (c.mpAudio) c.mpAudio->SetPitch(1.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Casting

bool CharacterController::Casting::Enter() {
    CharacterController& c = mController;
    c.SetPlatformIgnore(false);
    c.mfTimer = c.mfCastingDelay;
    c.mbSpammedAttack = false;
    c.mbSpammedCast = false;
    // Slot 0 means that no skill was picked. The state then just runs down its timer, with no
    // spawn, animation or impulse.
    if (c.mnSkillSlot == 0) return true;

    OString prefab;
    Math::Vector2 knock;
    // mbCanDoubleJump picks the branch: true gives the spawned skills. It is false when TrackUp
    // saw up pressed on the ground or TryAerialSkill used up the air skill, and then the hero does
    // an Uppercut or a DownSmash himself.
    if (c.mbCanDoubleJump) {
        // A ground cast: slot 1 spawns the mode's skill, slot 2 has none.
        if (c.mnSkillSlot == 1) {
            prefab = c.mbIsInForce ? c.mSkillPrefabs[2] : c.mSkillPrefabs[4];
            if (c.mbIsInForce) knock = Math::Vector2(c.mbFaceRight ? 1.0f : -1.0f, 0.0f);
        } else {
            prefab = c.mbIsInForce ? c.mSkillPrefabs[3] : c.mSkillPrefabs[5];
        }
        GameAccess::SendToAll("TutorialComplete", 4);
    } else {
        GameAccess::SendToAll("TutorialComplete", 5);
        if (!c.IsBodyStatic()) {
            const Math::Vector4 v = c.mpRigidBody->GetLinearVelocity();
            c.mpRigidBody->SetLinearVel(Math::Vector4(v[0], 1.0f, v[2], 0.0f));
        }
        const float mass = c.mpRigidBody ? c.mpRigidBody->GetMass() : 0.0f;
        if (c.mbIsInForce) {
            if (!c.IsBodyStatic())
                c.mpRigidBody->AddLinearImpulse(Math::Vector4(0.0f, mass * c.mfJumpStrength * 1.25f, 0.0f, 0.0f));
            GameAccess::StartAnimation(c.mpSprite, "Uppercut", 0.032f);
            // The mode tells Update which move is running: 1 keeps horizontal control during the
            // rise, 2 waits for the ground. Exit sets it back to 0.
            c.mnCastMode = 1;
            GameAccess::PlayTuned(c.mpHitBoxAudio, "kemu_strike01.wav", 0.6f, 1.1f, 1.1f);
            GameAccess::PlayTuned(c.mpAudio, "Kemu_Attack2.wav", 0.6f, 1.05f, 1.0f);
            if (c.mpHitBox2) {
                GameAccess::Send(c.mpHitBox2, "SendDamage", c.mfAttackPower);
                GameAccess::Send(c.mpHitBox2, "SendForce", c.mfAttackKnockback * 7.0f, Math::Vector2(0.0f, 1.0f));
            }
        } else {
            if (!c.IsBodyStatic())
                c.mpRigidBody->AddLinearImpulse(Math::Vector4(0.0f, mass * c.mfJumpStrength * -1.5f, 0.0f, 0.0f));
            GameAccess::StartAnimation(c.mpSprite, "DownSmash", 0.032f);
            c.mnCastMode = 2;
            GameAccess::PlayTuned(c.mpHitBoxAudio, "Kemu_Attack1.wav", 0.7f, 1.1f);
            if (c.mpAudio) {
                c.mpAudio->SetVolume(0.65f);
                c.mpAudio->SetFrequency(1.2f);
            }
        }
        return true;
    }

    // An empty name means there is nothing to spawn, so the hero keeps his current animation and
    // only the timer runs.
    if (prefab.length() == 0) return true;
    SceneSystem* scenes = GameAccess::Scenes();
    GameObject* from = c.mpCastPivot ? c.mpCastPivot : c.GetOwner();
    const Math::Vector4 at = from ? from->GetTransform().GetGlobalPosition() : Math::Vector4();
    GameObject* relay = scenes ? scenes->Instantiate(prefab, at) : nullptr;
    if (!relay) return true;
    GameAccess::Send(relay, "SetKnockDirection", knock);
    GameAccess::Send(relay, "SetFacing", c.mbFaceRight);
    GameAccess::Send(relay, "StartSkill");
    const unsigned int sheet = c.mbIsInForce ? 11u : 12u;
    GameAccess::StartAnimation(c.mpSprite, sheet, c.mfTimer / static_cast<float>(c.FrameCountOf(sheet)));
    if (c.HasBothSources()) {
        if (prefab == OString("Force_Blast_Relay.qobj")) {
            GameAccess::PlayTuned(c.mpHitBoxAudio, "ForceT2_Explosion.wav", 1.0f, 0.8f, 1.0f);
            GameAccess::PlayTuned(c.mpAudio, "kemu_strike02.wav", 0.8f, 1.05f);
        } else if (prefab == OString("Form_Slam_Relay.qobj")) {
            GameAccess::PlayTuned(c.mpHitBoxAudio, "FormT2_Formation.wav", 1.0f, 2.0f, 1.0f);
            GameAccess::PlayTuned(c.mpAudio, "kemu_strike03.wav", 0.8f, 1.05f);
        }
    }
    return true;
}

void CharacterController::Casting::Update(float dt) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    const bool f0 = c.mbFaceRight;
    const float delay = c.mfCastingDelay;
    c.mfTimer -= dt;
    if (c.mfTimer < 0.0f) c.Request(eState_Idling);

    if (!c.mbCanDoubleJump) {
        if (c.mnCastMode == 2) {
            // A DownSmash ends when the ground rays hit. The flag makes Landing::Enter choose the
            // long hold and the tremor. Until then, DownSmashing is started whenever the current
            // animation has stopped.
            if (c.CheckLanded()) {
                c.Request(eState_Landing);
                c.mbDownSmashLanded = true;
            } else if (c.mpSprite && !c.mpSprite->IsPlaying()) {
                GameAccess::StartAnimation(c.mpSprite, "DownSmashing", 0.032f);
            }
        } else if (c.mpRigidBody->GetLinearVelocity()[1] < 0.0f) {
            // An Uppercut can start from the ground without passing through Jumping, so mbGrounded
            // may still be true. If it stayed so, Falling::Update would request Landing at once.
            c.mbGrounded = false;
            c.Request(eState_Falling);
        }
    } else if (!c.mbGrounded) {
        c.Request(eState_Falling);
    }

    if (!c.mbDisableControls) {
        if (c.mnCastMode == 1 && !c.mbCanDoubleJump) c.MoveHorizontal(true);
        if (c.mfTimer < 0.1f * delay && c.ReadHorizontalInput()) c.Request(eState_Running);
        if (c.mfTimer < 0.7f * delay && input.GetButtonDown("Attack")) c.mbSpammedAttack = true;
        if (c.mfTimer < 0.7f * delay && input.GetButtonDown("Skill Y")) {
            c.mbSpammedCast = true;
            c.mnSkillSlot = 1;
        }
    }
    if (c.mbHitPending) c.Request(eState_Flinching);

    if (c.mfTimer < 0.1f * delay) {
        if (c.mbSpammedAttack) {
            c.mbFaceRight = f0;
            c.Request(eState_Attacking);
        } else if (c.mbSpammedCast && c.mbCanDoubleJump) {
            // The recast is paid here, before Enter, because Enter neither checks nor takes
            // stamina. Having exactly the cost is enough.
            const float cost = c.mbIsInForce ? ReadSkillCost("Force_Skills.qdata", "Blast_Cost")
                                             : ReadSkillCost("Form_Skills.qdata", "Slam_Cost");
            if (c.mfCurrMana >= cost) {
                c.SpendStamina(cost, 1.5f);
                c.mbFaceRight = f0;
                c.Request(eState_Casting);
                Enter();
            } else {
                c.RefuseForStamina();
            }
        }
    }
}

bool CharacterController::Casting::Exit() {
    CharacterController& c = mController;
    c.mfTimer = 0.0f;
    c.mnSkillSlot = 0;
    c.mbSpammedAttack = false;
    c.mbSpammedCast = false;
    c.mnCastMode = 0;
    if (c.mpAudio) c.mpAudio->SetFrequency(1.0f);
    if (c.mpHitBoxAudio) c.mpHitBoxAudio->SetFrequency(1.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Flinching

bool CharacterController::Flinching::Enter() {
    CharacterController& c = mController;
    c.mfTimer = c.mfFlinchDelay;
    GameAccess::StartAnimation(c.mpSprite, "Flinching", c.mfLandDelay / static_cast<float>(c.FrameCountOf(17)));
    if (c.mpAudio) GameAccess::PlayTuned(c.mpAudio, "Kemu_Hit.wav", 3.0f, 1.5f);
    return true;
}

void CharacterController::Flinching::Update(float dt) {
    CharacterController& c = mController;
    c.mfTimer -= dt;
    // The flinch ends when half the delay is left: with 0.6, the fall is requested once the timer
    // is below 0.3. Falling then moves on to Landing if the hero is on the ground.
    if (c.mpRigidBody && c.mfTimer < 0.5f * c.mfFlinchDelay) c.Request(eState_Falling);
    // Comes last and wins.
    if (c.mbDead) c.Request(eState_Death);
}

bool CharacterController::Flinching::Exit() {
    CharacterController& c = mController;
    // Idling, Running and other states test this flag on each update, so if it stayed set the
    // flinch would start over.
    c.mbHitPending = false;
    c.mfTimer = 0.0f;
    if (c.mpAudio) c.mpAudio->SetFrequency(1.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Death

bool CharacterController::Death::Enter() {
    CharacterController& c = mController;
    GameAccess::Send(FindFader(c.mpUICamera), "StartFade");
    c.mfDeathCounter = 4.0f;
    c.mbDisableControls = true;
    if (!c.IsBodyStatic()) {
        // Facing right gives d = -1, so the body is thrown to the left and up and gets a positive
        // spin about z, which tips it over backwards.
        const float d = c.mbFaceRight ? -1.0f : 1.0f;
        const float mass = c.mpRigidBody->GetMass();
        c.mpRigidBody->AddLinearImpulse(Math::Vector4(d * 5000.0f * mass, 800.0f * mass, 0.0f, 0.0f));
        c.mpRigidBody->ApplyAngularImpulse(Math::Vector4(0.0f, 0.0f, -d * 10.0f * mass, 0.0f));
    }
    if (c.mpRigidBody) c.mpRigidBody->SetFixedRotation(false);
    GameAccess::SetIgnore(kPlayerLayer, kEnemyLayer, true);
    GameAccess::SendToAll("SetPlayerDeath", true);
    return true;
}

void CharacterController::Death::Update(float dt) {
    CharacterController& c = mController;
    c.mfDeathCounter -= dt;
    if (TimeSystem* time = GameAccess::Time()) {
        // Eased toward 0.3 for the first second, then back to 1.
        if (c.mfDeathCounter > 3.0f) {
            const float scale = time->GetTimeScale();
            // Each call closes 13% of the gap to 0.3: from 1 the scale goes to 0.909, then to
            // about 0.83.
            time->SetTimeScale(scale + (0.3f - scale) * 0.13f);
        } else {
            time->SetTimeScale(1.0f);
        }
    }
    if (c.mfDeathCounter < 0.0f) {
        // The body is off while Exit moves the hero to the respawn point; Idling::Enter switches
        // it on again.
        if (c.mpRigidBody) c.mpRigidBody->SetActive(false);
        c.Request(eState_Idling);
    }
    const float angleZ = c.GetOwner()->GetTransform().GetGlobalRotation().ToEuler()[2];
    // Turned about a quarter circle to either side, the hero is lying down, so the spin is
    // stopped.
    if (std::fabs(angleZ) >= 89.9f && !c.IsBodyStatic()) c.mpRigidBody->SetAngularVel(Math::Vector4());
}

bool CharacterController::Death::Exit() {
    CharacterController& c = mController;
    SceneSystem* scenes = GameAccess::Scenes();
    if (c.mbUseReLoad) {
        if (DataSheet* appData = GameAccess::AppData()) appData->CloseSheet(true);
        if (scenes) {
            OString name = scenes->GetCurrentSceneName();
            name += ".qscene";
            scenes->LoadScene(name.c_str());
        }
    }

    Transform& transform = c.GetOwner()->GetTransform();
    transform.SetGlobalPosition(c.mvRespawnPoint);
    if (c.mpRigidBody) c.mpRigidBody->SetPosition(c.mvRespawnPoint);
    c.mbDisableControls = false;
    c.mbDead = false;
    // Needed if the state is left within its first second, while time is still slowed.
    GameAccess::SetTimeScale(1.0f);
    c.mfCurrHealth = c.mfMaxHealth;
    if (!c.IsBodyStatic()) c.mpRigidBody->SetAngularVel(Math::Vector4());
    if (c.mpRigidBody) {
        c.mpRigidBody->SetRotation(0.0f);
        c.mpRigidBody->SetFixedRotation(true);
    }
    transform.SetRotation(Math::Quaternion());
    GameAccess::Send(c.mpPlayerUI, "GoToHealthPercentage", c.mfCurrHealth / c.mfMaxHealth);

    GameAccess::Send(FindFader(c.mpUICamera), "StartFadeReverse");
    GameAccess::SetIgnore(kPlayerLayer, kEnemyLayer, false);
    if (scenes) GameAccess::SendTo("CameraAI", "ResetTarget");
    if (!c.mbUseReLoad) GameAccess::SendToAll("SetPlayerDeath", false);
    return true;
}

} // namespace Quorvane
