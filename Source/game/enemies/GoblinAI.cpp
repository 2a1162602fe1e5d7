/*
 * Builds a goblin's behaviour tree and, on each update, refreshes the blackboard through which the
 * controller and the tree's tasks exchange state. Awake builds the tree, Init finds the player,
 * patrol points and alert child, and Update reads timers and facing back from the board, runs the
 * sight, wall, ground and flock steps, then publishes the results. The fields are therefore
 * working copies of values that the tasks may change in between. Flock-mates and the leader are
 * held as ids and looked up before use, because their objects can leave the scene.
 */
#include "game/enemies/GoblinAI.h"

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "game/GameLayers.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

constexpr uint64_t kNone = NeuralTree::Blackboard::kNoObject;

} // namespace

GoblinAI::GoblinAI() {
    // The two array messages are the ones Flocker sends when another enemy enters or leaves its
    // trigger.
    mHandlers = {{"SetPlayerDeath", &GoblinAI::SetPlayerDeath},
                 {"AddToGoblinArray", &GoblinAI::AddToGoblinArray},
                 {"RemoveFromGoblinArray", &GoblinAI::RemoveFromGoblinArray}};
}

MetaData<GoblinAI> GoblinAI::ReflectedFields() {
    return {MakeReflectedField<GoblinAI>("IsIceVariant", &GoblinAI::IsIceVariant),
            MakeReflectedField<GoblinAI>("MaxTimer", &GoblinAI::MaxTimer),
            MakeReflectedField<GoblinAI>("StateTimer", &GoblinAI::StateTimer),
            MakeReflectedField<GoblinAI>("AttackTimer", &GoblinAI::AttackTimer),
            MakeReflectedField<GoblinAI>("AttackCooldownDelta", &GoblinAI::AttackCooldownDelta),
            MakeReflectedField<GoblinAI>("RallyCount", &GoblinAI::RallyCount),
            MakeReflectedField<GoblinAI>("IsGrounded", &GoblinAI::IsGrounded),
            MakeReflectedField<GoblinAI>("IsFacingRight", &GoblinAI::IsFacingRight),
            MakeReflectedField<GoblinAI>("HasFlock", &GoblinAI::HasFlock),
            MakeReflectedField<GoblinAI>("IsAlerted", &GoblinAI::IsAlerted),
            MakeReflectedField<GoblinAI>("mfAttackDamage", &GoblinAI::mfAttackDamage),
            MakeReflectedField<GoblinAI>("mfAttackKnockback", &GoblinAI::mfAttackKnockback),
            MakeReflectedField<GoblinAI>("moveSpeed", &GoblinAI::moveSpeed),
            MakeReflectedField<GoblinAI>("IsAttackingCurr", &GoblinAI::IsAttackingCurr),
            MakeReflectedField<GoblinAI>("CanAttackCurr", &GoblinAI::CanAttackCurr)};
}

void GoblinAI::AddToGoblinArray(GameObject* goblin) {
    if (!goblin) return;
    // A mate that is already listed is not added again, so Flock pushes it only once per update
    // however often it is reported.
    const uint64_t id = goblin->GetID();
    for (uint64_t known : manGoblinIDs)
        if (known == id) return;
    manGoblinIDs.push_back(id);
}

void GoblinAI::RemoveFromGoblinArray(GameObject* goblin) {
    if (goblin) KeepOnly([id = goblin->GetID()](uint64_t known) { return known != id; });
}

template <typename Keep>
void GoblinAI::KeepOnly(Keep keep) {
    // Ids and positions are both 64-bit here, so the array's own removals are ambiguous.
    AutoArray<uint64_t> kept;
    for (uint64_t id : manGoblinIDs)
        if (keep(id)) kept.push_back(id);
    manGoblinIDs = std::move(kept);
}

// Ids that no longer resolve are skipped, so the returned pointers are not null. They are meant
// for immediate use; the ids are what is kept.
AutoArray<GameObject*> GoblinAI::GetFlock() const {
    AutoArray<GameObject*> flock;
    for (uint64_t id : manGoblinIDs)
        if (GameObject* goblin = GameAccess::FindByID(id)) flock.push_back(goblin);
    return flock;
}

GameObject* GoblinAI::GetLeader() const { return GameAccess::FindByID(mnLeaderID); }

