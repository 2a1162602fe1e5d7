// The five tasks of "Bat AI Tree" (declared in BatAI.h).
#include <cmath>

#include "game/GameRandom.h"
#include "game/enemies/BatAI.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"

namespace Quorvane {

using NeuralTree::eStatus;

namespace {

// The player's death, a hit or the bat's own death ends the dash and the bite.
bool AttackInterrupted(NeuralTree::Blackboard& board) {
    return board.GetBool(OString("PlayerDeath")) || board.GetBool(OString("IsFlinching")) ||
           board.GetBool(OString("IsDead"));
}

// A component of a 15-bit draw within 0.2 of the true value.
float Jitter(float value, std::mt19937& engine) {
    const float r = static_cast<float>(GameRandom::Draw(engine));
    return r / (static_cast<float>(GameRandom::kDrawMax) / ((value + 0.2f) - (value - 0.2f))) + (value - 0.2f);
}

} // namespace

// ---- Death ----------------------------------------------------------------------

void BatAI::Death::Start() {
    GameObject* bat = Self();
    if (!GetBool("IsDead") || !bat) return;

    if (RigidBody* body = bat->GetComponent<RigidBody>()) {
        body->SetGravityScale(5.0f);
        // Thrown up and away from the player; with no player, or both at one
        // point, there is no away and the bat just falls.
        GameObject* player = Player();
        Math::Vector4 d;
        if (player && EnemyAccess::UnitBetween(EnemyAccess::Position(*player), EnemyAccess::Position(*bat), d)) {
            if (d[0] > 0.0f) SetBool("LookAt", false);
            else if (d[0] < 0.0f) SetBool("LookAt", true);
            const float m = body->GetMass();
            body->AddLinearImpulse(Math::Vector4(d[0] * 750.0f * m, 1500.0f * m, 0.0f, 0.0f));
        }
    }
    // The falling body lands on the ground.
    if (Convex* polygon = bat->GetComponent<Convex>()) polygon->SetTrigger(false);
    GameAccess::PlaySound(bat, "goblin_flinch.wav", 1.0f);
    if (SpriteRenderer* sprite = bat->GetComponent<SpriteRenderer>()) {
        sprite->Stop();
        Transform& transform = bat->GetTransform();
        const Math::Vector4 scale = transform.GetGlobalScale();
        transform.SetGlobalScale(Math::Vector4(scale[0], -scale[1], scale[2], 0.0f));
        // Drops any flash shader.
        EnemyAccess::UseDefaultShader(*bat);
    }
    mpBlackboard->SetString(OString("CurrState"), OString("sDeath"));
}

BatAI::Death::Outcome BatAI::Death::BeforeTime() {
    if (!GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

// Faded over the last second.
eStatus BatAI::Death::WhileRunning(float) {
    const float remaining = GetRemaining();
    if (remaining <= 1.0f)
        if (GameObject* bat = Self())
            if (SpriteRenderer* sprite = bat->GetComponent<SpriteRenderer>()) sprite->SetAlpha(remaining);
    return eStatus::Running;
}

eStatus BatAI::Death::WhenOver(float) { return eStatus::Success; }

void BatAI::Death::Exit(eStatus status) {
    GameObject* bat = Self();
    if (status != eStatus::Success || !bat) return;
    Transform* parent = bat->GetTransform().GetParent();
    GameObject* parentObject = parent ? parent->GetOwner() : nullptr;
    // A proxy parent goes with its bat; under any other parent, or none, the bat
    // goes alone (left in place, its death would start over on the next tick).
    if (GameAccess::IsNamed(parentObject, "BatProxy"))
        parentObject->Destroy();
    else
        bat->Destroy();
}

// ---- Idle -----------------------------------------------------------------------

void BatAI::Idle::Init() {
    ResolveObjects();
    if (GameObject* bat = Self()) GameAccess::StartAnimation(*bat, "Fly");
}

eStatus BatAI::Idle::Update(float dt) {
    if (GetBool("IsDead")) return eStatus::Failure;
    // While the player is dead the bat wanders whatever "IsAlert" says.
    if (!GetBool("PlayerDeath") && GetBool("IsAlert")) return eStatus::Failure;
    GameObject* bat = Self();
    if (!bat) return eStatus::Running;
    if (RigidBody* body = bat->GetComponent<RigidBody>()) {
        Math::Vector4 dir = GetVector("IdleDir");
        dir[2] = 0.0f;
        const float v = GetFloat("MoveSpeed");
        body->AddLinearImpulse(dir * (v * body->GetMass() * (dt / 0.02f)));
        SetBool("LookAt", body->GetLinearVelocity()[0] > 0.0f);
    }
    return eStatus::Running;
}

// ---- GetClose -------------------------------------------------------------------

// A whole number of seconds from 1 to the parameter (1 for a parameter below 1).
float BatAI::GetClose::TimeOfRun() {
    mEngine = GameRandom::FreshEngine();
    const int whole = static_cast<int>(GetParameter());
    return static_cast<float>(whole > 0 ? GameRandom::Draw(mEngine) % whole + 1 : 1);
}

void BatAI::GetClose::Start() {
    if (GameObject* bat = Self()) GameAccess::StartAnimation(*bat, "Fly");
    mfMeleeRange = GetFloat("MeleeRange");
    mbWarned = false;
}

BatAI::GetClose::Outcome BatAI::GetClose::BeforeTime() {
    if (GetBool("IsDead")) return eStatus::Failure;
    if (!Self() || !Player()) return eStatus::Running;
    return kGoOn;
}

// Far off and not yet warned, the bat closes in and the hover time stands still.
bool BatAI::GetClose::TimeRuns(float dt) {
    const float k = dt / 0.02f;
    GameObject* bat = Self();
    GameObject* player = Player();
    const Math::Vector4 A = EnemyAccess::Position(*player);
    const Math::Vector4 B = EnemyAccess::Position(*bat);
    mPlayerAt = A;
    mBatAt = B;
    Math::Vector4 dir(0.0f, 0.0f, 0.0f, 0.0f);
    EnemyAccess::UnitBetween(B, A, dir);
    dir[2] = 0.0f;
    const float x = Jitter(dir[0], mEngine);
    const float y = Jitter(dir[1], mEngine);
    mSteering = Math::Vector4(x, y, 0.0f, dir[3]);

    const float fDistanceSqr = (B - A).MagnitudeSqr();
    if (fDistanceSqr > mfMeleeRange * mfMeleeRange && !mbWarned) {
        if (RigidBody* body = bat->GetComponent<RigidBody>()) {
            const float v = GetFloat("MoveSpeed");
            body->AddLinearImpulse(mSteering * (body->GetMass() * v * k * 2.0f));
            SetBool("LookAt", body->GetLinearVelocity()[0] > 0.0f);
        }
        return false;
    }
    return true;
}

// The warning, once, 0.25 x the parameter before the end.
BatAI::GetClose::Outcome BatAI::GetClose::AfterTime(float) {
    if (GetRemaining() < 0.25f * GetParameter() && !mbWarned) {
        if (SceneSystem* scenes = GameAccess::Scenes())
            scenes->Instantiate(OString("Exclamation.qobj"), mBatAt + Math::Vector4(0.0f, 150.0f, 1.0f, 0.0f));
        mbWarned = true;
        SetBool("LookAt", mSteering[0] >= 0.0f);
        SetVector("LastKnownPos", mPlayerAt);
    }
    return kGoOn;
}

eStatus BatAI::GetClose::WhenOver(float) { return eStatus::Success; }

// ---- PreBite --------------------------------------------------------------------

void BatAI::PreBite::Init() {
    ResolveObjects();
    GameObject* bat = Self();
    if (bat && Player()) {
        mTarget = GetVector("LastKnownPos");
        Math::Vector4 dash(0.0f, 0.0f, 0.0f, 0.0f);
        EnemyAccess::UnitBetween(EnemyAccess::Position(*bat), mTarget, dash);
        dash[2] = 0.0f;
        mDashDirection = dash;
        if (RigidBody* body = bat->GetComponent<RigidBody>()) {
            body->SetGravityScale(0.5f);
            if (!body->Get_IsStaticState()) {
                const Math::Vector4 velocity = body->GetLinearVelocity();
                body->SetLinearVel(Math::Vector4(velocity[0], 0.0f, 0.0f, 0.0f));
            }
            body->AddLinearImpulse(mDashDirection * (2000.0f * body->GetMass()));
            SetBool("LookAt", body->GetLinearVelocity()[0] > 0.0f);
        }
        if (SpriteRenderer* sprite = bat->GetComponent<SpriteRenderer>()) {
            sprite->SetSpeed(0.08f);
            GameAccess::StartAnimation(*bat, "Pre_Bite");
        }
    }
    // The bite window opens.
    SetBool("CanHitPlayer", true);
}

eStatus BatAI::PreBite::Update(float) {
    GameObject* bat = Self();
    if (!bat || AttackInterrupted(*mpBlackboard)) return eStatus::Failure;
    const float d = mTarget[0] - EnemyAccess::Position(*bat)[0];
    // Moving right the dash ends 10 units before the target's x, moving left 10 past it.
    if (GetBool("LookAt")) return d < 10.0f ? eStatus::Success : eStatus::Running;
    return d >= 10.0f ? eStatus::Success : eStatus::Running;
}

void BatAI::PreBite::Exit(eStatus) {
    GameObject* bat = Self();
    if (!bat) return;
    if (RigidBody* body = bat->GetComponent<RigidBody>()) body->SetGravityScale(1.225f);
    if (SpriteRenderer* sprite = bat->GetComponent<SpriteRenderer>()) sprite->SetSpeed(0.12f);
}

// ---- Bite -----------------------------------------------------------------------

void BatAI::Bite::Init() {
    ResolveObjects();
    GameObject* bat = Self();
    if (!bat || !Player()) return;
    GameAccess::StartAnimation(*bat, "Bite");
    GameAccess::PlaySound(bat, "EnemyHit.wav", 1.0f);
}

eStatus BatAI::Bite::Update(float) {
    GameObject* bat = Self();
    if (!bat || AttackInterrupted(*mpBlackboard)) return eStatus::Failure;
    return GameAccess::AnimationEnded(bat) ? eStatus::Success : eStatus::Running;
}

// The bite window closes.
void BatAI::Bite::Exit(eStatus) { SetBool("CanHitPlayer", false); }

} // namespace Quorvane
