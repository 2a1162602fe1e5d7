/*
 * Steers a flying enemy that wanders around its starting point until it notices the player, then
 * closes in, dashes and bites. Awake builds the behaviour tree, and the blackboard links it to
 * this class: Update writes the wander direction, the alert flag and the player's death, and the
 * tasks write back the facing and the bite window. FixedUpdate turns the facing into a mirrored
 * scale, and OnTriggerEnter hurts the player while the window is open. Init has to run before
 * these, as it fills in the object ids they look up.
 */
#include "game/enemies/BatAI.h"

#include <cmath>

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

// Marks an id member that has no object. The blackboard's player entry uses 0 for that instead.
constexpr uint64_t kNone = ~uint64_t{0};

} // namespace

BatAI::BatAI() { mHandlers = {{"SetPlayerDeath", &BatAI::SetPlayerDeath}}; }

MetaData<BatAI> BatAI::ReflectedFields() {
    return {MakeReflectedField<BatAI>("CurrTaskTimer", &BatAI::CurrTaskTimer),
            MakeReflectedField<BatAI>("AttackCooldown", &BatAI::AttackCooldown),
            MakeReflectedField<BatAI>("AttackCooldownDelta", &BatAI::AttackCooldownDelta),
            MakeReflectedField<BatAI>("mfAttackDamage", &BatAI::mfAttackDamage),
            MakeReflectedField<BatAI>("mfAttackKnockback", &BatAI::mfAttackKnockback),
            MakeReflectedField<BatAI>("mfMoveSpeed", &BatAI::mfMoveSpeed),
            MakeReflectedField<BatAI>("mfDashMult", &BatAI::mfDashMult),
            MakeReflectedField<BatAI>("mbIsGrounded", &BatAI::mbIsGrounded),
            MakeReflectedField<BatAI>("mbFacingRight", &BatAI::mbFacingRight),
            MakeReflectedField<BatAI>("mbPlayerDied", &BatAI::mbPlayerDied),
            MakeReflectedField<BatAI>("mfMeleeRange", &BatAI::mfMeleeRange),
            MakeReflectedField<BatAI>("mfRangedRange", &BatAI::mfRangedRange),
            MakeReflectedField<BatAI>("mfIdleRadius", &BatAI::mfIdleRadius)};
}