void GoblinAI::Awake() {
    AiController* controller = EnemyAccess::Controller(GetOwner());
    IsFacingRight = true;
    mbHasController = controller && controller->GetBlackboard();
    if (!mbHasController) return;
    // The root selector tries its branches in order until one does not fail. Idle and Patrol fail
    // once the goblin is alerted, and Alert fails when it has finished, which opens the way to the
    // fight branch. After a chase, Idle fails at once while IsAlert holds. The inverter turns a
    // successful wait into a failure, so the inner selector goes on to Melee_Slash, while a wait
    // broken off by a flinch becomes a success and skips the slash.
    NeuralTree::Builder(controller->GetBlackboard())
        .Root<NeuralTree::Selector>()
            .AddRandomSequence()
                .AddTask<Idle>(3.0f).End()
                .AddTask<Patrol>().End()
            .End()
            .AddTask<Alert>().End()
            .AddTask<Flinch>(0.25f).End()
            .AddTask<Death>(1.5f).End()
            .AddUntilFailure().AddRandomSelector()
                .AddSequence()
                    .AddTask<Chase>(2.0f).End()
                    .AddSelector()
                        .AddTask<Idle>(1.0f).End()
                        .AddInverter().AddTask<WaitSpecial>(0.6f).End().End()
                        .AddTask<Melee_Slash>(0.55f).End()
                    .End()
                .End()
                .AddSequence()
                    .AddTask<Melee_Lunge>().End()
                    .AddTask<WaitSpecial>(0.2f).End()
                    .AddTask<Melee_LungeEnd>().End()
                .End()
            .End().End()
        .Build(OString("Goblin AI Tree"), *controller);
    PublishStart(*controller->GetBlackboard());
    controller->GetBlackboard()->SetFloat(OString("MoveSpeed"), moveSpeed);
}

// Update reads some of these keys back into the fields, so they must hold the starting values
// before its first run. The owner must exist, as its id is published under Self.
void GoblinAI::PublishStart(NeuralTree::Blackboard& board) const {
    board.SetFloat(OString("State Timer"), StateTimer);
    board.SetFloat(OString("Attack Timer"), AttackTimer);
    board.SetInt(OString("Rally Count"), RallyCount);
    board.SetBool(OString("Is Grounded"), IsGrounded);
    board.SetBool(OString("Is Facing Right"), IsFacingRight);
    board.SetBool(OString("Has Flock"), HasFlock);
    board.SetBool(OString("IsAlert"), IsAlerted);
    board.SetObject(OString("Self"), GetOwner()->GetID());
}

void GoblinAI::Init() {
    GameObject* self = GetOwner();
    NeuralTree::Blackboard* board = EnemyAccess::Board(self);
    IsFacingRight = true;
    mbHasController = board != nullptr;
    if (!board) return;
    // Damage and knockback travel from the board to the fields, whereas moveSpeed below goes from
    // the field to the board.
    mfAttackDamage = board->GetFloat(OString("AttackDamage"));
    mfAttackKnockback = board->GetFloat(OString("AttackKnockback"));

    GameObject* alert = nullptr;
    // A goblin without a parent gets neither an alert child nor patrol points from this search.
    if (Transform* parent = self->GetTransform().GetParent()) {
        for (Transform* child : self->GetTransform().GetAllChild())
            if (GameObject* object = child ? child->GetOwner() : nullptr; GameAccess::IsNamed(object, "AlertRadius"))
                alert = object;
        if (parent->GetOwner()) {
            // The patrol points are siblings of the goblin, not its children, so they do not move
            // along with it.
            for (Transform* child : parent->GetAllChild()) {
                GameObject* object = child ? child->GetOwner() : nullptr;
                if (GameAccess::IsNamed(object, "Point_1")) mnPoint1ID = object->GetID();
                if (GameAccess::IsNamed(object, "Point_2")) mnPoint2ID = object->GetID();
            }
        }
    }
    mnAlertChildID = GameAccess::IdOf(alert);
    GameObject* player = GameAccess::Find("CharacterController");
    mnPlayerID = GameAccess::IdOf(player);
    board->SetBool(OString("Point1or2"), false);
    if (const Circle* circle = alert ? alert->GetComponent<Circle>() : nullptr) {
        // Sight replaces the circle's scale while the goblin is alerted and needs this value to
        // put the calm size back.
        mSavedAlertScale = circle->GetScale();
        mbHasSavedScale = true;
    }

    PublishStart(*board);
    if (player) board->SetObject(OString("Player"), player->GetID());
    board->SetFloat(OString("MoveSpeed"), moveSpeed);
    board->SetBool(OString("IsDead"), false);
    board->SetBool(OString("IsIce"), IsIceVariant);
}

