// The bat, a flying enemy: builds "Bat AI Tree" from its five tasks on the object's
// AiController in Awake, and every frame publishes on the shared Blackboard whether
// it has noticed the player (the "AlertRadius" child, a facing cone and a sight ray),
// the direction toward a wander point around its home, and whether the player is
// dead. It beats its wings, turns its sprite to the side the tasks ask for, and
// bites the player on trigger contact while the tasks hold the bite window open.
// The tasks (below) move the bat. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "BatAI".
#pragma once

#include <cstdint>
#include <random>

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector4.h"
#include "game/enemies/EnemyTask.h"
#include "game/enemies/TimedEnemyTask.h"

namespace Quorvane {

class BatAI : public GameBehaviour<BatAI, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "BatAI";

    // ---- the tasks of "Bat AI Tree" ----
    // Dying: thrown away from the player, upside down, faded over the last second
    // and removed 2 s later.
    class Death : public TimedEnemyTask {
    public:
        explicit Death(SharedPtr<NeuralTree::Blackboard> blackboard) : TimedEnemyTask(std::move(blackboard), 2.0f) {}
        OString GetEditorName() const override { return "Death"; }
        void Exit(NeuralTree::eStatus status) override;

    private:
        void Start() override;
        Outcome BeforeTime() override;
        NeuralTree::eStatus WhileRunning(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // Wandering along "IdleDir" until alert while the player lives.
    class Idle : public EnemyTask {
    public:
        explicit Idle(SharedPtr<NeuralTree::Blackboard> blackboard) : EnemyTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Idle"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
    };

    // Closing in on the player, then hovering for a whole number of seconds; shows
    // the warning mark and notes where the player is 0.25 x the parameter before
    // the end. The hover time runs only once the bat is within melee range or warned.
    // Each start takes a fresh engine for its draws (GameRandom).
    class GetClose : public TimedEnemyTask {
    public:
        // parameter: the hover time's upper bound in seconds.
        GetClose(SharedPtr<NeuralTree::Blackboard> blackboard, float parameter)
            : TimedEnemyTask(std::move(blackboard), parameter) {}
        OString GetEditorName() const override { return "GetClose"; }
        float GetHoverTime() const { return GetRemaining(); }
        float GetParameter() const { return GetDuration(); }
        bool IsWarned() const { return mbWarned; }

    private:
        float TimeOfRun() override;
        void Start() override;
        Outcome BeforeTime() override;
        bool TimeRuns(float dt) override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;

        std::mt19937 mEngine;
        float mfMeleeRange = 0.0f; // world units
        bool mbWarned = false;
        Math::Vector4 mSteering;
        // This tick's positions of the player and the bat.
        Math::Vector4 mPlayerAt;
        Math::Vector4 mBatAt;
    };

    // The dash at the place where the player was last seen.
    class PreBite : public EnemyTask {
    public:
        explicit PreBite(SharedPtr<NeuralTree::Blackboard> blackboard) : EnemyTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "PreBite"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        void Exit(NeuralTree::eStatus status) override;
        const Math::Vector4& GetTarget() const { return mTarget; }

    private:
        Math::Vector4 mTarget;
        Math::Vector4 mDashDirection;
    };

    // The bite: runs while its animation plays.
    class Bite : public EnemyTask {
    public:
        explicit Bite(SharedPtr<NeuralTree::Blackboard> blackboard) : EnemyTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Bite"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        void Exit(NeuralTree::eStatus status) override;
    };

    // The defaults below and the handler.
    BatAI();

    static MetaData<BatAI> ReflectedFields();

    // Builds the tree and its first Blackboard values; nothing without an AiController.
    void Awake() override;
    void Init() override;
    // dt in seconds.
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnTriggerEnter(GameObject* other) override;

    // ---- handler ----
    void SetPlayerDeath(bool dead) { mbPlayerDied = dead; }

    const Math::Vector4& GetHome() const { return mHome; }
    const Math::Vector4& GetWanderTarget() const { return mWanderTarget; }
    bool IsBiteWindowOpen() const { return mbBiteWindow; }

    // Reflected fields in their stored order (seconds, world units, world units per second).
    float CurrTaskTimer = 1.0f;
    float AttackCooldown = 1.5f;
    float AttackCooldownDelta = 1.5f;
    float mfAttackDamage = 1.0f;
    float mfAttackKnockback = 10.0f;
    float mfMoveSpeed = 30.0f;
    float mfDashMult = 3.0f;
    bool mbIsGrounded = false;
    bool mbFacingRight = true;
    bool mbPlayerDied = false;
    float mfMeleeRange = 800.0f;
    float mfRangedRange = 0.0f;
    float mfIdleRadius = 0.0f;

private:
    // Controller, Blackboard, player and own object, or false.
    bool Ready(NeuralTree::Blackboard*& board, GameObject*& player) const;
    void BeatWings(GameObject& self);
    void CheckAlert(NeuralTree::Blackboard& board, GameObject& self, GameObject& player);

    Math::Vector4 mHome;
    Math::Vector4 mWanderTarget;
    bool mbLookRight = true;
    bool mbBiteWindow = false;
    // References kept as object ids (none: all ones).
    uint64_t mnPlayerID = ~uint64_t{0};
    uint64_t mnParentID = ~uint64_t{0};
    uint64_t mnAlertChildID = ~uint64_t{0};
};

} // namespace Quorvane

// Exported under its plain name: a default BatAI made with new; the caller owns it.
extern "C" Quorvane::Behaviour* BatAIClone();
