// The Salamander, the first boss. It builds "Boss AI Tree" from its tasks (below)
// on the object's AiController in Awake, publishes its settings and its children
// in Init and locks the controller until its introduction unlocks it; every frame
// it publishes the distance and alert state, the wall and ground rays, its facing,
// speeds and the six attack cooldowns; in the fixed step it turns to the side the
// tasks ask for. It switches its three sprite sets on the tasks' request, roars and
// leaps when the introduction starts and shows its bar when it ends. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "BossAI".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "game/enemies/EnemyTask.h"
#include "game/enemies/TimedEnemyTask.h"

namespace Quorvane {

class BossAI : public GameBehaviour<BossAI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "BossAI";

    // ---- the tasks of "Boss AI Tree" ----
    // The common part: the messages to the boss itself, its push, its look-ups and
    // the warning mark (its sounds go through GameAccess).
    class Task : public EnemyTask {
    public:
        explicit Task(SharedPtr<NeuralTree::Blackboard> blackboard) : EnemyTask(std::move(blackboard)) {}

    protected:
        void SendSelf(const char* message, const char* animation, float secondsPerFrame) const;
        // mass x (x, y) as an impulse on the boss's first body unless it is static.
        void Push(float x, float y) const;
        GameObject* FromBoard(const char* key) const;
        // Whether the first collider of the object recorded the player in the last step.
        bool TouchesPlayer(GameObject* box) const;
        void ShowExclamation() const;
    };

    // Dying for 5.5 s: the bloom rises, the explosion after 4 s, then the ending.
    class Death : public TimedTask<Task> {
    public:
        explicit Death(SharedPtr<NeuralTree::Blackboard> blackboard) : TimedTask(std::move(blackboard), 5.5f) {}
        OString GetEditorName() const override { return "Death"; }
        void Exit(NeuralTree::eStatus status) override;

    private:
        void Start() override;
        Outcome BeforeTime() override;
        NeuralTree::eStatus WhileRunning(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;

        uint64_t mnSlashID = NeuralTree::Blackboard::kNoObject;
    };

    class Idle : public Task {
    public:
        using Task::Task;
        OString GetEditorName() const override { return "Idle"; }
        NeuralTree::eStatus Update(float dt) override;
    };

    // The openings: each names its attack and decides in its first tick.
    class Opening : public Task {
    public:
        Opening(SharedPtr<NeuralTree::Blackboard> blackboard, const char* state, bool stopsSound, int fleeing,
                bool canSucceed)
            : Task(std::move(blackboard)), mpState(state), mbStopsSound(stopsSound), mnFleeing(fleeing),
              mbCanSucceed(canSucceed) {}
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;

    private:
        const char* mpState;
        bool mbStopsSound;
        int mnFleeing; // -1: left alone
        bool mbCanSucceed;
    };
    class Quick : public Opening {
    public:
        explicit Quick(SharedPtr<NeuralTree::Blackboard> b) : Opening(std::move(b), "sQuick", false, 0, true) {}
        OString GetEditorName() const override { return "Quick"; }
    };
    class Heavy : public Opening {
    public:
        explicit Heavy(SharedPtr<NeuralTree::Blackboard> b) : Opening(std::move(b), "sHeavy", true, -1, false) {}
        OString GetEditorName() const override { return "Heavy"; }
    };
    class Flurry : public Opening {
    public:
        explicit Flurry(SharedPtr<NeuralTree::Blackboard> b) : Opening(std::move(b), "sFlurry", true, -1, false) {}
        OString GetEditorName() const override { return "Flurry"; }
    };
    class Breath : public Opening {
    public:
        explicit Breath(SharedPtr<NeuralTree::Blackboard> b) : Opening(std::move(b), "sBreath", true, 1, true) {}
        OString GetEditorName() const override { return "Breath"; }
    };
    class Tornado : public Opening {
    public:
        explicit Tornado(SharedPtr<NeuralTree::Blackboard> b) : Opening(std::move(b), "sTornado", true, -1, true) {}
        OString GetEditorName() const override { return "Tornado"; }
    };
    class Fireball : public Opening {
    public:
        explicit Fireball(SharedPtr<NeuralTree::Blackboard> b)
            : Opening(std::move(b), "sFireball", true, -1, false) {}
        OString GetEditorName() const override { return "Fireball"; }
    };

