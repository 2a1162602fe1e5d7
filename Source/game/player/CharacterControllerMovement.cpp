// The hero's movement: horizontal input and movement, the ground test, the
// one-way platform switch, and the movement states (idle, run, jump, fall, land,
// duck, roll).
#include <cmath>

#include "CharacterControllerStates.h"
#include "game/GameAccess.h"
#include "game/GameLayers.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"

namespace Quorvane {

namespace {

// Ground no steeper than about 51 degrees.
constexpr float kGroundNormalMin = 0.629f;

// A downward ray (skipping colliders of the global layer) that counts: it hits an
// object whose first collider is not a trigger and, when testNormal, whose hit
// normal's y exceeds the ground threshold.
bool GroundRayHits(const Math::Vector4& origin, float maxLength, bool testNormal) {
    const CollisionSystem* collision = GameAccess::Collisions();
    if (!collision) return false;
    CollisionEvent hit;
    const Math::Vector4 down(0.0f, -1.0f, 0.0f, 0.0f);
    // Only the hit the ray reports is judged. If it is a trigger the answer is false, and nothing
    // behind it is tried.
    if (!collision->RaycastFirstHit(down, origin, &hit, maxLength, kGroundRayLayer, true)) return false;
    GameObject* other = hit.mpOtherObject;
    Collider* first = other ? other->GetComponent<Collider>() : nullptr;
    if (!first || first->IsTrigger()) return false;
    // The dot product with straight up is the y of the hit normal, which for a unit normal is the
    // cosine of the slope: 45 degrees gives 0.707 and passes, 60 degrees gives 0.5 and fails.
    if (testNormal && !(Math::Vector4(0.0f, 1.0f, 0.0f, 0.0f).Dot(hit.mNormal) > kGroundNormalMin)) return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// horizontal input and movement

bool CharacterController::ReadHorizontalInput() {
    // Besides answering whether a direction is held, this turns the hero and sets mnPriorityDir,
    // so a caller that may need the old facing must save it first, as Attacking::Update does.
    const InputManager& input = Input();
    const bool bLeft = input.GetButton("Horizontal", true);
    const bool bRight = input.GetButton("Horizontal", false);
    // Opposite keys cancel out: the facing stays, and the stick is not read. A single key also
    // comes before the stick.
    if (bLeft && bRight) return false;
    if (bLeft) {
        mnPriorityDir = -1;
        mbFaceRight = false;
        return true;
    }
    if (bRight) {
        mnPriorityDir = 1;
        mbFaceRight = true;
        return true;
    }
    if (mbGamepad) {
        const float stick = input.GetAxis("L Stick Horizontal");
        if (stick > mfAnalogSens || stick < -mfAnalogSens) {
            mbFaceRight = stick > mfAnalogSens;
            mnPriorityDir = mbFaceRight ? 1 : -1;
            return true;
        }
    }
    return false;
}

void CharacterController::MoveHorizontal(bool inAir) {
    ReadHorizontalInput();
    const InputManager& input = Input();
    const float stick = mbGamepad ? input.GetAxis("L Stick Horizontal") : 0.0f;
    const float axis = input.GetAxis("Horizontal");
    const bool bRight = axis > 0.001f;
    const bool bLeft = axis < -0.001f;
    const bool bStick = stick > mfAnalogSens || stick < -mfAnalogSens;
    Transform& transform = GetOwner()->GetTransform();
    Math::Vector4 scale = transform.GetGlobalScale();

    if (bStick || bRight || bLeft) {
        if (mnPriorityDir == 1 || mnPriorityDir == -1) {
            // When both are in use, the stick decides the facing, and with it the direction of the
            // push.
            if (bStick)
                mbFaceRight = stick > mfAnalogSens;
            else if (bRight)
                mbFaceRight = true;
            else if (bLeft)
                mbFaceRight = false;
        }
        // The mass is multiplied in so that the gain in speed does not depend on it: with
        // mfCurrMaxSpeed at 10, each call on the ground adds 20 * mfFrameFactor. In the air
        // mfAirMovementScalerForward scales that.
        const float speed = 2.0f * mfCurrMaxSpeed * (mpRigidBody ? mpRigidBody->GetMass() : 0.0f) *
                            (mbFaceRight ? 1.0f : -1.0f);
        // The sign of the x scale mirrors the hero. Taking the absolute value first keeps repeated
        // calls from flipping him back and forth.
        const float x = std::fabs(scale[0]) * (mbFaceRight ? 1.0f : -1.0f);
        transform.SetGlobalScale(Math::Vector4(x, scale[1], scale[2], 0.0f));
        if (!IsBodyStatic()) {
            const float f = inAir ? mfAirMovementScalerForward : 1.0f;
            mpRigidBody->AddLinearImpulse(Math::Vector4(f * speed * mfFrameFactor, 0.0f, 0.0f, 0.0f));
        }
    } else if (!inAir) {
        // With no input on the ground, the scale is flipped only when it disagrees with the
        // facing. In the air it is left alone until there is input.
        if ((scale[0] < 0.0f && mbFaceRight) || (scale[0] > 0.0f && !mbFaceRight))
            transform.SetGlobalScale(Math::Vector4(-scale[0], scale[1], scale[2], 0.0f));
    }

    GameAccess::Send(mpGlove, "UpdateGauntlet", mbFaceRight);
}

// ---------------------------------------------------------------------------
// ground test and one-way platforms

bool CharacterController::CheckLanded() {
    GameObject* owner = GetOwner();
    if (!owner) return false;
    const Math::Vector4 p = owner->GetTransform().GetGlobalPosition();
    const Math::Vector4 s = owner->GetTransform().GetGlobalScale();
    // Two rays, 30 to either side, so standing with one side over an edge still counts as landed.
    // For a hero at (100, 200) with a y scale of 250 they start at (70, 150) and (130, 150).
    const float y0 = p[1] - s[1] / 5.0f;
    if (GroundRayHits(Math::Vector4(p[0] - 30.0f, y0, p[2], p[3]), mfFallAllowance, true)) return true;
    return GroundRayHits(Math::Vector4(p[0] + 30.0f, y0, p[2], p[3]), mfFallAllowance, true);
}

void CharacterController::OnCollisionEnter(const CollisionEvent& event) { OneWayPlatformSwitch(event); }

void CharacterController::OnCollisionStay(const CollisionEvent& event) { OneWayPlatformSwitch(event); }

void CharacterController::OneWayPlatformSwitch(const CollisionEvent& event) {
    GameObject* other = event.mpOtherObject;
    const Collider* first = other ? other->GetComponent<Collider>() : nullptr;
    if (!first || !GetOwner()) return;
    const uint32_t layer = first->GetColLayer();
    if ((layer & kPassableLayer) == 0 || layer == kColLayerGlobal) return;
    const float py = GetOwner()->GetTransform().GetGlobalPosition()[1];
    const Transform& platform = other->GetTransform();
    // The top edge is the centre plus half the height. With the hero at 300, a top above 368 can
    // be passed through and one below 178 is solid. The setting belongs to the pair of layers, so
    // it switches the whole passable layer at once, not just the platform touched.
    const float top = platform.GetGlobalPosition()[1] + 0.5f * platform.GetGlobalScale()[1];
    // Between the two bounds the setting stays as it is.
    if (top > py + 68.0f) GameAccess::SetIgnore(kPlayerLayer, kPassableLayer, true);
    if (py - 122.0f > top) GameAccess::SetIgnore(kPlayerLayer, kPassableLayer, false);
}

// ---------------------------------------------------------------------------
// rules the movement states share

void CharacterController::RequestSkillSlot1() {
    // Callers set mnSkillSlot to 1 first, since Casting::Enter starts no skill with slot 0. The
    // stamina is taken here because Casting::Enter takes none.
    if (mbIsInForce && !mbCanDoubleJump) {
        // The ground Uppercut costs nothing.
        Request(eState_Casting);
        return;
    }
    const float cost = mbIsInForce ? ReadSkillCost("Force_Skills.qdata", "Blast_Cost")
                                   : ReadSkillCost("Form_Skills.qdata", "Slam_Cost");
    // mfCurrMana is the stamina: Rolling::Enter sends it to the player UI as the stamina
    // percentage.
    if (mfCurrMana >= cost) {
        SpendStamina(cost, 1.5f);
        Request(eState_Casting);
    } else {
        RefuseForStamina();
    }
}

// On the ground, mbCanDoubleJump goes false when up is pressed. RequestSkillSlot1 and
// Casting::Enter read it to choose the up variant of a skill, and Jumping::Enter to jump harder.
// The key is followed by its press and release, the stick by its level on each call.
void CharacterController::TrackUp() {
    const InputManager& input = Input();
    if (input.GetButtonDown("Vertical", false) || (mbGamepad && input.GetAxis("L Stick Vertical") > 0.9f))
        mbCanDoubleJump = false;
    if (input.GetButtonUp("Vertical", false) || (mbGamepad && input.GetAxis("L Stick Vertical") <= 0.9f))
        mbCanDoubleJump = true;
}

// Allows one aerial skill per time in the air: the flag is cleared here, and Landing::Enter raises
// it again. A jump begun with the flag already down gets none. A held button is enough, and no
// stamina is taken.
void CharacterController::TryAerialSkill() {
    if (!Input().GetButton("Skill Y") || !mbCanDoubleJump) return;
    if (!mbIsInForce) {
        // The slam needs room below.
        const Math::Vector4 p = GetOwner()->GetTransform().GetGlobalPosition();
        const Math::Vector4 s = GetOwner()->GetTransform().GetGlobalScale();
        // With a y scale of 250 the ray starts 50 below the centre and is 125 long, so ground
        // within 175 refuses the slam. Steep surfaces count too. The flag has not been cleared
        // yet, so the hero can try again with more room.
        if (GroundRayHits(Math::Vector4(p[0], p[1] - s[1] / 5.0f, p[2], p[3]), s[1] * 0.5f, false)) return;
    }
    mnSkillSlot = 1;
    mbCanDoubleJump = false;
    Request(eState_Casting);
}

void CharacterController::DropThrough() {
    // Falling::Enter normally makes platforms solid again; mbDropThrough tells it to leave them
    // open for this one fall. No state is requested here: the fall follows once the current state
    // finds no ground.
    SetPlatformIgnore(true);
    mbDropThrough = true;
}

// ---------------------------------------------------------------------------
// Idling

bool CharacterController::Idling::Enter() {
    CharacterController& c = mController;
    if (c.mpRigidBody) c.mpRigidBody->SetActive(true);
    GameAccess::StartAnimation(c.mpSprite, "Idle", c.mfAnimSpdIdle);
    return true;
}

void CharacterController::Idling::Update(float) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    // Requests below can replace this one, and the hit check comes last, so a pending hit beats
    // everything asked for in the same call.
    if (!c.mbGrounded) c.Request(eState_Falling);
    if (!c.mbDisableControls) {
        const bool bDownHeld = input.GetButton("Vertical", true);
        const float stickY = input.GetAxis("L Stick Vertical");
        if (c.ReadHorizontalInput()) c.Request(eState_Running);
        if (input.GetButtonDown("Jump") || input.GetButton("Jump")) {
            // Without a gamepad, Jump with down held drops through a platform instead of jumping.
            if (!(bDownHeld && (!c.mbGamepad || stickY <= -0.2f))) c.Request(eState_Jumping);
            if (bDownHeld || (c.mbGamepad && stickY < -0.9f)) c.DropThrough();
        }
        c.TrackUp();
        if (input.GetButtonDown("Attack")) c.Request(eState_Attacking);
        if (input.GetButtonDown("Skill Y")) {
            c.mnSkillSlot = 1;
            c.RequestSkillSlot1();
        }
        if (input.GetButtonDown("Skill B")) c.mnSkillSlot = 2;
        if (input.GetButtonDown("Roll")) {
            // Checked here because Rolling::Enter subtracts the cost without looking.
            if (c.mfCurrMana >= c.mfRollCost)
                c.Request(eState_Rolling);
            else
                c.RefuseForStamina();
        }
        // Tested after the other inputs, so down overrides a run, jump, attack or roll from the
        // same call.
        if (bDownHeld || stickY < -0.2f) c.Request(eState_Duck);
    }
    if (c.mbHitPending) c.Request(eState_Flinching);
}

bool CharacterController::Idling::Exit() { return true; }

// ---------------------------------------------------------------------------
// Running

bool CharacterController::Running::Enter() {
    CharacterController& c = mController;
    // 0.45 is the time between footsteps. The first sounds at once, and Update then alternates:
    // mnRunningCheck goes 0, 1, 0, and the sound is Three, Five, Three.
    c.mfTimer = 0.45f;
    c.mnRunningCheck = 0;
    if (c.HasBothSources()) GameAccess::PlayTuned(c.mpAudio, "KemuStepThree.wav", 1.0f);
    GameAccess::StartAnimation(c.mpSprite, "Running", c.mfAnimSpdRunning);
    return true;
}

void CharacterController::Running::Update(float dt) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    c.mfTimer -= dt;
    if (!c.mbGrounded) c.Request(eState_Falling);
    if (c.mfTimer <= 0.0f) {
        c.mnRunningCheck = c.mnRunningCheck == 0 ? 1 : 0;
        c.mfTimer = 0.45f;
        if (c.HasBothSources())
            GameAccess::PlayTuned(c.mpAudio, c.mnRunningCheck == 0 ? "KemuStepThree.wav" : "KemuStepFive.wav", 1.0f);
    }
    if (c.mbDisableControls) {
        c.Request(eState_Idling);
    } else {
        const float axis = input.GetAxis("Horizontal");
        const bool bAxisRest = axis > -0.2f && axis < 0.2f;
        if (c.mbGamepad) {
            const float stick = input.GetAxis("L Stick Horizontal");
            // With a gamepad both the axis and the stick must be at rest; otherwise pushing the
            // stick alone would not keep the hero running.
            if (bAxisRest && stick > -0.2f && stick < 0.2f) c.Request(eState_Idling);
        } else if (bAxisRest) {
            c.Request(eState_Idling);
        }
        if (input.GetButton("Horizontal", false) && input.GetButton("Horizontal", true)) c.Request(eState_Idling);
        if (input.GetButtonDown("Jump") || input.GetButton("Jump")) c.Request(eState_Jumping);
        if (input.GetButtonDown("Attack")) c.Request(eState_Attacking);
        c.TrackUp();
        const bool bSkillY = input.GetButton("Skill Y");
        if (bSkillY || input.GetButton("Skill B")) {
            c.mnSkillSlot = bSkillY ? 1 : 2;
            if (c.mnSkillSlot == 1) c.RequestSkillSlot1();
        }
        if (input.GetButtonDown("Roll")) {
            if (c.mfCurrMana >= c.mfRollCost)
                c.Request(eState_Rolling);
            else
                c.RefuseForStamina();
        }
        c.MoveHorizontal(false);
    }
    if (c.mbHitPending) c.Request(eState_Flinching);
}

bool CharacterController::Running::Exit() {
    mController.mfTimer = 0.0f;
    return true;
}

// ---------------------------------------------------------------------------
// Jumping

bool CharacterController::Jumping::Enter() {
    CharacterController& c = mController;
    GameAccess::SendToAll("TutorialComplete", 3);
    if (!c.IsBodyStatic()) {
        const Math::Vector4 v = c.mpRigidBody->GetLinearVelocity();
        // As in the air attack, the old vertical speed is dropped first, so it neither adds to the
        // jump nor takes from it.
        c.mpRigidBody->SetLinearVel(Math::Vector4(v[0], 1.0f, v[2], 0.0f));
        float impulse = c.mpRigidBody->GetMass() * c.mfJumpStrength;
        // The flag is false here when TrackUp saw up held, which makes the jump 10% stronger: a
        // strength of 500 gives 550.
        if (!c.mbCanDoubleJump) impulse *= 1.1f;
        c.mpRigidBody->AddLinearImpulse(Math::Vector4(0.0f, impulse, 0.0f, 0.0f));
    }
    c.mbJumping = true;
    // Cleared before the first Update, which would otherwise see the old ground contact and
    // request Landing.
    c.mbGrounded = false;
    GameAccess::StartAnimation(c.mpSprite, "Jumping", c.mfAnimSpdJumping);

    // The jump shape, from the offset of the object's first collider.
    const Collider* first = c.GetOwner() ? c.GetOwner()->GetComponent<Collider>() : nullptr;
    const Math::Vector4 o = first ? first->GetOffSet() : Math::Vector4();
    if (c.mpConvex) {
        // While jumping, the shapes have their own height and offsets. Exit puts the saved ones
        // back, whichever state comes next.
        c.mpConvex->SetOffSet(Math::Vector4(o[0], 0.06f, o[2], o[3]));
        c.mpConvex->SetScale(Math::Vector4(c.mvSavedConvexScale[0], 0.37f, c.mvSavedConvexScale[2], 0.0f));
    }
    if (c.mpCircle) c.mpCircle->SetOffSet(Math::Vector4(o[0], -0.105f, o[2], o[3]));

    // Lets the hero rise through passable platforms. Attacking and Casting turn it off on entry,
    // and so does Falling unless a drop-through was asked for.
    c.SetPlatformIgnore(true);

    if (c.HasBothSources()) {
        c.mpAudio->Stop();
        c.mpHitBoxAudio->Stop();
        c.mpHitBoxAudio->SetVolume(3.0f);
        c.mpHitBoxAudio->SetFrequency(0.3f);
        c.mpHitBoxAudio->SetPitch(2.2f);
        c.mpHitBoxAudio->ChangeAudio("Kemu_Jump.wav");
        c.mpAudio->SetVolume(0.5f);
        c.mpAudio->ChangeAudio("kemu_strike01.wav");
        c.mpHitBoxAudio->Play();
        c.mpAudio->Play();
    }
    return true;
}

void CharacterController::Jumping::Update(float) {
    CharacterController& c = mController;
    if (c.mpRigidBody->GetLinearVelocity()[1] < 0.0f) {
        c.mbGrounded = false;
        c.Request(eState_Falling);
    }
    if (c.mbGrounded) c.Request(eState_Landing);
    if (c.mbHitPending) c.Request(eState_Flinching);
    // Input is read after the hit check, so an attack pressed in the same call replaces the
    // flinch. mbHitPending stays set, and Attacking::Update acts on it.
    if (!c.mbDisableControls) {
        c.MoveHorizontal(true);
        if (c.Input().GetButtonDown("Attack")) c.Request(eState_Attacking);
        c.TryAerialSkill();
    }
}

bool CharacterController::Jumping::Exit() {
    CharacterController& c = mController;
    c.mbJumping = false;
    if (c.mpConvex) {
        c.mpConvex->SetOffSet(c.mvSavedConvexOffset);
        c.mpConvex->SetScale(c.mvSavedConvexScale);
    }
    if (c.mpCircle) c.mpCircle->SetOffSet(c.mvSavedCircleOffset);
    return true;
}

// ---------------------------------------------------------------------------
// Falling

bool CharacterController::Falling::Enter() {
    CharacterController& c = mController;
    if (c.mpRigidBody) c.mpRigidBody->SetActive(true);
    GameAccess::StartAnimation(c.mpSprite, "Falling", c.mfAnimSpdFalling);
    // The flag is used up here, so only this fall passes through and the next one makes platforms
    // solid again.
    if (c.mbDropThrough) {
        c.SetPlatformIgnore(true);
        c.mbDropThrough = false;
    } else {
        c.SetPlatformIgnore(false);
    }
    return true;
}

void CharacterController::Falling::Update(float) {
    CharacterController& c = mController;
    if (!c.mbJumping && c.mbGrounded) c.Request(eState_Landing);
    if (c.mbHitPending) c.Request(eState_Flinching);
    if (!c.mbDisableControls) {
        c.MoveHorizontal(true);
        if (c.Input().GetButtonDown("Attack")) c.Request(eState_Attacking);
        c.TryAerialSkill();
    }
}

bool CharacterController::Falling::Exit() { return true; }

// ---------------------------------------------------------------------------
// Landing

bool CharacterController::Landing::Enter() {
    CharacterController& c = mController;
    c.mfTimer = c.mfLandDelay;
    const float spf = c.mfLandDelay / static_cast<float>(c.FrameCountOf(9));
    if (c.mbDownSmashLanded) {
        // A DownSmash landing lasts four times as long. With mfLandDelay at 0.2 the timer starts
        // at 0.8, the hold is shown for 0.6, and Update plays the landing animation in the last
        // 0.2.
        c.mfTimer = 4.0f * c.mfLandDelay;
        GameAccess::StartAnimation(c.mpSprite, "DownSmashHold", 0.032f);
        c.SetTremor(true);
    } else {
        GameAccess::StartAnimation(c.mpSprite, "Landing", spf);
    }
    c.mbCanDoubleJump = true;
    if (c.HasBothSources()) {
        c.mpHitBoxAudio->Stop();
        c.mpHitBoxAudio->SetVolume(1.5f);
        c.mpHitBoxAudio->SetFrequency(1.0f);
        c.mpHitBoxAudio->SetPitch(1.0f);
        c.mpAudio->SetVolume(0.4f);
        c.mpAudio->ChangeAudio("Kemu_Landing.wav");
        c.mpHitBoxAudio->ChangeAudio("KemuStepThree.wav");
        c.mpAudio->Play();
        c.mpHitBoxAudio->Play();
    }
    // A jump pressed in the very frame of landing skips the wait that Update imposes.
    if (c.Input().GetButtonDown("Jump")) c.Request(eState_Jumping);
    return true;
}

void CharacterController::Landing::Update(float dt) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    c.mfTimer -= dt;
    if (c.mfTimer < 0.0f) c.Request(eState_Idling);
    if (c.mbDownSmashLanded && c.mfTimer <= c.mfLandDelay) {
        GameAccess::StartAnimation(c.mpSprite, "DownSmashLand", c.mfLandDelay / static_cast<float>(c.FrameCountOf(14)));
        // Cleared so that the landing animation starts once and not on every call.
        c.mbDownSmashLanded = false;
    }
    if (!c.mbDisableControls) {
        // Running and jumping are held back until the last quarter of the delay: with 0.2, until
        // less than 0.05 is left.
        if (c.mfTimer < 0.25f * c.mfLandDelay && c.ReadHorizontalInput()) c.Request(eState_Running);
        const bool bJump = input.GetButtonDown("Jump") || input.GetButton("Jump");
        // With down held, Jump is left for Idling and Duck, where it can mean dropping through.
        if (c.mfTimer < 0.25f * c.mfLandDelay && bJump && !input.GetButton("Vertical", true) &&
            input.GetAxis("L Stick Vertical") > -0.2f)
            c.Request(eState_Jumping);
    }
    if (c.mbHitPending) c.Request(eState_Flinching);
}

