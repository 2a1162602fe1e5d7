/*
 * Runs the player character: its health and stamina, the damage and pushes it takes, and a table
 * of state objects of which one is current. Init gathers components, children and scene objects;
 * after that Update handles timers, regeneration and the cheat toggles, then advances the state
 * machine by one phase per frame. Messages change fields, push the body or request a state, which
 * the machine enters in a later frame. The ground check runs apart from this, in FixedUpdate, and
 * leaves its result in mbGrounded.
 */
#include "game/player/CharacterController.h"

#include "SkillSupport.h"

#include <algorithm>
#include <random>

#include "CharacterControllerStates.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Radians.h"
#include "foundation/Quaternion.h"
#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/SceneSystem.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"
#include "runtime/TimeSystem.h"
#include "runtime/eButton.h"

void Quorvane::RegisterCharacterController() { BehaviourSystem::RegisterPrototype(new CharacterController()); }

// Returns a default-constructed controller, not a copy of the registered prototype, so values
// changed on the prototype do not carry over.
Quorvane::Behaviour* CharacterControllerClone() { return new Quorvane::CharacterController(); }

namespace Quorvane {

// ---------------------------------------------------------------------------
// construction

CharacterController::CharacterController() {
    FillHandlers();
    MakeStates();
}

// Copies the tuning and the running values, with deliberate exceptions: the death counter restarts
// at 4, both cheats are off, and the down smash and drop-through flags are cleared. Cached
// component and object pointers are not in the list; Init looks them up for the new owner. A new
// field has to be added here too, or the copy silently gets its default.
CharacterController::CharacterController(const CharacterController& other)
    : GameBehaviour(other),
      mbDisableControls(other.mbDisableControls),
      mbFaceRight(other.mbFaceRight),
      mfAttackDelay(other.mfAttackDelay),
      mfCastingDelay(other.mfCastingDelay),
      mfRollDelay(other.mfRollDelay),
      mfFlinchDelay(other.mfFlinchDelay),
      mfLandDelay(other.mfLandDelay),
      mfTimer(other.mfTimer),
      mfInvulTimer(other.mfInvulTimer),
      mfComboTimer(other.mfComboTimer),
      mfMaxSpeed(other.mfMaxSpeed),
      mfJumpStrength(other.mfJumpStrength),
      mfAirMovementScalerForward(other.mfAirMovementScalerForward),
      mfAirMovementScalerBackward(other.mfAirMovementScalerBackward),
      mfAnalogSens(other.mfAnalogSens),
      mfAnimSpdIdle(other.mfAnimSpdIdle),
      mfAnimSpdRunning(other.mfAnimSpdRunning),
      mfAnimSpdJumping(other.mfAnimSpdJumping),
      mfAnimSpdFalling(other.mfAnimSpdFalling),
      mnCurrentAttackChain(other.mnCurrentAttackChain),
      mbSpammedAttack(other.mbSpammedAttack),
      mbIsInForce(other.mbIsInForce),
      mbSpammedCast(other.mbSpammedCast),
      mfAttackPower(other.mfAttackPower),
      mfAttackKnockback(other.mfAttackKnockback),
      mfAttackPushfoward(other.mfAttackPushfoward),
      mfRollForce(other.mfRollForce),
      mfDeathCounter(4.0f),
      mfMaxHealth(other.mfMaxHealth),
      mfCurrHealth(other.mfCurrHealth),
      mfMaxMana(other.mfMaxMana),
      mfCurrMana(other.mfCurrMana),
      mfRollCost(other.mfRollCost),
      mfManaRegen(other.mfManaRegen),
      mfHealthRegen(other.mfHealthRegen),
      mfUppercutForce(other.mfUppercutForce),
      mfSlamDunkForce(other.mfSlamDunkForce),
      mnStateDebug(other.mnStateDebug),
      mnPriorityDir(other.mnPriorityDir),
      mfInternalForceMultiplier(other.mfInternalForceMultiplier),
      mbCanDoubleJump(other.mbCanDoubleJump),
      mnRunningCheck(other.mnRunningCheck),
      GodMode(false),
      GodStam(false),
      mfFallAllowance(other.mfFallAllowance),
      mbUseReLoad(other.mbUseReLoad),
      mnNextState(other.mnNextState),
      mnCurrentState(other.mnCurrentState),
      mnStatePhase(other.mnStatePhase),
      mbGamepad(other.mbGamepad),
      mbHitPending(other.mbHitPending),
      mbGrounded(other.mbGrounded),
      mbJumping(other.mbJumping),
      mbDead(other.mbDead),
      mbHitSent(other.mbHitSent),
      mbTier1Pending(other.mbTier1Pending),
      mbDownSmashLanded(false),
      mbDropThrough(false),
      mfCurrMaxSpeed(other.mfCurrMaxSpeed),
      mfManaRegenDelay(other.mfManaRegenDelay),
      mnSkillSlot(other.mnSkillSlot),
      mnComboCount(other.mnComboCount),
      mnCastMode(other.mnCastMode),
      mfFrameFactor(other.mfFrameFactor) {
    // The copied handler map is replaced by a fresh one: the copy answers the
    // same eight messages.
    mHandlers.clear();
    FillHandlers();
    // Each state is built with a reference to its controller, so the copy needs its own set;
    // shared or copied states would act on the other object.
    MakeStates();
}

// Defined here, where the state classes are included, so that the unique_ptrs in the table destroy
// complete types.
CharacterController::~CharacterController() = default;

void CharacterController::FillHandlers() {
    // The keys are the names senders spell out as strings, so renaming one cuts off its senders
    // without a compile error.
    mHandlers.insert({"TakeForce", &CharacterController::TakeForce});
    mHandlers.insert({"CheckLanded", &CharacterController::CheckLandedMessage});
    mHandlers.insert({"TakeDamage", &CharacterController::TakeDamage});
    mHandlers.insert({"FormT2Audio", &CharacterController::FormT2Audio});
    mHandlers.insert({"IncreaseCombo", &CharacterController::IncreaseCombo});
    mHandlers.insert({"SetComboTimer", &CharacterController::SetComboTimer});
    mHandlers.insert({"SetSpawnPoint", &CharacterController::SetSpawnPoint});
    mHandlers.insert({"DisableControls", &CharacterController::DisableControls});
}

void CharacterController::MakeStates() {
    // The state id is the index into the table. RunStateMachine checks ids only against
    // eState_Count, so a new id needs an entry here; without one its slot stays null and is still
    // called.
    mpStates[eState_Idling] = std::make_unique<Idling>(*this);
    mpStates[eState_Running] = std::make_unique<Running>(*this);
    mpStates[eState_Jumping] = std::make_unique<Jumping>(*this);
    mpStates[eState_Attacking] = std::make_unique<Attacking>(*this);
    mpStates[eState_Casting] = std::make_unique<Casting>(*this);
    mpStates[eState_Rolling] = std::make_unique<Rolling>(*this);
    mpStates[eState_Flinching] = std::make_unique<Flinching>(*this);
    mpStates[eState_Falling] = std::make_unique<Falling>(*this);
    mpStates[eState_Landing] = std::make_unique<Landing>(*this);
    mpStates[eState_Death] = std::make_unique<Death>(*this);
    mpStates[eState_Duck] = std::make_unique<Duck>(*this);
}

MetaData<CharacterController> CharacterController::ReflectedFields() {
    using X = CharacterController;
    // The strings are the names under which the fields are exposed. Machine internals such as
    // mnCurrentState, mnNextState and mbDead are left out; mnStateDebug is the exposed mirror of
    // the current state, rewritten in each Update, so setting it does not change the state.
    return {
        MakeReflectedField<X>("mbDisableControls", &X::mbDisableControls),
        MakeReflectedField<X>("mbFaceRight", &X::mbFaceRight),
        MakeReflectedField<X>("mfAttackDelay", &X::mfAttackDelay),
        MakeReflectedField<X>("mfCastingDelay", &X::mfCastingDelay),
        MakeReflectedField<X>("mfRollDelay", &X::mfRollDelay),
        MakeReflectedField<X>("mfFlinchDelay", &X::mfFlinchDelay),
        MakeReflectedField<X>("mfLandDelay", &X::mfLandDelay),
        MakeReflectedField<X>("mfTimer", &X::mfTimer),
        MakeReflectedField<X>("mfInvulTimer", &X::mfInvulTimer),
        MakeReflectedField<X>("mfComboTimer", &X::mfComboTimer),
        MakeReflectedField<X>("mfMaxSpeed", &X::mfMaxSpeed),
        MakeReflectedField<X>("mfJumpStrength", &X::mfJumpStrength),
        MakeReflectedField<X>("mfAirMovementScalerForward", &X::mfAirMovementScalerForward),
        MakeReflectedField<X>("mfAirMovementScalerBackward", &X::mfAirMovementScalerBackward),
        MakeReflectedField<X>("mfAnalogSens", &X::mfAnalogSens),
        MakeReflectedField<X>("mfAnimSpdIdle", &X::mfAnimSpdIdle),
        MakeReflectedField<X>("mfAnimSpdRunning", &X::mfAnimSpdRunning),
        MakeReflectedField<X>("mfAnimSpdJumping", &X::mfAnimSpdJumping),
        MakeReflectedField<X>("mfAnimSpdFalling", &X::mfAnimSpdFalling),
        MakeReflectedField<X>("mnCurrentAttackChain", &X::mnCurrentAttackChain),
        MakeReflectedField<X>("mbSpammedAttack", &X::mbSpammedAttack),
        MakeReflectedField<X>("mbIsInForce", &X::mbIsInForce),
        MakeReflectedField<X>("mbSpammedCast", &X::mbSpammedCast),
        MakeReflectedField<X>("mfAttackPower", &X::mfAttackPower),
        MakeReflectedField<X>("mfAttackKnockback", &X::mfAttackKnockback),
        MakeReflectedField<X>("mfAttackPushfoward", &X::mfAttackPushfoward),
        MakeReflectedField<X>("mfRollForce", &X::mfRollForce),
        MakeReflectedField<X>("mfDeathCounter", &X::mfDeathCounter),
        MakeReflectedField<X>("mfMaxHealth", &X::mfMaxHealth),
        MakeReflectedField<X>("mfCurrHealth", &X::mfCurrHealth),
        MakeReflectedField<X>("mfMaxMana", &X::mfMaxMana),
        MakeReflectedField<X>("mfCurrMana", &X::mfCurrMana),
        MakeReflectedField<X>("mfRollCost", &X::mfRollCost),
        MakeReflectedField<X>("mfManaRegen", &X::mfManaRegen),
        MakeReflectedField<X>("mfHealthRegen", &X::mfHealthRegen),
        MakeReflectedField<X>("mfUppercutForce", &X::mfUppercutForce),
        MakeReflectedField<X>("mfSlamDunkForce", &X::mfSlamDunkForce),
        MakeReflectedField<X>("mnStateDebug", &X::mnStateDebug),
        MakeReflectedField<X>("mnPriorityDir", &X::mnPriorityDir),
        MakeReflectedField<X>("mfInternalForceMultiplier", &X::mfInternalForceMultiplier),
        MakeReflectedField<X>("mbCanDoubleJump", &X::mbCanDoubleJump),
        MakeReflectedField<X>("mnRunningCheck", &X::mnRunningCheck),
        MakeReflectedField<X>("GodMode", &X::GodMode),
        MakeReflectedField<X>("GodStam", &X::GodStam),
        MakeReflectedField<X>("mfFallAllowance", &X::mfFallAllowance),
        MakeReflectedField<X>("mbUseReLoad", &X::mbUseReLoad),
    };
}

// ---------------------------------------------------------------------------
// lifecycle

void CharacterController::Awake() {
    // Forgets the cached pointers until Init looks them up again.
    mpInput = nullptr;
    mpRigidBody = nullptr;
    mpSprite = nullptr;
    mpConvex = nullptr;
    mpHitBox = nullptr;
    mpCastPivot = nullptr;
    mbTier1Pending = false;
    mnSkillSlot = 0;
    mnComboCount = 0;
    for (OString& name : mSkillPrefabs) name = OString();
    // The time scale is not a field of this object, so a slowdown set earlier would otherwise
    // carry on into the new start.
    GameAccess::SetTimeScale(1.0f);
}

void CharacterController::Init() {
    GameObject* owner = GetOwner();
    mpInput = GameAccess::Input();
    mpRigidBody = owner ? owner->GetComponent<RigidBody>() : nullptr;
    mpSprite = owner ? owner->GetComponent<SpriteRenderer>() : nullptr;
    mpConvex = owner ? owner->GetComponent<Convex>() : nullptr;
    mpCircle = owner ? owner->GetComponent<Circle>() : nullptr;
    mpAudio = owner ? owner->GetComponent<AudioSource>() : nullptr;

    mpMainCamera = GameAccess::Find("Main Camera");
    mpPlayerUI = GameAccess::Find("PlayerUI");
    mpUICamera = GameAccess::Find("UI Camera");

    if (mpConvex) {
        // Offsets and scale are saved as first set up, so that a later change to the collider's
        // shape has values to go back to.
        mvSavedConvexOffset = mpConvex->GetOffSet();
        mvSavedConvexScale = mpConvex->GetScale();
    }
    if (mpCircle) mvSavedCircleOffset = mpCircle->GetOffSet();

    mnComboCount = 0;
    mpGlove = GameAccess::Find("Glove");

    if (owner) {
        Transform& transform = owner->GetTransform();
        // The placed position is the default. ReadSpawnPosition may overwrite it in place, and the
        // hero is then moved to the result; if nothing was overwritten, the move goes to where it
        // already stands.
        mvRespawnPoint = transform.GetGlobalPosition();
        if (GameAccess::AppData()) {
            // What the last scene handed over; damaged values leave the scene's own.
            GameAccess::ReadSpawnPosition(mvRespawnPoint);
            transform.SetGlobalPosition(mvRespawnPoint);
        }

        mpCastPivot = nullptr;
        mpHitBox = nullptr;
        mpHitBox2 = nullptr;
        mpHitBoxAudio = nullptr;
        // Children are recognised by exact name. One that is missing leaves its pointer null, and
        // if two share a name the later one wins.
        for (Transform* child : transform.GetAllChild()) {
            GameObject* object = child ? child->GetOwner() : nullptr;
            if (!object) continue;
            if (object->GetName() == OString("CastPivot")) {
                mpCastPivot = object;
            } else if (object->GetName() == OString("CharacterHitBox")) {
                mpHitBox = object;
                mpHitBoxAudio = object->GetComponent<AudioSource>();
            } else if (object->GetName() == OString("CharacterHitBox2")) {
                mpHitBox2 = object;
            }
        }
    }

    mSkillPrefabs[0] = OString("Force_Flame_Relay.qobj");
    mSkillPrefabs[1] = OString("Form_Spike_Relay.qobj");
    mSkillPrefabs[2] = OString("Force_Blast_Relay.qobj");
    mSkillPrefabs[3] = OString();
    mSkillPrefabs[4] = OString("Form_Slam_Relay.qobj");
    mSkillPrefabs[5] = OString();

    // The working limit starts from the configured one and is kept apart from it, so it can change
    // during play without losing mfMaxSpeed.
    mfCurrMaxSpeed = mfMaxSpeed;
    mbIsInForce = true;
    mbSpammedCast = false;
    mbFaceRight = true;
    mnCastMode = 0;
    mnSkillSlot = 0;
    mnCurrentAttackChain = 0;
    mnPriorityDir = 0;
    mbDownSmashLanded = false;
    mbTier1Pending = false;
    mbSpammedAttack = false;
    // A configured sensitivity outside the range is pulled in: 0 becomes 0.2 and 3 becomes 1.
    mfAnalogSens = std::clamp(mfAnalogSens, 0.2f, 1.0f);
    // Read once here; in this method's callers' later frames the flag does not follow a change of
    // device by itself.
    mbGamepad = mpInput && mpInput->IsController();
    mfInvulTimer = 0.0f;
}

void CharacterController::FixedUpdate(float) { mbGrounded = CheckLanded(); }

void CharacterController::Update(float dt) {
    // Scales per-frame amounts against a 0.02 second step: 1 at 50 frames per second, about 0.83
    // at 60, 2 at 25.
    mfFrameFactor = dt / 0.02f;
    // Only a timer below 0 ends the combo. Exactly 0 is the resting value, so this does not fire
    // again every frame.
    if (mfComboTimer < 0.0f) {
        mfComboTimer = 0.0f;
        mnComboCount = 0;
    }

    if (mpInput) {
        if (mpInput->GetKeyDown(KEYBOARD_F1)) GodMode = !GodMode;
        if (mpInput->GetKeyDown(KEYBOARD_F2)) GodStam = !GodStam;
    }

    // Refills health each frame but does not block hits: TakeDamage still runs in full, with its
    // flinch and shake.
    if (GodMode) {
        mfCurrHealth = mfMaxHealth;
        SetTintKeepAlpha(0.0f, 1.0f, 0.0f);
        GameAccess::Send(mpPlayerUI, "GoToHealthPercentage", mfCurrHealth / mfMaxHealth);
    } else if (mnCurrentState != eState_Rolling) {
        SetTintKeepAlpha(1.0f, 1.0f, 1.0f);
    }
    if (GodStam) {
        mfCurrMana = mfMaxMana;
        GameAccess::Send(mpPlayerUI, "GoToStaminaPercentage", mfCurrMana / mfMaxMana);
    }

    if (mfInvulTimer > 0.0f) {
        // The countdown pauses during a roll, so rolling never eats into the protection: 2 seconds
        // left before a half-second roll are still 2 seconds after it.
        if (mnCurrentState != eState_Rolling) mfInvulTimer -= dt;
        if (!GodMode) SetTintKeepAlpha(0.5f, 0.3f, 0.3f);
        // While protected, the player's layer passes through both enemy layers. The switch is for
        // whole layers and stays on until it is turned off, which is why the other branch has to
        // undo it.
        GameAccess::SetIgnore(kPlayerLayer, kEnemyLayer, true);
        GameAccess::SetIgnore(kPlayerLayer, kEnemyRayLayer, true);
    } else {
        mfInvulTimer = 0.0f;
        // With the timer run out during a roll, tint and collision switches stay as they are, so
        // whatever the roll set up is not reset under it. The first frame after the roll restores
        // them.
        if (mnCurrentState != eState_Rolling) {
            if (!GodMode) SetTintKeepAlpha(1.0f, 1.0f, 1.0f);
            GameAccess::SetIgnore(kPlayerLayer, kEnemyLayer, false);
            GameAccess::SetIgnore(kPlayerLayer, kEnemyRayLayer, false);
        }
    }

    // Runs on below 0, which does no harm since only the sign is tested and SpendStamina sets a
    // fresh value. The regeneration below can pass the maximum by part of a frame: with a maximum
    // of 100 and a rate of 20, 99.9 becomes 100.3 at dt 0.02 and then stops.
    mfManaRegenDelay -= dt;
    if (mfCurrMana < mfMaxMana && mfManaRegenDelay <= 0.0f) {
        // No upper clamp: the display clamps the percentage.
        mfCurrMana += dt * mfManaRegen;
        GameAccess::Send(mpPlayerUI, "SetStaminaPercentage", mfCurrMana / mfMaxMana);
    }
    // Unlike stamina, this waits for no delay and sends nothing to the display. It raises health
    // only and leaves mbDead alone, so climbing back above 0 does not by itself undo a death.
    if (mfCurrHealth < mfMaxHealth) mfCurrHealth += dt * mfHealthRegen;

    mnStateDebug = mnCurrentState;

    // Without input or body the states cannot run. Both are looked up again and the frame ends
    // here, so the machine resumes on the next frame at the earliest; the timers above have
    // already advanced.
    if (!mpInput || !mpRigidBody) {
        mpInput = GameAccess::Input();
        mpRigidBody = GetOwner() ? GetOwner()->GetComponent<RigidBody>() : nullptr;
        return;
    }

    RunStateMachine(dt);

    // Comes after the state machine, so a swap pressed in this frame is first seen by the states
    // in the next one.
    if (mpInput->GetButtonDown("ChangeSkill")) {
        GameAccess::SendToAll("TutorialComplete", 7);
        mbIsInForce = !mbIsInForce;
        GameAccess::Send(mpPlayerUI, "SetForceMode", mbIsInForce);
        if (mpAudio) GameAccess::PlayTuned(mpAudio, "Kemu_Swap.wav", 1.0f, 1.0f, 1.0f);
    }
}

// Moves one phase per call. If Idling requests Running in frame 1, frame 2 marks it as leaving and
// calls its Exit, frame 3 calls Running's Enter, and frame 4 is Running's first Update. An Exit or
// Enter that returns false is simply called again next frame, so a state can stretch either phase.
void CharacterController::RunStateMachine(float dt) {
    if (mnCurrentState < 0 || mnCurrentState >= eState_Count) return;
    // Only a running state starts to leave. A request that arrives during the change just replaces
    // the target, and the latest one is entered. Asking for the state that is already running does
    // nothing.
    if (mnCurrentState != mnNextState && mnStatePhase == ePhase_Running) mnStatePhase = ePhase_Leaving;
    switch (mnStatePhase) {
    case ePhase_Running:
        State(mnCurrentState).Update(dt);
        break;
    case ePhase_Leaving:
        if (State(mnCurrentState).Exit()) mnStatePhase = ePhase_Entering;
        break;
    case ePhase_Entering:
        // A request outside the table has no state to enter: the machine waits.
        if (mnNextState >= 0 && mnNextState < eState_Count && State(mnNextState).Enter()) {
            // Until Enter succeeds, mnCurrentState still names the old state, so the rolling
            // checks in Update keep treating a finished roll as current during the change.
            mnCurrentState = mnNextState;
            mnStatePhase = ePhase_Running;
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// messages

void CharacterController::TakeForce(float force, const Math::Vector2& direction) {
    // TakeDamage starts the invulnerability that this test refuses on, so a hit that both pushes
    // and hurts must send its force first; sent second, the push is dropped.
    if (!mpRigidBody || mbDead || mfInvulTimer > 0.0f) return;
    mpRigidBody->AddLinearImpulse(Math::Vector4(direction.x, direction.y, 0.0f, 0.0f) * force *
                                  mfInternalForceMultiplier);
    if (mpInput) mpInput->InvokeVibration(force / 90.0f, 40.0f, 10.0f, 0.1f);
    // The force becomes trauma: 50 gives 0.5. CamShake cuts trauma to 1, so forces above 100 shake
    // no harder, though the impulse itself still grows.
    GameAccess::Send(mpMainCamera, "InvokeShake", force / 100.0f, 40.0f, 32.0f, 4.0f);
    // The hero turns toward where the push came from.
    if (direction.x < 0.0f)
        mbFaceRight = true;
    else if (direction.x > 0.0f)
        mbFaceRight = false;
}

void CharacterController::TakeDamage(float damage, float impact) {
    // mbHitPending refuses further hits until it is cleared elsewhere, independently of the timer.
    // It is the only guard against repeated hits when there is no rigid body, because the timer is
    // then not started.
    if (mbDead || mfInvulTimer > 0.0f || mbHitPending) return;
    if (mpRigidBody) {
        mfInvulTimer = 2.0f;
        Request(eState_Flinching);
        if (mpInput) mpInput->InvokeVibration(impact, 30.0f, 9.0f, 0.8f);
        GameAccess::Send(mpMainCamera, "InvokeShake", impact, 30.0f, 10.0f, 3.0f);
        GameAccess::Send(mpPlayerUI, "TakeImpact");
    }

    SceneSystem* scenes = GameAccess::Scenes();
    if (scenes && GetOwner()) {
        Math::Vector4 at = GetOwner()->GetTransform().GetGlobalPosition();
        // Depth is fixed for the slash mark, whatever the hero's own z is; x and y follow the
        // hero.
        at[2] = 21.0f;
        if (GameObject* slash = scenes->Instantiate(OString("SlashInd.qobj"), at)) {
            std::mt19937 generator = GameRandom::FreshEngine();
            // Both ends are included, so the mark tilts by a whole number of degrees from -45 to
            // 45, about 0.785 radians either way.
            std::uniform_int_distribution<int> degrees(-45, 45);
            const float radians = static_cast<float>(degrees(generator)) * 0.017453292f;
            slash->GetTransform().SetRotation(
                Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(radians)));
        }
    }

    mbHitPending = true;
    mfCurrHealth -= damage;
    // Sent unclamped: 10 health minus 25 damage with a maximum of 100 goes out as -0.15.
    GameAccess::Send(mpPlayerUI, "GoToHealthPercentage", mfCurrHealth / mfMaxHealth);
    // Exactly 0 does not kill.
    if (mfCurrHealth < 0.0f) mbDead = true;
    // Timer and count are cleared together, because Update drops the count only for a timer below
    // 0 and this one is set to exactly 0.
    mfComboTimer = 0.0f;
    mnComboCount = 0;
}

// Drops the result, so this wrapper does not itself write mbGrounded as FixedUpdate does.
void CharacterController::CheckLandedMessage() { CheckLanded(); }

void CharacterController::FormT2Audio(const char* sound) { GameAccess::PlayTuned(mpAudio, sound, 1.0f, 1.0f, 1.0f); }

void CharacterController::IncreaseCombo() {
    // Raises the count without touching the timer; keeping the combo alive takes a separate
    // SetComboTimer message.
    mnComboCount += 1;
    GameAccess::Send(mpPlayerUI, "SetCounter", static_cast<unsigned int>(mnComboCount));
}

void CharacterController::SetComboTimer(float seconds) { mfComboTimer = seconds; }

// Only stores the point; the hero is not moved.
void CharacterController::SetSpawnPoint(const Math::Vector4& position) { mvRespawnPoint = position; }

void CharacterController::DisableControls(bool disable) { mbDisableControls = disable; }

// ---------------------------------------------------------------------------
// shared operations

void CharacterController::SpendStamina(float cost, float delay) {
    // Does not check whether the cost can be paid, so the caller has to, or stamina goes below 0.
    // The delay replaces any rest of an earlier one: spending with delay 1 while 3 seconds remain
    // brings regeneration forward.
    mfCurrMana -= cost;
    mfManaRegenDelay = delay;
    GameAccess::Send(mpPlayerUI, "SetStaminaPercentage", mfCurrMana / mfMaxMana);
}

void CharacterController::PlayNoManaFeedback() {
    if (mpAudio) GameAccess::PlayTuned(mpAudio, "Kemu_NoMana.wav", 3.0f, 1.0f, 1.0f);
}

void CharacterController::RefuseForStamina() {
    PlayNoManaFeedback();
    // Shakes the UI camera, not the main one, so the refusal is felt in the interface while the
    // view of the scene stays still.
    GameAccess::Send(mpUICamera, "InvokeShake", 0.5f, 45.0f, 20.0f, 2.0f);
}

float CharacterController::ReadSkillCost(const char* sheet, const char* key) {
    // If the sheet read writes nothing, the 0 stays and the skill counts as free.
    float cost = 0.0f;
    SkillSupport::ReadSkillSheet(sheet, {{key, &cost}});
    return cost;
}

void CharacterController::SetTintKeepAlpha(float r, float g, float b) {
    // Looks the sprite up on the owner each time instead of using mpSprite, so it also works
    // before Init has filled that pointer.
    SpriteRenderer* sprite = GetOwner() ? GetOwner()->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) return;
    // Update calls this in nearly every frame; passing the current alpha back in keeps a fade made
    // elsewhere from being reset.
    sprite->SetColorA(Math::Vector4(r, g, b, sprite->GetTint()[3]));
}

unsigned int CharacterController::FrameCountOf(unsigned int index) const {
    // Returns 0 without a sprite, so a caller must not divide by the result unchecked.
    return mpSprite ? mpSprite->GetFrameSize(index) : 0u;
}

// A missing body counts as static, so callers can treat it like one that does not move.
bool CharacterController::IsBodyStatic() const { return !mpRigidBody || mpRigidBody->Get_IsStaticState(); }

void CharacterController::SetPlatformIgnore(bool ignore) {
    // Both pairs are switched together and for whole layers, so whatever sits on the enemy ground
    // layer passes through platforms as well until this is called with false.
    GameAccess::SetIgnore(kPlayerLayer, kPassableLayer, ignore);
    GameAccess::SetIgnore(kEnemyGroundLayer, kPassableLayer, ignore);
}

} // namespace Quorvane