void GoblinAI::Update(float dt) {
    GameObject* self = GetOwner();
    NeuralTree::Blackboard* board = mbHasController ? EnemyAccess::Board(self) : nullptr;
    if (!board) return;
    NeuralTree::Blackboard& b = *board;

    // Flock-mates that left the scene are dropped here, before anything reads them.
    KeepOnly([](uint64_t id) { return GameAccess::FindByID(id) != nullptr; });
    // A leader that is gone is forgotten, so that Flock does not publish its id under Master
    // again.
    if (mnLeaderID != kNone && !GameAccess::FindByID(mnLeaderID)) mnLeaderID = kNone;

    HasFlock = !manGoblinIDs.IsEmpty();
    // The tasks set these keys between updates, so the board's values are fetched before anything
    // is counted down or written back.
    StateTimer = b.GetFloat(OString("State Timer"));
    AttackCooldownDelta = b.GetFloat(OString("Cooldown Timer"));
    IsFacingRight = b.GetBool(OString("Is Facing Right"));
    // Cleared on each update and set again only if the ground ray below hits.
    IsGrounded = false;

    if (StateTimer > 0.0f) StateTimer -= dt;
    // Melee_Slash starts the cooldown at 2.0. The last step may go slightly below zero, for
    // example 0.01 - 0.02 = -0.01, which still passes the <= 0 test for CanAttackCurr further
    // down.
    if (AttackCooldownDelta > 0.0f) {
        AttackCooldownDelta -= dt;
        b.SetFloat(OString("Cooldown Timer"), AttackCooldownDelta);
    }
    if (AttackTimer > 0.0f) AttackTimer -= dt;
    else AttackTimer = b.GetFloat(OString("Attack Timer"));

    // Copied on each update, so a patrol point that moves is followed. If the point is gone, the
    // board keeps its last known position.
    if (GameObject* point = GameAccess::FindByID(mnPoint1ID))
        b.SetVector(OString("PatrolPoint1"), EnemyAccess::Position(*point));
    if (GameObject* point = GameAccess::FindByID(mnPoint2ID))
        b.SetVector(OString("PatrolPoint2"), EnemyAccess::Position(*point));

    Sight(b, *self);

    const Math::Vector4 at = EnemyAccess::Position(*self);
    const Math::Vector4 facing(IsFacingRight ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f);
    CollisionEvent hit;
    // A hit within 150 units ahead on anything not tagged Player counts as a wall. This comes
    // after Sight, so a wall cancels an alert that Sight has just raised. HitWall is only raised
    // here; the tasks that react to it clear it.
    if (EnemyAccess::Ray(facing, at, 150.0f, kEnemyRayLayer, false, hit) && hit.mpOtherObject &&
        !hit.mpOtherObject->HasTag("Player")) {
        b.SetBool(OString("HitWall"), true);
        IsAlerted = false;
    }
    CollisionEvent ground;
    if (EnemyAccess::Ray(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f), at, 273.0f, kEnemyGroundLayer, false, ground))
        IsGrounded = true;

    // This must come before Flock, which takes the permission away again while a mate is
    // attacking.
    b.SetBool(OString("CanAttackCurr"), AttackCooldownDelta <= 0.0f);
    Flock(b, *self);

    b.SetFloat(OString("State Timer"), StateTimer);
    b.SetFloat(OString("Attack Timer"), AttackTimer);
    b.SetBool(OString("Is Grounded"), IsGrounded);
    b.SetBool(OString("Has Flock"), HasFlock);
    b.SetBool(OString("IsAlert"), IsAlerted);
    b.SetBool(OString("Has Player Died"), mbPlayerDied);
    b.SetObject(OString("Self"), self->GetID());
    // Read back from the board because Flock may just have cleared both flags there.
    IsAttackingCurr = b.GetBool(OString("IsAttackingCurr"));
    CanAttackCurr = b.GetBool(OString("CanAttackCurr"));
    // Placed after the general write of IsAlert, so that the player's death wins over whatever
    // Sight decided.
    if (mbPlayerDied) b.SetBool(OString("IsAlert"), false);
}

