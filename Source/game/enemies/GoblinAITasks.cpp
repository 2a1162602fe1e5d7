// The ten tasks of "Goblin AI Tree" (declared in GoblinAI.h).
#include <algorithm>
#include <cmath>

#include "game/GameLayers.h"
#include "game/enemies/EnemyAccess.h"
#include "game/enemies/GoblinAI.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"

namespace Quorvane {

using NeuralTree::eStatus;

namespace {

// The pitch set after Play: the sound system applies it at its next update, so
// the goblin's sounds play at 1.1 whatever pitch they were started with.
constexpr float kSoundPitch = 1.1f;

// Changes the velocity by v (a non-static body's impulse m x v).
void PushBy(GameObject& goblin, const Math::Vector4& v) {
    if (RigidBody* body = goblin.GetComponent<RigidBody>()) body->AddLinearImpulse(v * body->GetMass());
}

void Spawn(const char* prefab, const Math::Vector4& at) {
    // Without a scene system nothing is spawned and the caller is not told.
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->Instantiate(OString(prefab), at);
}

bool IsZero(const Math::Vector4& v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f && v[3] == 0.0f; }

float Distance(const Math::Vector4& a, const Math::Vector4& b) { return (a - b).Magnitude(); }

} // namespace

// ---- shared steps ---------------------------------------------------------------

void GoblinAI::GoblinTask::TurnAround(GameObject& goblin, bool faceRight) const {
    // The x scale is mirrored whatever faceRight says: 2 becomes -2, and -2 becomes 2. Call this
    // only when the side really changes, otherwise the sprite and the flag would disagree.
    Transform& transform = goblin.GetTransform();
    const Math::Vector4 s = transform.GetGlobalScale();
    transform.SetGlobalScale(Math::Vector4(-s[0], s[1], s[2], 0.0f));
    SetBool("Is Facing Right", faceRight);
}

bool GoblinAI::GoblinTask::NoWaypoints() const {
    // One point that is set is enough for Patrol to walk by waypoints and for the lunge to be
    // allowed. Chase::WhenOver is stricter and gives up only when both are set.
    return IsZero(GetVector("PatrolPoint1")) && IsZero(GetVector("PatrolPoint2"));
}

void GoblinAI::GoblinTask::SpawnMark(GameObject& goblin) {
    Spawn("Exclamation.qobj", EnemyAccess::Position(goblin) + Math::Vector4(0.0f, 150.0f, 1.0f, 0.0f));
}

// sigma is +1 for right and -1 for left. Callers take null to mean that the way is clear.
GameObject* GoblinAI::GoblinTask::RayAhead(GameObject& goblin, float sigma, float length) {
    CollisionEvent hit;
    if (!EnemyAccess::Ray(Math::Vector4(sigma, 0.0f, 0.0f, 0.0f), EnemyAccess::Position(goblin), length, kEnemyRayLayer,
                          false, hit))
        return nullptr;
    return hit.mpOtherObject;
}

// sigma gives the side of the push; the lift of 0.3 is the same for both sides.
void GoblinAI::GoblinTask::Strike(GameObject& player, float sigma) const {
    // The push goes first: the damage starts the player's invulnerability.
    GameAccess::Send(&player, "TakeForce", 100.0f, Math::Vector2(sigma, 0.3f));
    GameAccess::Send(&player, "TakeDamage", GetFloat("AttackDamage"), 1.0f);
}

// ---- Idle -----------------------------------------------------------------------

void GoblinAI::Idle::Start() {
    if (GameObject* goblin = Self()) GameAccess::StartAnimation(*goblin, "Idle");
    SetFloat("State Timer", 2.0f);
}

GoblinAI::Idle::Outcome GoblinAI::Idle::BeforeTime() {
    if (!Self()) return eStatus::Failure;
    // A returned status ends the tick at this step, whereas kGoOn lets the later steps run.
    return kGoOn;
}

GoblinAI::Idle::Outcome GoblinAI::Idle::AfterTime(float) {
    // This failure moves the tree on from resting to the alert, flinch, death and fight branches.
    if (GetBool("IsAlert") || FlinchingOrDead()) return eStatus::Failure;
    return kGoOn;
}

eStatus GoblinAI::Idle::WhenOver(float) { return eStatus::Success; }

void GoblinAI::Idle::Exit(eStatus) {
    if (GameObject* goblin = Self())
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(goblin))
            sprite->SetColor(Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}

// ---- Patrol ---------------------------------------------------------------------

void GoblinAI::Patrol::Init() {
    ResolveObjects();
    // The leader is kept while it lives; one that is gone is looked up again.
    if (!GameAccess::FindByID(mnLeaderID)) mnLeaderID = mpBlackboard->GetObject(OString("Master"));
    if (GameObject* goblin = Self()) GameAccess::StartAnimation(*goblin, "Run");
    // GoblinAI::Update counts this timer down; Patrol only reads it and succeeds when it reaches
    // zero.
    SetFloat("State Timer", 5.0f);
    mbWalksRight = GetBool("Is Facing Right");
    mbTowardTwo = GetBool("Point1or2");
}

eStatus GoblinAI::Patrol::Update(float dt) {
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Failure;
    const float speed = GetFloat("MoveSpeed");
    // Speed is the velocity gained per 0.02 of dt, and k scales it to the real tick: dt = 0.01
    // gives 0.5 and dt = 0.04 gives 2, so the push over a given time does not depend on the tick
    // rate.
    const float k = dt / 0.02f;
    mfStateTimer = GetFloat("State Timer");
    if (GetBool("IsAlert") || FlinchingOrDead()) return eStatus::Failure;
    if (mfStateTimer <= 0.0f) return eStatus::Success;

    const float x = EnemyAccess::Position(*goblin)[0];
    const GameObject* leader = GameAccess::FindByID(mnLeaderID);
    // B is the signed way to the goal along x. The goal is the chosen waypoint, or the leader if
    // no waypoints are set, or failing both a spot ten million units off, so that the goblin keeps
    // walking until time or a wall stops it. From x = 300 to a point at 100, B is -200 and the
    // goblin walks left.
    float B = 0.0f;
    if (NoWaypoints())
        B = leader ? EnemyAccess::Position(*leader)[0] - x : (mbTowardTwo ? 10000000.0f : -10000000.0f) - x;
    else
        B = GetVector(mbTowardTwo ? "PatrolPoint2" : "PatrolPoint1")[0] - x;

    // Within one unit the goal counts as reached. The other point is noted on the board only, and
    // the next Init picks it up from there as the new goal.
    if (B >= -1.0f && B <= 1.0f) {
        const float sigma = GetBool("Is Facing Right") ? 1.0f : -1.0f;
        SetBool("Point1or2", !mbTowardTwo);
        PushBy(*goblin, Math::Vector4(mbTowardTwo ? sigma * 28.0f : sigma * 0.8f * speed * k, 0.0f, 0.0f, 0.0f));
        return eStatus::Success;
    }
    mbWalksRight = B >= 0.0f;
    // A wall on the way to the goal switches to the other goal and reverses the heading. If
    // heading and goal do not match, as can happen when following a leader, only the flag is
    // cleared.
    if (GetBool("HitWall")) {
        SetBool("HitWall", false);
        if (mbWalksRight && mbTowardTwo) {
            SetBool("Point1or2", false);
            mbWalksRight = mbTowardTwo = false;
        } else if (!mbWalksRight && !mbTowardTwo) {
            SetBool("Point1or2", true);
            mbWalksRight = mbTowardTwo = true;
        }
    }
    // Checked after the wall step, which may have reversed the heading, so the goblin turns at
    // most once in a tick.
    const bool facing = GetBool("Is Facing Right");
    if (mbWalksRight && !facing) TurnAround(*goblin, true);
    if (!mbWalksRight && facing) TurnAround(*goblin, false);
    // This adds to the velocity on every walking tick instead of setting it, so the pace reached
    // also depends on what slows the body down.
    PushBy(*goblin, Math::Vector4(mbWalksRight ? speed * k : -speed * k, 0.0f, 0.0f, 0.0f));
    return eStatus::Running;
}

// ---- Alert ----------------------------------------------------------------------

void GoblinAI::Alert::Init() {
    ResolveObjects();
    GameObject* goblin = Self();
    // A flinching goblin skips the rally animation, mark and sound; Update then fails and lets
    // Flinch have its turn.
    if (!goblin || GetBool("IsFlinching")) return;
    if (GameAccess::FirstSprite(goblin)) {
        GameAccess::StartAnimation(*goblin, "Rally");
        if (GetInt("Rally Count") > 0)
            Spawn("UI_Rally.qobj", EnemyAccess::Position(*goblin) + Math::Vector4(30.0f, 100.0f, 5.0f, 0.0f));
    }
    GameAccess::PlayTuned(GameAccess::FirstSound(goblin), "goblin_rally.wav", 1.0f, GameAccess::kKeep, 1.01f,
                          kSoundPitch);
}

eStatus GoblinAI::Alert::Update(float) {
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Success;
    if (GetBool("Has Player Died") || FlinchingOrDead()) return eStatus::Failure;
    // Reinforcements come only after the rally animation has run to its end, so an interruption
    // before that spawns no pack and uses up no rally.
    if (!GameAccess::AnimationEnded(goblin)) return eStatus::Running;
    // With a count of 1 a pack is spawned and the count drops to 0. Later alerts still play the
    // animation but spawn nothing, and the count going below zero changes nothing about that.
    const int r = GetInt("Rally Count");
    if (r > 0)
        Spawn(GetBool("IsIce") ? "GoblinPack_Ice.qobj" : "GoblinPack.qobj",
              EnemyAccess::Position(*goblin) + Math::Vector4(0.0f, 200.0f, 1.0f, 0.0f));
    SetInt("Rally Count", r - 1);
    // Failure is the normal end here: a success would stop the root selector before it reached the
    // fight branch.
    return eStatus::Failure;
}

// ---- Flinch ---------------------------------------------------------------------

void GoblinAI::Flinch::Start() {
    GameObject* goblin = Self();
    GameObject* player = Player();
    const bool flinching = GetBool("IsFlinching");
    if (goblin && player && flinching) {
        // Flock-mates are held back while this flag is set, so a goblin that is hit lets them
        // attack again.
        SetBool("IsAttackingCurr", false);
        const float dx = EnemyAccess::Position(*goblin)[0] - EnemyAccess::Position(*player)[0];
        const bool facing = GetBool("Is Facing Right");
        // Turns the goblin towards the player. With the goblin at 500 and the player at 300, dx is
        // 200, so it has to look left.
        if (dx > 0.0f && facing) TurnAround(*goblin, false);
        else if (dx < 0.0f && !facing) TurnAround(*goblin, true);
    }
    if (flinching) SetBool("IsAlert", true);
    SetFloat("State Timer", 0.3f);
    if (goblin && flinching) GameAccess::StartAnimation(*goblin, "Flinch");
}

GoblinAI::Flinch::Outcome GoblinAI::Flinch::BeforeTime() {
    // Success stops the root selector at this point, which keeps the goblin out of the fight
    // branch once the player is dead.
    if (GetBool("Has Player Died")) return eStatus::Success;
    if (!GetBool("IsFlinching") || GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

// The flinch does not run out in the air.
bool GoblinAI::Flinch::TimeRuns(float) { return GetBool("Is Grounded"); }

eStatus GoblinAI::Flinch::WhenOver(float) {
    // Clearing the flag is what ends the flinch. The failure then lets the selector go on to the
    // later branches in the same pass.
    SetBool("IsFlinching", false);
    return eStatus::Failure;
}

// ---- Death ----------------------------------------------------------------------

void GoblinAI::Death::Start() {
    GameObject* goblin = Self();
    // The selector also reaches this task when the goblin is alive, so nothing may be changed
    // before IsDead is confirmed.
    if (!GetBool("IsDead") || !goblin) return;
    SetFloat("State Timer", 0.3f);
    GameAccess::StartAnimation(*goblin, "Flinch");
    GameAccess::PlayTuned(GameAccess::FirstSound(goblin), "goblin_flinch.wav", 2.0f, GameAccess::kKeep, 0.85f,
                          kSoundPitch);
    GameObject* player = Player();
    RigidBody* body = goblin->GetComponent<RigidBody>();
    Math::Vector4 d;
    // Thrown away from the player; at one point with it there is no away.
    if (body && player && EnemyAccess::UnitBetween(EnemyAccess::Position(*player), EnemyAccess::Position(*goblin), d)) {
        // The mass cancels out, so the change of velocity is the same for light and heavy goblins.
        // With the player level on the left, d is (1, 0), which gives 4000 to the right and 800
        // up. The spin has the opposite sign to d[0], so the body tips over in the direction it is
        // thrown.
        const float m = body->GetMass();
        body->AddLinearImpulse(Math::Vector4(4000.0f * d[0] * m, 800.0f * m, 0.0f, 0.0f));
        if (!body->Get_IsStaticState()) body->ApplyAngularImpulse(Math::Vector4(0.0f, 0.0f, -10.0f * d[0] * m, 0.0f));
    }
    // Only the ground rays' layer is left.
    for (Component* component : goblin->GetComponents<Collider>()) {
        auto* collider = static_cast<Collider*>(component);
        collider->ResetColLayer();
        collider->SetColLayer(kEnemyGroundLayer);
    }
    EnemyAccess::UseDefaultShader(*goblin);
}

GoblinAI::Death::Outcome GoblinAI::Death::BeforeTime() {
    if (!GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

GoblinAI::Death::Outcome GoblinAI::Death::AfterTime(float) {
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Running;
    if (RigidBody* body = goblin->GetComponent<RigidBody>(); body && !body->Get_IsStaticState()) {
        // The spin stops once the body lies on its side.
        if (std::fabs(goblin->GetTransform().GetGlobalRotation().ToEuler()[2]) >= 89.9f)
            body->SetAngularVel(Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }
    return kGoOn;
}

// Faded over the last second.
eStatus GoblinAI::Death::WhileRunning(float) {
    // The time left doubles as the alpha value: 0.4 left gives alpha 0.4. The tree gives this task
    // 1.5, so the sprite stays as it is for the first 0.5.
    const float remaining = GetRemaining();
    if (remaining <= 1.0f)
        if (GameObject* goblin = Self())
            if (SpriteRenderer* sprite = GameAccess::FirstSprite(goblin)) sprite->SetAlpha(remaining);
    return eStatus::Running;
}

// Removed with its group; the task runs on until the removal takes effect.
eStatus GoblinAI::Death::WhenOver(float) {
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Running;
    Transform* parent = goblin->GetTransform().GetParent();
    GameObject* group = parent ? parent->GetOwner() : nullptr;
    const bool ice = GetBool("IsIce");
    const char* proxy = ice ? "GoblinProxy_" : "GoblinProxy";
    const char* pack = ice ? "GoblinPack_Ice" : "GoblinPack";
    // What is removed depends on the parent: a goblin without one goes alone, and a proxy group
    // goes as a whole.
    if (!group) {
        goblin->Destroy();
    } else if (GameAccess::IsNamed(group, proxy)) {
        group->Destroy();
    } else if (GameAccess::IsNamed(group, pack)) {
        // One child or fewer means that this is the pack's last member, so the pack goes with it.
        // Otherwise only the goblin is removed, because destroying the pack would take the living
        // mates too.
        if (group->GetTransform().GetAllChild().size() <= 1) group->Destroy();
        else goblin->Destroy();
    } else if (!GameAccess::IsNamed(group, "GoblinProxy") && !GameAccess::IsNamed(group, "GoblinProxy_") &&
               !GameAccess::IsNamed(group, "GoblinPack") && !GameAccess::IsNamed(group, "GoblinPack_Ice")) {
        // Under any other parent the goblin would otherwise stay dying for ever.
        goblin->Destroy();
    }
    return eStatus::Running;
}

// ---- Chase ----------------------------------------------------------------------

void GoblinAI::Chase::Start() {
    if (GameObject* goblin = Self(); goblin && GameAccess::FirstSprite(goblin)) {
        GameAccess::StartAnimation(*goblin, "Run");
        // This sprite speed holds for the chase only; Exit puts 0.035 back.
        GameAccess::FirstSprite(goblin)->SetSpeed(0.029f);
    }
    // Running after the player is not yet an attack, so flock-mates are not held back by it.
    SetBool("IsAttackingCurr", false);
}

GoblinAI::Chase::Outcome GoblinAI::Chase::BeforeTime() {
    if (GetBool("Has Player Died") || FlinchingOrDead()) return eStatus::Failure;
    return kGoOn;
}

GoblinAI::Chase::Outcome GoblinAI::Chase::AfterTime(float) {
    if (!Self()) return eStatus::Failure;
    return kGoOn;
}

// Between two waypoints the goblin gives up; without them it chases on.
eStatus GoblinAI::Chase::WhenOver(float dt) {
    if (!IsZero(GetVector("PatrolPoint1")) && !IsZero(GetVector("PatrolPoint2"))) return eStatus::Failure;
    return WhileRunning(dt);
}

// Turns towards the player and runs until something is within 150 units ahead. Success means that
// this is the player and an attack is allowed, which lets the sequence go on to the slash. Without
// permission the goblin stands and waits, still Running.
eStatus GoblinAI::Chase::WhileRunning(float dt) {
    GameObject* goblin = Self();
    GameObject* player = Player();
    if (!goblin) return eStatus::Failure;
    const float speed = GetFloat("MoveSpeed");
    const float k = dt / 0.02f;
    if (player) {
        const float dx = EnemyAccess::Position(*goblin)[0] - EnemyAccess::Position(*player)[0];
        // Exactly above or below the player there is no side to run to, so only the wall check
        // below applies.
        if (dx != 0.0f) {
            const float sigma = dx > 0.0f ? -1.0f : 1.0f;
            const bool facing = GetBool("Is Facing Right");
            if (sigma < 0.0f && facing) TurnAround(*goblin, false);
            if (sigma > 0.0f && !facing) TurnAround(*goblin, true);
            GameObject* hit = RayAhead(*goblin, sigma, 150.0f);
            // The push is given only when the ray finds nothing, so the goblin stops driving
            // forward short of the player or an obstacle. It is 1.28 times the patrol push.
            if (!hit) PushBy(*goblin, Math::Vector4(sigma * 1.28f * speed * k, 0.0f, 0.0f, 0.0f));
            else if (hit->HasTag("Player")) return GetBool("CanAttackCurr") ? eStatus::Success : eStatus::Running;
        }
    }
    // Reached when the way is clear, when something other than the player blocks it, or when there
    // is no player to chase. A wall noted by GoblinAI::Update ends the chase: the alert is dropped
    // and the goblin turns back.
    if (!GetBool("HitWall")) return eStatus::Running;
    SetBool("HitWall", false);
    SetBool("IsAlert", false);
    TurnAround(*goblin, !GetBool("Is Facing Right"));
    return eStatus::Failure;
}

void GoblinAI::Chase::Exit(eStatus status) {
    GameObject* goblin = Self();
    if (!goblin) return;
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(goblin)) sprite->SetSpeed(0.035f);
    // The mark announces the attack that follows, so a chase that was given up shows none.
    if (status == eStatus::Success) SpawnMark(*goblin);
}

// ---- WaitSpecial ----------------------------------------------------------------

eStatus GoblinAI::WaitSpecial::WaitUpdate(float) {
    // Cleared on each tick, so flock-mates are free to attack while this goblin waits. Only an
    // early end is decided here; Running lets the wait continue.
    mpBlackboard->SetBool(OString("IsAttackingCurr"), false);
    if (mpBlackboard->GetBool(OString("IsFlinching")) || mpBlackboard->GetBool(OString("IsDead")))
        return eStatus::Failure;
    return eStatus::Running;
}

// ---- Melee_Slash ----------------------------------------------------------------

void GoblinAI::Melee_Slash::Start() {
    GameObject* goblin = Self();
    if (goblin && GameAccess::FirstSprite(goblin) && GetBool("CanAttackCurr")) {
        GameAccess::FirstSprite(goblin)->SetSpeed(0.028f);
        GameAccess::StartAnimation(*goblin, "Attack");
    }
    SetBool("IsAttackingCurr", true);
    // Chase has already shown a mark before the first slash. Another is shown here only if the
    // previous slash ran to its end, as recorded in Exit.
    if (goblin && mbLastSucceeded) SpawnMark(*goblin);
}

GoblinAI::Melee_Slash::Outcome GoblinAI::Melee_Slash::AfterTime(float) {
    if (GetBool("Has Player Died") || FlinchingOrDead()) return eStatus::Failure;
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Failure;
    if (GameAccess::AnimationEnded(goblin)) {
        // The cooldown starts when the animation ends. GoblinAI::Update counts it down and keeps
        // CanAttackCurr false until it has run out.
        SetFloat("Cooldown Timer", 2.0f);
        SetBool("IsAttackingCurr", false);
        return eStatus::Success;
    }
    return kGoOn;
}

// The wind-up is over: the blade on every tick until the animation ends.
eStatus GoblinAI::Melee_Slash::WhenOver(float dt) {
    const float sigma = GetBool("Is Facing Right") ? 1.0f : -1.0f;
    GameObject* goblin = Self(); // present: AfterTime ended the tick otherwise
    SetBool("Has Attacked", true);
    GameAccess::PlayTuned(GameAccess::FirstSound(goblin), "goblin_attack.wav", 1.3f, GameAccess::kKeep, 1.0f,
                          kSoundPitch);
    // The blade's ray goes towards the player with a reach of 140, not along the faced side, and
    // any other object in between blocks the blow. The push in Strike still follows the faced side
    // through sigma.
    Math::Vector4 d;
    GameObject* player = Player();
    CollisionEvent hit;
    const Math::Vector4 from = EnemyAccess::Position(*goblin);
    // Standing on the player's point there is no direction for the blade's ray.
    if (player && EnemyAccess::UnitBetween(from, EnemyAccess::Position(*player), d) &&
        EnemyAccess::Ray(d, from, 140.0f, kEnemyRayLayer, false, hit) && hit.mpOtherObject &&
        hit.mpOtherObject->HasTag("Player"))
        Strike(*player, sigma);
    // The wall and permission checks apply after the wind-up as well, so they can still break the
    // slash off.
    return WhileRunning(dt);
}

eStatus GoblinAI::Melee_Slash::WhileRunning(float) {
    if (GetBool("HitWall")) {
        SetBool("HitWall", false);
        SetBool("IsAlert", false);
        if (GameObject* goblin = Self()) TurnAround(*goblin, !GetBool("Is Facing Right"));
    }
    // Permission can be lost in mid-slash when Flock sees a mate attacking; the slash is then
    // broken off without starting a cooldown.
    return GetBool("CanAttackCurr") ? eStatus::Running : eStatus::Failure;
}

void GoblinAI::Melee_Slash::Exit(eStatus status) {
    // Kept across runs, as the next Start uses it to decide about the mark.
    mbLastSucceeded = status == eStatus::Success;
    if (GameObject* goblin = Self())
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(goblin)) sprite->SetSpeed(0.035f);
}

// ---- Melee_Lunge ----------------------------------------------------------------

void GoblinAI::Melee_Lunge::Init() {
    ResolveObjects();
    GameObject* goblin = Self();
    if (goblin) GameAccess::StartAnimation(*goblin, "Lunge_1");
    // Reset for Melee_LungeEnd, which uses the flag to start its landing animation only once.
    SetBool("Has Lunged", false);
    GameObject* player = Player();
    if (goblin && player) {
        const float dx = EnemyAccess::Position(*goblin)[0] - EnemyAccess::Position(*player)[0];
        const bool f = GetBool("Is Facing Right");
        if (goblin->GetComponent<RigidBody>()) {
            if (dx > 0.0f && f) TurnAround(*goblin, false);
            else if (dx < 0.0f && !f) TurnAround(*goblin, true);
        }
        // Along the side faced before the turn.
        GameObject* hit = RayAhead(*goblin, f ? 1.0f : -1.0f, std::fabs(dx));
        if (hit && !hit->HasTag("Player")) {
            SetBool("HitWall", true);
            SetBool("IsAlert", false);
        }
    }
    // Claims the attack only if it is allowed, so a goblin held back by a mate's attack does not
    // block the flock in turn.
    if (GetBool("CanAttackCurr")) SetBool("IsAttackingCurr", true);
}

eStatus GoblinAI::Melee_Lunge::Update(float) {
    // Without any waypoint the goblin does not lunge, and the random selector is left with the
    // chase.
    if (NoWaypoints()) return eStatus::Failure;
    if (FlinchingOrDead()) return eStatus::Failure;
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Failure;
    // The full distance counts here, not just x. If there is no player, the range check is
    // skipped.
    if (GameObject* player = Player();
        player && Distance(EnemyAccess::Position(*goblin), EnemyAccess::Position(*player)) > 950.0f)
        return eStatus::Failure;
    // The flag can come from Init's own ray or from GoblinAI::Update. Without it, the lunge
    // proceeds as soon as the wind-up animation has ended.
    if (!GetBool("HitWall")) {
        if (!GameAccess::AnimationEnded(goblin)) return eStatus::Running;
        SpawnMark(*goblin);
        return eStatus::Success;
    }
    SetBool("HitWall", false);
    SetBool("IsAlert", false);
    TurnAround(*goblin, !GetBool("Is Facing Right"));
    return eStatus::Failure;
}

// ---- Melee_LungeEnd -------------------------------------------------------------

void GoblinAI::Melee_LungeEnd::Init() {
    ResolveObjects();
    GameObject* goblin = Self();
    GameObject* player = Player();
    if (!goblin || !player) return;
    const float d = Distance(EnemyAccess::Position(*goblin), EnemyAccess::Position(*player));
    // a is the gap to the player less 55, capped at 800. For d = 455 and mass 2, a is 400, so the
    // impulse is 8 * 400 * 2 + 200 = 6600 along x and 0.5 * 400 * 2 = 400 upwards. From d = 855
    // on, a stays at 800. The extra 200 is not scaled by mass, so it speeds up a light body more
    // than a heavy one.
    const float a = std::min(800.0f, d - 55.0f);
    RigidBody* body = goblin->GetComponent<RigidBody>();
    if (!body || body->Get_IsStaticState()) return;
    const float sigma = GetBool("Is Facing Right") ? 1.0f : -1.0f;
    const float m = body->GetMass();
    body->AddLinearImpulse(Math::Vector4(sigma * (8.0f * a * m + 200.0f), 0.5f * a * m, 0.0f, 0.0f));
}

eStatus GoblinAI::Melee_LungeEnd::Update(float) {
    if (FlinchingOrDead()) return eStatus::Failure;
    GameObject* goblin = Self();
    if (!goblin) return eStatus::Failure;
    if (GetBool("HitWall")) {
        SetBool("HitWall", false);
        TurnAround(*goblin, !GetBool("Is Facing Right"));
        return eStatus::Failure;
    }
    const bool sprite = GameAccess::FirstSprite(goblin) != nullptr;
    // The second animation starts on the first tick that counts as grounded; Has Lunged keeps
    // later ticks from starting it over.
    if (sprite && !GetBool("Has Lunged") && GetBool("Is Grounded")) {
        GameAccess::StartAnimation(*goblin, "Lunge_2");
        SetBool("Has Lunged", true);
    }
    // The animation's end is asked for only once Has Lunged is set, since before that it would be
    // the end of Lunge_1. Without a sprite the task goes on Running until a flinch, death or a
    // wall ends it.
    return sprite && GetBool("Has Lunged") && GameAccess::AnimationEnded(goblin) ? eStatus::Success : eStatus::Running;
}

void GoblinAI::Melee_LungeEnd::Exit(eStatus status) {
    GameObject* goblin = Self();
    if (!goblin) return;
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(goblin))
        sprite->SetColor(Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // Only a lunge that ran to its end can hurt; one broken off by a flinch or a wall does not
    // strike.
    if (status != eStatus::Success) return;
    const float sigma = GetBool("Is Facing Right") ? 1.0f : -1.0f;
    SetBool("IsAttackingCurr", false);
    // The blow needs the player to be the first thing within 140 units on the faced side, so
    // having jumped past the player is a miss.
    GameObject* hit = RayAhead(*goblin, sigma, 140.0f);
    if (hit && hit->HasTag("Player")) Strike(*hit, sigma);
}

} // namespace Quorvane