void BatAI::Awake() {
    AiController* controller = EnemyAccess::Controller(GetOwner());
    if (!controller) return;
    // The order of the children is their priority. Death fails while the bat lives and Idle fails
    // once it is alert, which lets the attack sequence run; that repeats until one of its tasks
    // fails. The 5.0f bounds GetClose's hover time, drawn as 1 to 5 whole seconds.
    NeuralTree::Builder(controller->GetBlackboard())
        .Root<NeuralTree::Selector>()
            .AddTask<Death>().End()
            .AddTask<Idle>().End()
            .AddUntilFailure().SetSequence()
                .AddTask<GetClose>(5.0f).End()
                .AddTask<PreBite>().End()
                .AddTask<Bite>().End()
            .End().End()
        .Build(OString("Bat AI Tree"), *controller);
    NeuralTree::Blackboard& board = *controller->GetBlackboard();
    board.SetBool(OString("LookAt"), true);
    board.SetFloat(OString("MoveSpeed"), mfMoveSpeed);
    board.SetFloat(OString("DashMult"), mfDashMult);
    board.SetVector(OString("IdleDir"), Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}

void BatAI::Init() {
    GameObject* self = GetOwner();
    NeuralTree::Blackboard* board = EnemyAccess::Board(self);
    if (!board) return;
    // The same 4 seconds as between later picks in Update; until the first pick the target is home
    // itself.
    CurrTaskTimer = 4.0f;
    AttackCooldownDelta = 0.633f;

    GameObject* player = GameAccess::Find("CharacterController");
    mnPlayerID = player ? player->GetID() : kNone;
    mHome = mWanderTarget = EnemyAccess::Position(*self);
    // Matches the LookAt of true written below, so FixedUpdate flips nothing until a task writes
    // false.
    mbFacingRight = true;

    Transform* parent = self->GetTransform().GetParent();
    GameObject* parentObject = parent ? parent->GetOwner() : nullptr;
    mnParentID = parentObject ? parentObject->GetID() : kNone;
    if (const Circle* circle = parentObject ? parentObject->GetComponent<Circle>() : nullptr)
        mfIdleRadius = circle->GetRadius();
    mnAlertChildID = kNone;
    for (Transform* child : self->GetTransform().GetAllChild()) {
        GameObject* object = child ? child->GetOwner() : nullptr;
        if (GameAccess::IsNamed(object, "AlertRadius")) mnAlertChildID = object->GetID();
    }

    board->SetObject(OString("Self"), self->GetID());
    if (player)
        board->SetObject(OString("Player"), player->GetID());
    else if (!board->HasObject(OString("Player")))
        board->SetObject(OString("Player"), 0); // no object: the tasks never meet the all-ones default
    board->SetBool(OString("LookAt"), true);
    board->SetFloat(OString("MoveSpeed"), mfMoveSpeed);
    board->SetFloat(OString("DashMult"), mfDashMult);
    board->SetVector(OString("IdleDir"), Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    board->SetFloat(OString("MeleeRange"), mfMeleeRange);

    if (player) {
        // The depth just beyond the player's; w = 1 keeps the place under a moved parent.
        const Math::Vector4 at = EnemyAccess::Position(*self);
        self->GetTransform().SetGlobalPosition(
            Math::Vector4(at[0], at[1], EnemyAccess::Position(*player)[2] + 1.0f, 1.0f));
    }
}

// Looks both up afresh on each call, so no pointer is kept between frames. If the board, the
// player or the owner is missing, the caller skips its whole step and the board keeps its last
// values.
bool BatAI::Ready(NeuralTree::Blackboard*& board, GameObject*& player) const {
    board = EnemyAccess::Board(GetOwner());
    player = GameAccess::FindByID(mnPlayerID);
    return board && player && GetOwner();
}

void BatAI::Update(float dt) {
    NeuralTree::Blackboard* board = nullptr;
    GameObject* player = nullptr;
    if (!Ready(board, player)) return;
    GameObject& self = *GetOwner();
    CurrTaskTimer -= dt;

    if (!board->GetBool(OString("IsDead"))) BeatWings(self);

    if (CurrTaskTimer < 0.0f) {
        // A random angle over the full circle: a draw at a quarter of the maximum gives a quarter
        // turn and a target 500 above home. Measuring from home, not from the bat, keeps the
        // wandering from drifting off.
        const float a = static_cast<float>(GameRandom::Draw()) / static_cast<float>(GameRandom::kDrawMax) * 6.2831855f;
        mWanderTarget = mHome + Math::Vector4(500.0f * std::cos(a), 500.0f * std::sin(a), 0.0f, 0.0f);
        CurrTaskTimer = 4.0f;
    }

    CheckAlert(*board, self, *player);

    Math::Vector4 idle(0.0f, 0.0f, 0.0f, 0.0f);
    EnemyAccess::UnitBetween(EnemyAccess::Position(self), mWanderTarget, idle);
    board->SetVector(OString("IdleDir"), idle);

    board->SetBool(OString("PlayerDeath"), mbPlayerDied);
    // Comes after CheckAlert, so that the player's death also clears an alert raised in this same
    // update.
    if (mbPlayerDied) board->SetBool(OString("IsAlert"), false);
    // OnTriggerEnter works from this copy, so a change made by a task counts from the next Update
    // on.
    mbBiteWindow = board->GetBool(OString("CanHitPlayer"));
}

void BatAI::BeatWings(GameObject& self) {
    const SpriteRenderer* sprite = self.GetComponent<SpriteRenderer>();
    // The stroke is tied to sprite index 9, so reordering the frames moves or removes the lift.
    if (!sprite || sprite->GetCurrentIndex() != 9) return;
    if (RigidBody* body = self.GetComponent<RigidBody>(); body && !body->Get_IsStaticState()) {
        const Math::Vector4 velocity = body->GetLinearVelocity();
        // The vertical speed is cleared first, so a stroke neither adds to a climb nor has to
        // overcome a fall. The factor of mass below gives light and heavy bats the same change of
        // speed.
        body->SetLinearVel(Math::Vector4(velocity[0], 0.0f, 0.0f, 0.0f));
        body->AddLinearImpulse(Math::Vector4(0.0f, 220.0f * body->GetMass(), 0.0f, 0.0f));
    }
    GameAccess::PlaySound(&self, "Bat_Flap.wav", 0.2f);
}

// Works in stages: contact with the alert child's collider, a check that the player is not behind,
// then a ray. Losing contact clears the flag unless the bat is flinching, but failing a later
// stage keeps it, so a player who slips behind an alerted bat does not shake it off.
void BatAI::CheckAlert(NeuralTree::Blackboard& board, GameObject& self, GameObject& player) {
    GameObject* alert = GameAccess::FindByID(mnAlertChildID);
    const Collider* radius = alert ? alert->GetComponent<Collider>() : nullptr;
    if (!radius) return;
    if (!radius->HasCollisionWith(&player)) {
        // A bat that has been hit stays alert.
        if (!board.GetBool(OString("IsFlinching"))) board.SetBool(OString("IsAlert"), false);
        return;
    }
    const Math::Vector4 from = EnemyAccess::Position(self);
    Math::Vector4 d;
    if (!EnemyAccess::UnitBetween(from, EnemyAccess::Position(player), d)) return;
    // Facing right, a player in direction (-0.6, 0.8) gives a dot product of -0.6 and goes
    // unnoticed; (-0.28, 0.96) gives -0.28 and passes on to the ray.
    const Math::Vector4 facing(mbFacingRight ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f);
    // Not within 60 degrees of straight behind.
    if (d.Dot(facing) < -0.5f) return;
    CollisionEvent hit;
    if (EnemyAccess::Ray(d, from, 0.0f, kEnemyRayLayer, true, hit) && hit.mpOtherObject && hit.mpOtherObject->HasTag("Player"))
        board.SetBool(OString("IsAlert"), true);
}

void BatAI::FixedUpdate(float) {
    NeuralTree::Blackboard* board = nullptr;
    GameObject* player = nullptr;
    if (!Ready(board, player)) return;
    mbLookRight = board->GetBool(OString("LookAt"));
    if (mbLookRight == mbFacingRight) return;
    Transform& transform = GetOwner()->GetTransform();
    const Math::Vector4 scale = transform.GetGlobalScale();
    transform.SetGlobalScale(Math::Vector4(-scale[0], scale[1], scale[2], 0.0f));
    // Has to change together with the scale; left stale, it would flip the bat again on the next
    // step.
    mbFacingRight = mbLookRight;
}

void BatAI::OnTriggerEnter(GameObject* other) {
    if (!mbBiteWindow || !other || !other->HasTag("Player")) return;
    // The push follows the bat's facing, and goes first: the damage starts the
    // player's invulnerability, which ignores pushes.
    const float s = mbFacingRight ? 1.0f : -1.0f;
    GameAccess::Send(other, "TakeForce", 110.0f, Math::Vector2(s, 0.3f));
    GameAccess::Send(other, "TakeDamage", mfAttackDamage, 1.0f);
}

} // namespace Quorvane

void Quorvane::RegisterBatAI() { BehaviourSystem::RegisterPrototype(new BatAI()); }

Quorvane::Behaviour* BatAIClone() { return new Quorvane::BatAI(); }