    // Walking toward or away from the player with shaking steps. The distances end
    // it, not a time: the duration is kept as the tree gives it, nothing counts it.
    class Chase : public Task {
    public:
        Chase(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : Task(std::move(blackboard)), mfDuration(duration) {}
        OString GetEditorName() const override { return "Chase"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        void Exit(NeuralTree::eStatus status) override;
        float GetDuration() const { return mfDuration; }

    private:
        uint64_t mnSlashBoxID = NeuralTree::Blackboard::kNoObject;
        GameObject* mpCamera = nullptr;
        float mfDuration;
        float mfSteeringLock = 0.0f; // seconds
        float mfStepTimer = 0.0f;    // seconds; kept between runs
        bool mbStepFoot = false;     // kept between runs
        float mfContactTimer = 0.2f; // seconds
    };

    // The slash's rise; its animation ends it (the duration is kept, nothing counts it).
    class SlashUp : public Task {
    public:
        SlashUp(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : Task(std::move(blackboard)), mfDuration(duration) {}
        OString GetEditorName() const override { return "SlashUp"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        float GetDuration() const { return mfDuration; }

    private:
        uint64_t mnSlashID = NeuralTree::Blackboard::kNoObject;
        float mfDuration;
    };

    // The blow; its animation ends it. The blade hurts once the countdown from the
    // duration is down to 3.8 s (at once for a duration of 3.8 s or less).
    class SlashDown : public Task {
    public:
        SlashDown(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : Task(std::move(blackboard)), mfDuration(duration) {}
        OString GetEditorName() const override { return "SlashDown"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        float GetDuration() const { return mfDuration; }

    private:
        uint64_t mnSlashID = NeuralTree::Blackboard::kNoObject;
        uint64_t mnSlashBoxID = NeuralTree::Blackboard::kNoObject;
        float mfDuration;
        float mfCountdown = 0.0f;
    };

    // The fire's wind-up ("Fire_Up"); its animation ends it.
    class FireUp : public Task {
    public:
        explicit FireUp(SharedPtr<NeuralTree::Blackboard> blackboard) : Task(std::move(blackboard)) {}
        OString GetEditorName() const override { return "FireUp"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        void Exit(NeuralTree::eStatus status) override;

    private:
        uint64_t mnFireID = NeuralTree::Blackboard::kNoObject;
        bool mbLastSucceeded = false;
    };

    // The flame: spawned when the animation ends, the task over after `duration` s.
    class FireDown : public TimedTask<Task> {
    public:
        FireDown(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : TimedTask(std::move(blackboard), duration, eOver::AtZero) {}
        OString GetEditorName() const override { return "FireDown"; }
        void Exit(NeuralTree::eStatus status) override;

    private:
        void Start() override;
        Outcome BeforeTime() override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;

        uint64_t mnFireID = NeuralTree::Blackboard::kNoObject;
        bool mbFlameSpawned = false;
    };

    // The defaults below and the handlers.
    BossAI();

    static MetaData<BossAI> ReflectedFields();

    void Awake() override;
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

    // ---- handlers ----
    void SetPlayerDeath(bool dead) { mbPlayerDied = dead; }
    void SetAnim_Walk(const char* animation, float secondsPerFrame);
    void SetAnim_Slash(const char* animation, float secondsPerFrame);
    void SetAnim_Fire(const char* animation, float secondsPerFrame);
    void InitialLaunch();
    void PlayIntroAudio();
    void ShowUI();

    // Counts the six cooldowns down by dt, stopping at 0.
    static void UpdateCooldowns(NeuralTree::Blackboard& board, float dt);

    bool GetAlertShown() const { return mbAlertShown; }
    float GetHealth() const { return mfHealth; }
    float GetMaxHealth() const { return mfMaxHealth; }

    // Reflected fields in their stored order (seconds, world units, speeds).
    float CurrTaskTimer = 0.0f;
    float AttackCooldown = 1.0f;
    float AttackCooldownDelta = 1.0f;
    float mfAttackDamage = 0.0f;
    float mfAttackKnockback = 0.0f;
    float mfMoveSpeed = 35.0f;
    float mfDashMult = 2.0f;
    float mfRangedRange = 800.0f;
    float mfMeleeRange = 379.0f;
    bool mbIsGrounded = false;
    bool mbFacingRight = true;
    bool mbPlayerDied = false;
    float LaunchPosX = 0.0f;
    float LaunchPosY = 0.0f;

private:
    void ShowSpriteSet(GameObject* chosen, const char* animation, float secondsPerFrame);

    bool mbLookAt = false;
    float mfMaxHealth = 1000.0f;
    float mfHealth = 1000.0f;
    bool mbAlertShown = false;
    GameObject* mpPlayer = nullptr;
    GameObject* mpSelf = nullptr;
    GameObject* mpWalk = nullptr;
    GameObject* mpSlash = nullptr;
    GameObject* mpFire = nullptr;
    GameObject* mpSlashBox = nullptr;
    GameObject* mpFireBox = nullptr;
    GameObject* mpSphere = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default BossAI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BossAIClone();