bool CharacterController::Landing::Exit() {
    CharacterController& c = mController;
    c.mfTimer = 0.0f;
    // A hit can end the landing during the hold. Were the flag left set, the next ordinary landing
    // would be treated as a DownSmash.
    c.mbDownSmashLanded = false;
    c.mbDropThrough = false;
    c.SetPlatformIgnore(false);
    c.SetTremor(false);
    return true;
}

// ---------------------------------------------------------------------------
// Duck

bool CharacterController::Duck::Enter() {
    CharacterController& c = mController;
    c.mfTimer = c.mfCastingDelay;
    GameAccess::StartAnimation(c.mpSprite, "Casting2", 0.016f);
    if (c.HasBothSources()) {
        c.mpAudio->Stop();
        GameAccess::PlayTuned(c.mpHitBoxAudio, nullptr, 1.0f, 1.0f, 1.0f);
        GameAccess::PlayTuned(c.mpAudio, "EnemyHit.wav", 0.2f, 3.0f, 1.0f);
    }
    return true;
}

void CharacterController::Duck::Update(float dt) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    c.mfTimer -= dt;
    if (!c.mbDisableControls) {
        if (input.GetButton("Jump")) c.DropThrough();
        if (input.GetButtonUp("Vertical", true)) c.Request(eState_Idling);
        if (!input.GetButton("Vertical", true) || (c.mbGamepad && input.GetAxis("L Stick Vertical") > -0.2f))
            c.Request(eState_Idling);
        if (c.ReadHorizontalInput()) c.Request(eState_Running);
    }
    // Casts the ground rays itself rather than reading mbGrounded, and comes last, so losing the
    // ground beats the idle and run requests.
    if (!c.CheckLanded()) c.Request(eState_Falling);
}