// Settles IsAlerted. It is gained when the player is inside the radius, on the side the goblin
// faces, and is the first thing the ray meets. It is lost when the player is outside the radius.
// In the cases between, such as a blocked view, the earlier value stays, so a player who slips
// behind the goblin does not end the alert here.
void GoblinAI::Sight(NeuralTree::Blackboard& board, GameObject& self) {
    GameObject* alert = GameAccess::FindByID(mnAlertChildID);
    if (!alert) return;
    if (Circle* circle = alert->GetComponent<Circle>(); circle && mbHasSavedScale)
        circle->SetScale(IsAlerted ? Math::Vector4(8.0f, 8.0f, 1.0f, 0.0f) : mSavedAlertScale);
    const Collider* radius = alert->GetComponent<Collider>();
    if (!radius) return;
    GameObject* player = GameAccess::FindByID(mnPlayerID);
    if (!player || !radius->HasCollisionWith(player)) {
        // A goblin that has been hit keeps its alert.
        if (!board.GetBool(OString("IsFlinching"))) IsAlerted = false;
        return;
    }
    IsFacingRight = board.GetBool(OString("Is Facing Right"));
    const Math::Vector4 from = EnemyAccess::Position(self);
    Math::Vector4 d;
    // At zero distance there is no direction to look along.
    if (!EnemyAccess::UnitBetween(from, EnemyAccess::Position(*player), d)) return;
    const Math::Vector4 facing(IsFacingRight ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f);
    // With the goblin facing right, a player up to the left at d = (-0.6, 0.8) gives -0.6 and goes
    // unseen. One straight overhead gives 0 and is still looked for.
    if (d.Dot(facing) < 0.0f) return;
    CollisionEvent hit;
    if (EnemyAccess::Ray(d, from, 0.0f, kEnemyRayLayer, true, hit) && hit.mpOtherObject && hit.mpOtherObject->HasTag("Player"))
        IsAlerted = true;
}

void GoblinAI::Flock(NeuralTree::Blackboard& board, GameObject& self) {
    // Starting from the goblin's own health means only a healthier mate can become leader. With 50
    // here and mates at 60, 60 and 80, the first 60 is taken, the equal one is passed over and 80
    // wins. If no mate is healthier, the earlier leader stays.
    float fBest = board.GetFloat(OString("Health"));
    const float x = EnemyAccess::Position(self)[0];
    for (GameObject* mate : GetFlock()) {
        if (RigidBody* body = mate->GetComponent<RigidBody>()) {
            // Mates closer than 70 units are pushed away along x. At dx = 30 and mass 2 the force
            // is 600 to the right, an acceleration of 300 whatever the mass. At dx = 0 there is no
            // side to push to, so nothing is applied.
            const float dx = EnemyAccess::Position(*mate)[0] - x;
            if ((dx > 0.0f && dx < 70.0f) || (dx < 0.0f && dx > -70.0f))
                body->AddForce(Math::Vector4(body->GetMass() * dx * 10.0f, 0.0f, 0.0f, 0.0f));
        }
        NeuralTree::Blackboard* theirs = EnemyAccess::Board(mate);
        if (!theirs) continue;
        if (IsAlerted) theirs->SetBool(OString("IsAlert"), true);
        const float fHealth = theirs->GetFloat(OString("Health"));
        if (fHealth > fBest) {
            fBest = fHealth;
            mnLeaderID = mate->GetID();
        }
        // While a mate attacks, this goblin gives up both its permission and its claim, which
        // makes the flock take turns.
        if (theirs->GetBool(OString("IsAttackingCurr"))) {
            board.SetBool(OString("CanAttackCurr"), false);
            board.SetBool(OString("IsAttackingCurr"), false);
        }
    }
    if (mnLeaderID != kNone) board.SetObject(OString("Master"), mnLeaderID);
}

} // namespace Quorvane

void Quorvane::RegisterGoblinAI() { BehaviourSystem::RegisterPrototype(new GoblinAI()); }

Quorvane::Behaviour* GoblinAIClone() { return new Quorvane::GoblinAI(); }
