// The hero: turns the player's buttons into requests of an eleven-state machine
// (idle, run, jump, attack, cast, roll, flinch, fall, land, death, duck), takes
// damage and knock-back by message, drives the heads-up display by message and
// switches one-way platforms. The BehaviourSystem owns every instance; the
// controller owns its eleven state objects and its handler map. It is registered,
// stored in scene files and cloned under its class name "CharacterController".
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "behaviours/GameBehaviour.h"
#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class AudioSource;
class Circle;
class CollisionEvent;
class Convex;
class GameObject;
class InputManager;
class RigidBody;
class SpriteRenderer;

class CharacterController : public GameBehaviour<CharacterController, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CharacterController";

    // State ids, the index of each state object.
    enum eState : int {
        eState_Idling = 0,
        eState_Running,
        eState_Jumping,
        eState_Attacking,
        eState_Casting,
        eState_Rolling,
        eState_Flinching,
        eState_Falling,
        eState_Landing,
        eState_Death,
        eState_Duck,
        eState_Count
    };
    // mnStatePhase: running, leaving the current state, entering the next one.
    enum ePhase : int { ePhase_Running = 0, ePhase_Leaving = 1, ePhase_Entering = 2 };

    // One state of the machine. Each holds only its controller and works on the
    // controller's fields. Enter and Exit return true once complete (every state
    // here completes at once).
    class IFiniteState {
    public:
        explicit IFiniteState(CharacterController& controller) : mController(controller) {}
        virtual ~IFiniteState() = default;
        // dt in seconds (frame time times the time scale).
        virtual void Update(float dt) = 0;
        virtual bool Enter() = 0;
        virtual bool Exit() = 0;

    protected:
        CharacterController& mController;
    };
    class Idling;
    class Running;
    class Jumping;
    class Attacking;
    class Casting;
    class Rolling;
    class Flinching;
    class Falling;
    class Landing;
    class Death;
    class Duck;

    // The tuning defaults, every run-time value cleared, the eight handlers, the
    // eleven states; the first Update enters Idling.
    CharacterController();
    // The reflected fields and the plain run-time values are copied, except the
    // death counter (4) and the debug toggles, DownSmash and drop-through flags
    // (false); cached components, found objects, saved collider values, the
    // respawn point and the prefab names start empty; own states and handlers.
    CharacterController(const CharacterController& other);
    CharacterController& operator=(const CharacterController&) = delete;
    ~CharacterController() override;

    void Awake() override;
    void Init() override;
    // dt in seconds.
    void Update(float dt) override;
    // Refreshes mbGrounded from the ground test, once per fixed step.
    void FixedUpdate(float dt) override;
    // The one-way platform switch (both the same).
    void OnCollisionEnter(const CollisionEvent& event) override;
    void OnCollisionStay(const CollisionEvent& event) override;

    static MetaData<CharacterController> ReflectedFields();

    // ---- message handlers ----
    void TakeForce(float force, const Math::Vector2& direction);
    // impact: 0 to 1, the rumble strength and the camera shake.
    void TakeDamage(float damage, float impact);
    // Runs the ground test and drops its result.
    void CheckLandedMessage();
    void FormT2Audio(const char* sound);
    void IncreaseCombo();
    // seconds: combo display time left, as the heads-up display counts it.
    void SetComboTimer(float seconds);
    // Stores the position the message carries as the respawn point.
    void SetSpawnPoint(const Math::Vector4& position);
    void DisableControls(bool disable);

    // ---- operations the states share ----
    // Stamina -= cost (no lower bound), regeneration paused for delay seconds.
    void SpendStamina(float cost, float delay);
    void PlayNoManaFeedback();
    // The refused-skill feedback: the no-mana sound and a shake of the UI camera.
    void RefuseForStamina();
    // Updates priority and facing from the held buttons or the stick; true when a
    // direction is held.
    bool ReadHorizontalInput();
    // One frame of sideways movement with facing and sprite flip, then "UpdateGauntlet".
    void MoveHorizontal(bool inAir);
    // The two-ray ground test.
    bool CheckLanded();
    // The DownSmash tremor on the child "TremorFX": emitters, shake, hits.
    void SetTremor(bool on);
    // The sprite's frame count of sheet index (0 without a sprite).
    unsigned int FrameCountOf(unsigned int index) const;
    // The skill costs, read anew from their sheets (0 when missing).
    static float ReadSkillCost(const char* sheet, const char* key);
    // The ground skill request of slot 1, shared by Idling and Running: a free
    // Uppercut in Force mode with up held, else the mode's cost or the refusal.
    void RequestSkillSlot1();
    // The up tracking on the ground.
    void TrackUp();
    // The aerial skill of Jumping and Falling.
    void TryAerialSkill();
    // Drop through one-way platforms.
    void DropThrough();
    // The one-way platforms ignored or solid for the hero and the enemies' ground.
    static void SetPlatformIgnore(bool ignore);
    // The tint of the sprite with its own alpha kept; nothing without a sprite.
    void SetTintKeepAlpha(float r, float g, float b);
    // Both sound sources exist.
    bool HasBothSources() const { return mpAudio && mpHitBoxAudio; }
    void Request(int state) { mnNextState = state; }
    bool IsBodyStatic() const;
    InputManager& Input() const { return *mpInput; }
    IFiniteState& State(int id) { return *mpStates[static_cast<size_t>(id)]; }

    // ---- reflected fields, in their stored order ----
    bool mbDisableControls = false;
    bool mbFaceRight = true;
    float mfAttackDelay = 0.3f;   // seconds of one attack
    float mfCastingDelay = 0.5f;  // seconds of one cast; also the Duck timer
    float mfRollDelay = 0.4f;     // seconds of one roll
    float mfFlinchDelay = 0.1f;   // seconds of one flinch
    float mfLandDelay = 0.1f;     // seconds of one landing
    float mfTimer = 0.0f;         // the running state's timer, seconds, counts down
    float mfInvulTimer = 0.0f;    // seconds of invulnerability left
    float mfComboTimer = 0.0f;    // combo display seconds left, set by the display
    float mfMaxSpeed = 60.0f;     // horizontal speed unit
    float mfJumpStrength = 1000.0f; // jump impulse per unit of mass
    float mfAirMovementScalerForward = 1.0f;
    float mfAirMovementScalerBackward = 0.5f; // stored only
    float mfAnalogSens = 0.2f;    // stick dead band, kept within [0.2, 1] by Init
    float mfAnimSpdIdle = 0.016f; // seconds per sprite frame
    float mfAnimSpdRunning = 0.036f;
    float mfAnimSpdJumping = 0.016f;
    float mfAnimSpdFalling = 0.016f;
    int mnCurrentAttackChain = 0; // hit 1-4 of the running chain
    bool mbSpammedAttack = false; // an attack is queued
    bool mbIsInForce = true;      // skill mode: Force (true) or Form
    bool mbSpammedCast = false;   // a skill is queued
    float mfAttackPower = 1.0f;   // damage of one hit
    float mfAttackKnockback = 0.0f;
    float mfAttackPushfoward = 50.0f;
    float mfRollForce = 0.0f;
    float mfDeathCounter = 4.0f;  // seconds left in Death
    float mfMaxHealth = 100.0f;
    float mfCurrHealth = 100.0f;
    float mfMaxMana = 100.0f;     // stamina
    float mfCurrMana = 100.0f;
    float mfRollCost = 25.0f;
    float mfManaRegen = 25.0f;    // stamina per second
    float mfHealthRegen = 0.0f;   // health per second
    float mfUppercutForce = 10.0f; // stored only
    float mfSlamDunkForce = 7.0f;  // stored only
    int mnStateDebug = -1;        // the current state id, refreshed every frame
    int mnPriorityDir = 0;        // last held direction: 1 right, -1 left, 0 none yet
    float mfInternalForceMultiplier = 1000.0f;
    bool mbCanDoubleJump = true;  // an aerial skill is allowed; false while up is held
    int mnRunningCheck = 0;       // which footstep sound comes next
    bool GodMode = false;
    bool GodStam = false;
    float mfFallAllowance = 0.0f; // ground ray length, world units; 0 unlimited
    bool mbUseReLoad = false;     // death reloads the scene

    // ---- run-time state ----
    int mnNextState = eState_Idling;
    int mnCurrentState = eState_Idling;
    int mnStatePhase = ePhase_Entering;
    std::array<std::unique_ptr<IFiniteState>, eState_Count> mpStates;

    InputManager* mpInput = nullptr;
    RigidBody* mpRigidBody = nullptr;
    SpriteRenderer* mpSprite = nullptr;
    Convex* mpConvex = nullptr;
    Circle* mpCircle = nullptr;
    AudioSource* mpAudio = nullptr;
    AudioSource* mpHitBoxAudio = nullptr;

    bool mbGamepad = false;
    bool mbHitPending = false;
    bool mbGrounded = false;
    bool mbJumping = false;
    bool mbDead = false;
    bool mbHitSent = false;
    bool mbTier1Pending = false;
    bool mbDownSmashLanded = false;
    bool mbDropThrough = false;

    float mfCurrMaxSpeed = 0.0f;
    float mfManaRegenDelay = 0.0f; // seconds
    int mnSkillSlot = 0;           // 0 none, 1 "Skill Y", 2 "Skill B"
    int mnComboCount = 0;
    int mnCastMode = 0;            // 0 none, 1 Uppercut, 2 DownSmash
    float mfFrameFactor = 0.0f;    // frame time / 0.02 s

    Math::Vector4 mvSavedConvexOffset;
    Math::Vector4 mvSavedConvexScale;
    Math::Vector4 mvSavedCircleOffset;
    Math::Vector4 mvRespawnPoint;

    GameObject* mpHitBox = nullptr;
    GameObject* mpHitBox2 = nullptr;
    GameObject* mpCastPivot = nullptr;
    GameObject* mpMainCamera = nullptr;
    GameObject* mpUICamera = nullptr;
    GameObject* mpPlayerUI = nullptr;
    GameObject* mpGlove = nullptr;

    std::array<OString, 6> mSkillPrefabs;

private:
    void MakeStates();
    void FillHandlers();
    void RunStateMachine(float dt);
    void OneWayPlatformSwitch(const CollisionEvent& event);
};

} // namespace Quorvane

// Exported under its plain name: a default CharacterController made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CharacterControllerClone();