bool CharacterController::Duck::Exit() {
    CharacterController& c = mController;
    if (c.mpAudio) {
        c.mpAudio->SetFrequency(1.0f);
        c.mpAudio->SetPitch(1.0f);
    }
    c.mfTimer = 0.0f;
    return true;
}

// ---------------------------------------------------------------------------
// Rolling

bool CharacterController::Rolling::Enter() {
    CharacterController& c = mController;
    GameAccess::SendToAll("TutorialComplete", 6);
    c.mfCurrMana -= c.mfRollCost;
    c.mfManaRegenDelay = 1.0f;
    GameAccess::Send(c.mpPlayerUI, "SetStaminaPercentage", c.mfCurrMana / c.mfMaxMana);
    c.mfTimer = c.mfRollDelay;
    GameAccess::StartAnimation(c.mpSprite, "Rolling", c.mfTimer / static_cast<float>(c.FrameCountOf(10)));
    c.mbSpammedAttack = false;
    c.mbSpammedCast = false;
    if (c.mpRigidBody && c.mpConvex) {
        // The roll has its own shape height and offset, and it ignores two layer pairs. Exit must
        // undo all of this however the roll ends, or the hero would keep the rolling shape and
        // pass through enemies.
        c.mpConvex->SetOffSet(Math::Vector4(c.mvSavedConvexOffset[0], -0.158f, c.mvSavedConvexOffset[2], 0.0f));
        c.mpConvex->SetScale(Math::Vector4(c.mvSavedConvexScale[0], 0.287f, c.mvSavedConvexScale[2], 0.0f));
        GameAccess::SetIgnore(kPlayerLayer, kEnemyLayer, true);
        GameAccess::SetIgnore(kPlayerLayer, kEnemyRayLayer, true);
    }
    c.SetTintKeepAlpha(0.3f, 0.3f, 0.3f);
    // Runs down only once the roll ends: invulnerable for the whole roll plus 0.5 s.
    c.mfInvulTimer = 0.5f;

    // Read before the scale is set, so the roll goes the way that is held, even if the hero was
    // facing the other way.
    c.ReadHorizontalInput();
    Transform& transform = c.GetOwner()->GetTransform();
    const Math::Vector4 scale = transform.GetGlobalScale();
    transform.SetGlobalScale(
        Math::Vector4(std::fabs(scale[0]) * (c.mbFaceRight ? 1.0f : -1.0f), scale[1], scale[2], 0.0f));

    if (c.HasBothSources()) {
        c.mpAudio->Stop();
        GameAccess::PlayTuned(c.mpHitBoxAudio, nullptr, 1.0f, 1.0f, 1.0f);
        GameAccess::PlayTuned(c.mpAudio, "EnemyHit.wav", 1.0f);
    }
    c.Input().InvokeVibration(0.4f, 30.0f, 5.0f, 0.9f);
    return true;
}

