// The charger, a ground enemy that stands and turns about until the player comes
// near, then winds up, rams toward where the player stood, skids and waits out a
// cooldown. It builds "Charger AI Tree" from its five tasks on the object's
// AiController in Awake, publishes its settings in Init, and every frame whether
// the player is near ("IsAlert"), whether a wall lies toward the player ("HitWall")
// and whether the player is dead; in the fixed step it turns the sprite to the
// side the tasks ask for and tilts to the ground's slope. It rams the player on
// trigger contact while the tasks hold the attack window open. The tasks (below)
// move it. The BehaviourSystem owns every instance; it is registered, stored in
// scene files and cloned under its class name "ChargerAi".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector4.h"
#include "game/enemies/EnemyTask.h"
#include "game/enemies/TimedEnemyTask.h"

namespace Quorvane {

class ChargerAi : public GameBehaviour<ChargerAi, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "ChargerAi";

    // ---- the tasks of "Charger AI Tree" ----
    // Dying: thrown away from the player, faded over the last second, removed 2 s later.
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

    // Standing, turning around every `parameter` seconds (the time comes round
    // again), until alert with no wall toward the player and the cooldown over.
    class Idle : public TimedEnemyTask {
    public:
        // parameter: seconds between turns.
        Idle(SharedPtr<NeuralTree::Blackboard> blackboard, float parameter)
            : TimedEnemyTask(std::move(blackboard), parameter) {}
        OString GetEditorName() const override { return "Idle"; }
        float GetParameter() const { return GetDuration(); }
        float GetCooldown() const { return mfCooldown; }

    private:
        void Start() override;
        Outcome BeforeTime() override;
        Outcome AfterTime(float dt) override;
        NeuralTree::eStatus WhenOver(float dt) override;

        float mfCooldown = 0.0f; // seconds, from "ChargeCd" at the start
    };

    // The wind-up of `parameter` seconds: the warning mark, facing the player, and
    // the charge's target 100 units beyond the player.
    class PreCharge : public TimedEnemyTask {
    public:
        PreCharge(SharedPtr<NeuralTree::Blackboard> blackboard, float parameter)
            : TimedEnemyTask(std::move(blackboard), parameter) {}
        OString GetEditorName() const override { return "PreCharge"; }
        float GetParameter() const { return GetDuration(); }

    private:
        void Start() override;
        Outcome BeforeTime() override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // The ram along the facing, tilted with the ground, until the target's x or a wall.
    class Charge : public EnemyTask {
    public:
        explicit Charge(SharedPtr<NeuralTree::Blackboard> blackboard) : EnemyTask(std::move(blackboard)) {}
        OString GetEditorName() const override { return "Charge"; }
        void Init() override;
        NeuralTree::eStatus Update(float dt) override;
        void Exit(NeuralTree::eStatus status) override;
        const Math::Vector4& GetTarget() const { return mTarget; }

    private:
        Math::Vector4 mTarget;
        Math::Vector4 mDirection;
        float mfSpeed = 100.0f;
        bool mbFacing = false;
    };

    // The skid of `parameter` seconds; it ends the attack cycle with Failure.
    class PostCharge : public TimedEnemyTask {
    public:
        PostCharge(SharedPtr<NeuralTree::Blackboard> blackboard, float parameter)
            : TimedEnemyTask(std::move(blackboard), parameter) {}
        OString GetEditorName() const override { return "PostCharge"; }
        void Exit(NeuralTree::eStatus status) override;
        float GetParameter() const { return GetDuration(); }

    private:
        void Start() override;
        Outcome BeforeTime() override;
        NeuralTree::eStatus WhenOver(float dt) override;
    };

    // The defaults below and the handler.
    ChargerAi();

    static MetaData<ChargerAi> ReflectedFields();

    // Builds the tree; nothing without an AiController.
    void Awake() override;
    void Init() override;
    // dt in seconds.
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnTriggerEnter(GameObject* other) override;

    // ---- handler ----
    void SetPlayerDeath(bool dead) { mbPlayerDied = dead; }

    float GetRamDamage() const { return mfRamDamage; }
    bool IsFacingRight() const { return mbFacing; }

    // Reflected fields in their stored order (seconds, speed factor, world units).
    float ChargeCooldown = 0.0f;
    float ChargeSpeed = 0.0f;
    float AlertDistance = 0.0f;
    bool CanHitPlayer = false;

private:
    bool Ready(NeuralTree::Blackboard*& board, GameObject*& player) const;
    void TiltToGround(GameObject& self);

    // Read once in Init from "AttackDamage"; 0 when Init stops early.
    float mfRamDamage = 0.0f;
    bool mbPlayerDied = false;
    // True while the charger faces +x.
    bool mbFacing = false;
    bool mbLookAt = false;
    uint64_t mnPlayerID = ~uint64_t{0};
};

} // namespace Quorvane

// Exported under its plain name: a default ChargerAi made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ChargerAiClone();
