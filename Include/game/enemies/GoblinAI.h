// The goblin, a ground enemy: it walks between the two waypoints of its parent (or
// follows the healthiest of its flock), notices the player through its "AlertRadius"
// circle and a sight ray, rallies (sometimes summoning a pack), and fights with a
// slash and a lunge. It builds "Goblin AI Tree" from its ten tasks on the object's
// AiController in Awake, and every frame publishes timers, sight, walls, ground,
// waypoints, attack turns and the flock's leader on the shared Blackboard. The flock
// (fed by a Flocker on a child) is held by object id and resolved at each use, so a
// flock-mate destroyed during play is simply dropped. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under "GoblinAI".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "behaviours/NeuralTreeWait.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector4.h"
#include "game/enemies/EnemyTask.h"
#include "game/enemies/TimedEnemyTask.h"

namespace Quorvane {

class GameObject;

class GoblinAI : public GameBehaviour<GoblinAI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "GoblinAI";

    // ---- the tasks of "Goblin AI Tree" ----
    // The goblin tasks' shared steps on top of the enemy task.
    class GoblinTask : public EnemyTask {
    public:
        explicit GoblinTask(SharedPtr<NeuralTree::Blackboard> blackboard) : EnemyTask(std::move(blackboard)) {}

    protected:
        int GetInt(const char* key) const { return mpBlackboard->GetInt(OString(key)); }
        void SetInt(const char* key, int value) const { mpBlackboard->SetInt(OString(key), value); }
        // Negates the global x scale and writes the new side to "Is Facing Right".
        void TurnAround(GameObject& goblin, bool faceRight) const;
        // Both waypoints are the zero vector: the goblin has none.
        bool NoWaypoints() const;
        bool FlinchingOrDead() const { return GetBool("IsFlinching") || GetBool("IsDead"); }
        // The warning mark 150 units above the goblin.
        static void SpawnMark(GameObject& goblin);
        // A ray along sigma on the enemies' ray layer from the goblin; the object hit or null.
        static GameObject* RayAhead(GameObject& goblin, float sigma, float length);
        // The push, then the damage ("AttackDamage") to the player.
        void Strike(GameObject& player, float sigma) const;
    };

