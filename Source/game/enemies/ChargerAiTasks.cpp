// The five tasks of "Charger AI Tree" (declared in ChargerAi.h).
#include "game/enemies/ChargerAi.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/RigidBody.h"

namespace Quorvane {

using NeuralTree::eStatus;

// ---- Death ----------------------------------------------------------------------

void ChargerAi::Death::Start() {
    GameObject* charger = Self();
    // Death is the Selector's first child, so it can be started for a living charger too. The
    // check keeps the throw and the sound out of that case, and BeforeTime then fails the task.
    if (!GetBool("IsDead") || !charger) return;
    if (RigidBody* body = charger->GetComponent<RigidBody>()) {
        // Thrown away from the player and slightly up; with no player, or both at
        // one point, there is no away and the throw is left out.
        GameObject* player = Player();
        Math::Vector4 d;
        if (player && EnemyAccess::UnitBetween(EnemyAccess::Position(*player), EnemyAccess::Position(*charger), d)) {
            // The charger faces the player as it is thrown back: pushed towards +x, it has the
            // player on its -x side, so it looks that way. Straight above or below, the facing
            // stays.
            if (d[0] > 0.0f) SetBool("LookAt", false);
            else if (d[0] < 0.0f) SetBool("LookAt", true);
            // Scaling by mass makes the throw the same for light and heavy bodies. Only the
            // sideways part follows the direction: d = (0.6, 0.8) gives 810 and 300 per unit of
            // mass.
            const float m = body->GetMass();
            body->AddLinearImpulse(Math::Vector4(d[0] * 1350.0f * m, 300.0f * m, 0.0f, 0.0f));
        }
    }
    GameAccess::PlaySound(charger, "goblin_flinch.wav");
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(charger)) {
        sprite->Stop();
        // Its first frame stays.
        sprite->SetAnimation("Idle");
        EnemyAccess::UseDefaultShader(*charger);
    }
}