void CharacterController::Rolling::Update(float dt) {
    CharacterController& c = mController;
    const InputManager& input = c.Input();
    c.mfTimer -= dt;
    if (c.mfTimer < 0.0f) c.Request(eState_Idling);
    if (!c.mbDisableControls) {
        // With a roll delay of 0.5, attacks and casts are stored below 0.35 and start below 0.075,
        // and running or jumping is open below 0.05.
        const float late = 0.1f * c.mfRollDelay;
        if (c.mfTimer < late && c.ReadHorizontalInput()) c.Request(eState_Running);
        if (c.mfTimer < late && (input.GetButtonDown("Jump") || input.GetButton("Jump"))) c.Request(eState_Jumping);
        const bool bQueue = c.mfTimer < 0.7f * c.mfRollDelay;
        if (bQueue && input.GetButton("Attack")) {
            c.mbSpammedAttack = true;
        } else if (bQueue && (input.GetButton("Skill Y") || input.GetButton("Skill B"))) {
            c.mbSpammedCast = true;
            c.mnSkillSlot = input.GetButton("Skill Y") ? 1 : 2;
        }
    }
    // Stands outside the controls check, so a stored action still starts if the controls are
    // disabled meanwhile. It replaces a run or jump request from above.
    if (c.mbSpammedAttack && c.mfTimer < 0.15f * c.mfRollDelay)
        c.Request(eState_Attacking);
    else if (c.mbSpammedCast && c.mfTimer < 0.15f * c.mfRollDelay)
        c.Request(eState_Casting);
    if (!c.IsBodyStatic()) {
        // mfFrameFactor belongs to pushes repeated on every call, here and in MoveHorizontal; the
        // single impulses of a jump or an attack do without it.
        const float d = c.mbFaceRight ? 1.0f : -1.0f;
        // The push fades linearly to 0 over the roll.
        c.mpRigidBody->AddLinearImpulse(Math::Vector4(
            d * (c.mfTimer / c.mfRollDelay) * c.mfRollForce * c.mfInternalForceMultiplier * c.mfFrameFactor, 0.0f,
            0.0f, 0.0f));
    }
}

bool CharacterController::Rolling::Exit() {
    CharacterController& c = mController;
    c.mfTimer = 0.0f;
    c.mbSpammedAttack = false;
    c.mbSpammedCast = false;
    c.SetTintKeepAlpha(1.0f, 1.0f, 1.0f);
    // The same test as in Enter, so the shape is restored just when it was changed.
    if (c.mpRigidBody && c.mpConvex) {
        const Math::Vector4 o = c.mvSavedConvexOffset;
        const Math::Vector4 s = c.mvSavedConvexScale;
        c.mpConvex->SetOffSet(Math::Vector4(o[0], o[1], o[2], 0.0f));
        c.mpConvex->SetScale(Math::Vector4(s[0], s[1], s[2], 0.0f));
    }
    GameAccess::SetIgnore(kPlayerLayer, kEnemyLayer, false);
    GameAccess::SetIgnore(kPlayerLayer, kEnemyRayLayer, false);
    return true;
}

} // namespace Quorvane