    // Standing for `duration` seconds while calm.
    class Idle : public TimedTask<GoblinTask> {
    public:
        Idle(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : TimedTask(std::move(blackboard), duration, eOver::AtZero) {}
        OString GetEditorName() const override { return "Idle"; }
        void Exit(NeuralTree::eStatus status) override;

    private:
        void Start() override;
        Outcome BeforeTime() override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // One leg toward a waypoint (or the leader, or far away).
    class Patrol : public GoblinTask {
    public:
        explicit Patrol(SharedPtr<NeuralTree::Blackboard> blackboard) : GoblinTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Patrol"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;

    private:
        uint64_t mnLeaderID = NeuralTree::Blackboard::kNoObject;
        float mfStateTimer = 0.0f;
        bool mbWalksRight = false;
        bool mbTowardTwo = false;
    };

    // The rally: animation, sound, marker and, while rallies remain, a pack.
    class Alert : public GoblinTask {
    public:
        explicit Alert(SharedPtr<NeuralTree::Blackboard> blackboard) : GoblinTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Alert"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
    };

    // The reaction to a hit: faces the player, lasts `duration` seconds on the ground
    // (the time stands still in the air).
    class Flinch : public TimedTask<GoblinTask> {
    public:
        Flinch(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : TimedTask(std::move(blackboard), duration, eOver::AtZero) {}
        OString GetEditorName() const override { return "Flinch"; }

    private:
        void Start() override;
        Outcome BeforeTime() override;
        bool TimeRuns(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // Thrown spinning, faded, removed with its group `duration` seconds later.
    class Death : public TimedTask<GoblinTask> {
    public:
        Death(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : TimedTask(std::move(blackboard), duration) {}
        OString GetEditorName() const override { return "Death"; }

    private:
        void Start() override;
        Outcome BeforeTime() override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhileRunning(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // Running at the player until it stands within reach ahead; a goblin with both
    // waypoints gives up once `duration` seconds are over.
    class Chase : public TimedTask<GoblinTask> {
    public:
        Chase(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : TimedTask(std::move(blackboard), duration) {}
        OString GetEditorName() const override { return "Chase"; }
        void Exit(NeuralTree::eStatus status) override;

    private:
        void Start() override;
        Outcome BeforeTime() override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhileRunning(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // A wait that gives up its attack turn meanwhile and ends early on a hit or death.
    class WaitSpecial : public NeuralTree::Wait {
    public:
        WaitSpecial(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : Wait(std::move(blackboard), duration) {}
        OString GetEditorName() const override { return "WaitSpecial"; }
        NeuralTree::eStatus WaitUpdate(float dt) override;
    };

    // The swing: a wind-up of `duration` seconds, then the blade every frame until
    // the animation ends.
    class Melee_Slash : public TimedTask<GoblinTask> {
    public:
        Melee_Slash(SharedPtr<NeuralTree::Blackboard> blackboard, float duration)
            : TimedTask(std::move(blackboard), duration, eOver::AtZero) {}
        OString GetEditorName() const override { return "Melee_Slash"; }
        void Exit(NeuralTree::eStatus status) override;

    private:
        void Start() override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhileRunning(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;

        bool mbLastSucceeded = false;
    };

    // The lunge's wind-up: faces the player and checks for a wall between.
    class Melee_Lunge : public GoblinTask {
    public:
        explicit Melee_Lunge(SharedPtr<NeuralTree::Blackboard> blackboard) : GoblinTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Melee_Lunge"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
    };

    // The leap, the landing and the strike at its end.
    class Melee_LungeEnd : public GoblinTask {
    public:
        explicit Melee_LungeEnd(SharedPtr<NeuralTree::Blackboard> blackboard) : GoblinTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Melee_LungeEnd"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        void Exit(NeuralTree::eStatus status) override;
    };

    // The defaults below and the handlers.
    GoblinAI();

    static MetaData<GoblinAI> ReflectedFields();

    void Awake() override;
    void Init() override;
    // dt in seconds.
    void Update(float dt) override;

    // ---- handlers ----
    void SetPlayerDeath(bool dead) { mbPlayerDied = dead; }
    void AddToGoblinArray(GameObject* goblin);
    void RemoveFromGoblinArray(GameObject* goblin);

    // The flock-mates still in the scene, in order.
    AutoArray<GameObject*> GetFlock() const;
    size_t GetFlockSize() const { return manGoblinIDs.size(); }
    // The remembered leader; null when none or gone.
    GameObject* GetLeader() const;

    // Reflected fields in their stored order (seconds, world units per step).
    bool IsIceVariant = false;
    float MaxTimer = 3.0f;
    float StateTimer = 3.0f;
    float AttackTimer = 3.0f;
    float AttackCooldownDelta = 0.0f;
    int RallyCount = 3;
    bool IsGrounded = false;
    bool IsFacingRight = true;
    bool HasFlock = false;
    bool IsAlerted = false;
    float mfAttackDamage = 0.0f;
    float mfAttackKnockback = 0.0f;
    float moveSpeed = 35.0f;
    bool IsAttackingCurr = false;
    bool CanAttackCurr = true;

private:
    void PublishStart(NeuralTree::Blackboard& board) const;
    void Sight(NeuralTree::Blackboard& board, GameObject& self);
    void Flock(NeuralTree::Blackboard& board, GameObject& self);
    // Drops the flock's ids for which keep answers false, keeping the order.
    template <typename Keep>
    void KeepOnly(Keep keep);

    bool mbPlayerDied = false;
    bool mbHasController = false;
    bool mbHasSavedScale = false;
    // Object ids: goblins and packs are destroyed during play and their slots reused.
    AutoArray<uint64_t> manGoblinIDs;
    uint64_t mnLeaderID = NeuralTree::Blackboard::kNoObject;
    uint64_t mnPlayerID = NeuralTree::Blackboard::kNoObject;
    uint64_t mnAlertChildID = NeuralTree::Blackboard::kNoObject;
    uint64_t mnPoint1ID = NeuralTree::Blackboard::kNoObject;
    uint64_t mnPoint2ID = NeuralTree::Blackboard::kNoObject;
    Math::Vector4 mSavedAlertScale{1.0f, 1.0f, 1.0f, 0.0f};
};

} // namespace Quorvane

// Exported under its plain name: a default GoblinAI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* GoblinAIClone();