ChargerAi::Death::Outcome ChargerAi::Death::BeforeTime() {
    // Failing here passes control to Idle, the Selector's next child.
    if (!GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

// Faded over the last second.
eStatus ChargerAi::Death::WhileRunning(float) {
    const float remaining = GetRemaining();
    // The remaining seconds serve directly as the alpha: 0.4 seconds left gives 0.4. Above 1
    // second the alpha is not touched.
    if (remaining <= 1.0f)
        if (GameObject* charger = Self())
            if (SpriteRenderer* sprite = GameAccess::FirstSprite(charger)) sprite->SetAlpha(remaining);
    return eStatus::Running;
}

eStatus ChargerAi::Death::WhenOver(float) { return eStatus::Success; }

void ChargerAi::Death::Exit(eStatus status) {
    // Only a finished death removes the object. The failure of a living charger also ends the
    // task, and must leave the charger in place.
    if (status != eStatus::Success) return;
    if (GameObject* charger = Self()) charger->Destroy();
}

// ---- Idle -----------------------------------------------------------------------

void ChargerAi::Idle::Start() {
    // Taken once per start and counted down in the member; the blackboard keeps the full value.
    mfCooldown = GetFloat("ChargeCd");
    if (GameObject* charger = Self()) GameAccess::StartAnimation(*charger, "Idle");
}

ChargerAi::Idle::Outcome ChargerAi::Idle::BeforeTime() {
    if (GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

ChargerAi::Idle::Outcome ChargerAi::Idle::AfterTime(float dt) {
    // The cooldown runs alongside the turning time. With 1.5 seconds to wait and an alert after
    // 0.5, the charge begins a second later; a wall holds it back for as long as HitWall is set.
    mfCooldown -= dt;
    // The Selector moves on to the charge in the same tick.
    if (!GetBool("HitWall") && mfCooldown <= 0.0f && GetBool("IsAlert")) return eStatus::Failure;
    return kGoOn;
}

// The turn, and the time until the next one.
eStatus ChargerAi::Idle::WhenOver(float) {
    SetBool("LookAt", !GetBool("LookAt"));
    // Idle does not end by running out of time: it restarts and stays Running. It ends by failing,
    // on death or when a charge may begin.
    RestartTime();
    return eStatus::Running;
}

// ---- PreCharge ------------------------------------------------------------------

void ChargerAi::PreCharge::Start() {
    GameObject* charger = Self();
    if (!charger) return;
    GameAccess::StartAnimation(*charger, "PreCharge");
    // The pitch after Play: the one the sound starts at.
    GameAccess::PlayTuned(GameAccess::FirstSound(charger), "goblin_rally.wav", 1.0f, GameAccess::kKeep,
                          GameAccess::kKeep, 0.8f);
    // Without a player the wind-up still plays, but LastKnownPos and LookAt keep their earlier
    // values for the charge.
    GameObject* player = Player();
    if (!player) return;

    const Math::Vector4 B = EnemyAccess::Position(*charger);
    // The y scale is used as the height: a scale of 100 puts the mark 50 + 64 = 114 above the
    // charger's position.
    const float fHalfHeight = 0.5f * charger->GetTransform().GetGlobalScale()[1];
    if (SceneSystem* scenes = GameAccess::Scenes())
        scenes->Instantiate(OString("Exclamation.qobj"), B + Math::Vector4(0.0f, fHalfHeight + 64.0f, 1.0f, 0.0f));
    // The charge aims 100 units beyond the player.
    const Math::Vector4 A = EnemyAccess::Position(*player);
    // With the charger at x 500 and the player at 300, bRight is false and the target x is 200.
    // The target is fixed here, so a player who moves during the wind-up or the charge is not
    // followed.
    const bool bRight = A[0] - B[0] >= 0.0f;
    SetBool("LookAt", bRight);
    SetVector("LastKnownPos", Math::Vector4(bRight ? A[0] + 100.0f : A[0] - 100.0f, A[1], A[2], A[3]));
}

ChargerAi::PreCharge::Outcome ChargerAi::PreCharge::BeforeTime() {
    if (GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

eStatus ChargerAi::PreCharge::WhenOver(float) { return eStatus::Success; }

// ---- Charge ---------------------------------------------------------------------

void ChargerAi::Charge::Init() {
    ResolveObjects();
    mTarget = GetVector("LastKnownPos");
    mfSpeed = GetFloat("ChargeSpeed");
    mbFacing = GetBool("LookAt");
    // The launch is level; the slope comes in with Update. At a dt of 0.02 it is ten times the
    // push of one Update.
    mDirection = Math::Vector4(mbFacing ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f);
    if (GameObject* charger = Self()) {
        GameAccess::StartAnimation(*charger, "Charge");
        // The launch.
        if (RigidBody* body = charger->GetComponent<RigidBody>())
            body->AddLinearImpulse(mDirection * (body->GetMass() * mfSpeed * 10.0f));
        GameAccess::PlayTuned(GameAccess::FirstSound(charger), "goblin_attack.wav", 1.9f, GameAccess::kKeep,
                              GameAccess::kKeep, 1.0f);
    }
    // The attack window opens.
    SetBool("CanHitPlayer", true);
}

eStatus ChargerAi::Charge::Update(float dt) {
    if (GetBool("IsDead")) return eStatus::Failure;
    const bool f = GetBool("LookAt");
    GameObject* charger = Self();
    if (charger) {
        if (RigidBody* body = charger->GetComponent<RigidBody>()) {
            // Along the slope the charger is tilted to.
            const Math::Vector4 along(f ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f);
            mDirection = charger->GetTransform().GetGlobalRotation().Rotate(along);
            // Scaled by dt, so the push per second does not depend on the tick length: a dt of
            // 0.01 gives half the push of 0.02.
            body->AddLinearImpulse(mDirection * (body->GetMass() * mfSpeed * (dt / 0.02f)));
        }
        // Only x counts. Charging right at a target of 400, x 390 leaves d = 10 and runs on; x 405
        // gives d = -5 and ends the charge. Charging left, the signs are reversed.
        const float d = mTarget[0] - EnemyAccess::Position(*charger)[0];
        if (f ? d <= 0.0f : d >= 0.0f) return eStatus::Success;
    }
    // A wall counts as success too, so that PostCharge follows and sets the cooldown. Failure, as
    // on death, would end the sequence before it.
    return GetBool("HitWall") ? eStatus::Success : eStatus::Running;
}

// The attack window closes.
void ChargerAi::Charge::Exit(eStatus) { SetBool("CanHitPlayer", false); }

// ---- PostCharge -----------------------------------------------------------------

void ChargerAi::PostCharge::Start() {
    GameObject* charger = Self();
    if (!charger) return;
    GameAccess::StartAnimation(*charger, "PostCharge");
    // A charger that hit a wall brakes harder.
    if (RigidBody* body = charger->GetComponent<RigidBody>())
        body->SetLinearDamping(Math::Vector2(GetBool("HitWall") ? 0.96f : 0.77f, 0.0f), false);
    GameAccess::PlayTuned(GameAccess::FirstSound(charger), "Rock_Scrape.wav", 2.0f, GameAccess::kKeep,
                          GameAccess::kKeep, 1.0f);
}

ChargerAi::PostCharge::Outcome ChargerAi::PostCharge::BeforeTime() {
    if (GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

// The end of the skid ends the cycle.
eStatus ChargerAi::PostCharge::WhenOver(float) { return eStatus::Failure; }

// Ignores the status, so a charger that dies during its skid also gets its damping back. Without
// the cooldown written here, the next Idle would read the 0 from ChargerAi::Init and could charge
// again at once.
void ChargerAi::PostCharge::Exit(eStatus) {
    GameObject* charger = Self();
    if (charger)
        if (RigidBody* body = charger->GetComponent<RigidBody>())
            body->SetLinearDamping(Math::Vector2(0.999f, 0.0f), false);
    // The cooldown starts with the next Idle.
    SetFloat("ChargeCd", GetFloat("ChargeCdSetter"));
    GameObject* player = Player();
    // Turns to the player for the coming Idle; at equal x it looks towards +x.
    if (charger && player)
        SetBool("LookAt", EnemyAccess::Position(*player)[0] - EnemyAccess::Position(*charger)[0] >= 0.0f);
}

} // namespace Quorvane
