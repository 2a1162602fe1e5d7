/*
 * Drives a ground enemy that turns about on the spot until it notices the player, then winds up,
 * charges and skids. Awake builds the tree; Update writes the alert, wall and player-death flags
 * to the blackboard for it, and copies back the attack window for OnTriggerEnter. FixedUpdate
 * mirrors the object to the facing the tasks ask for and tilts it to the ground, and the charge
 * then pushes along that tilt.
 */
#include "game/enemies/ChargerAi.h"

#include <algorithm>
#include <cmath>

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "game/GameLayers.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "physics/CollisionEvent.h"

namespace Quorvane {

ChargerAi::ChargerAi() { mHandlers = {{"SetPlayerDeath", &ChargerAi::SetPlayerDeath}}; }

MetaData<ChargerAi> ChargerAi::ReflectedFields() {
    return {MakeReflectedField<ChargerAi>("ChargeCooldown", &ChargerAi::ChargeCooldown),
            MakeReflectedField<ChargerAi>("ChargeSpeed", &ChargerAi::ChargeSpeed),
            MakeReflectedField<ChargerAi>("AlertDistance", &ChargerAi::AlertDistance),
            MakeReflectedField<ChargerAi>("CanHitPlayer", &ChargerAi::CanHitPlayer)};
}

void ChargerAi::Awake() {
    AiController* controller = EnemyAccess::Controller(GetOwner());
    if (!controller) return;
    // Idle fails when a charge may begin, which hands over to the sequence. PostCharge fails when
    // its time is over, so one pass of the sequence is one charge, and the next has to go through
    // Idle and its cooldown again.
    NeuralTree::Builder(controller->GetBlackboard())
        .Root<NeuralTree::Selector>()
            .AddTask<Death>().End()
            .AddTask<Idle>(2.0f).End()
            .AddUntilFailure().SetSequence()
                .AddTask<PreCharge>(1.0f).End()
                .AddTask<Charge>().End()
                .AddTask<PostCharge>(1.5f).End()
            .End().End()
        .Build(OString("Charger AI Tree"), *controller);
}

void ChargerAi::Init() {
    GameObject* self = GetOwner();
    GameObject* player = GameAccess::Find("CharacterController");
    mnPlayerID = player ? player->GetID() : ~uint64_t{0};
    NeuralTree::Blackboard* board = EnemyAccess::Board(self);
    if (!board) return;
    // The sprite is drawn facing -x: a mirrored one faces +x.
    mbFacing = self->GetTransform().GetGlobalScale()[0] < 0.0f;

    board->SetObject(OString("Self"), self->GetID());
    if (player)
        board->SetObject(OString("Player"), player->GetID());
    else if (!board->HasObject(OString("Player")))
        board->SetObject(OString("Player"), 0); // no object: the tasks never meet the all-ones default
    board->SetBool(OString("LookAt"), mbFacing);
    board->SetFloat(OString("ChargeSpeed"), ChargeSpeed);
    board->SetFloat(OString("ChargeCdSetter"), ChargeCooldown);
    // The first charge has no cooldown to wait for; PostCharge writes the ChargeCdSetter value
    // here for later ones.
    board->SetFloat(OString("ChargeCd"), 0.0f);
    board->SetVector(OString("IdleDir"), Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    // Written by the object's PrimativeEnemy only when its Init ran first.
    mfRamDamage = board->GetFloat(OString("AttackDamage"));
}

bool ChargerAi::Ready(NeuralTree::Blackboard*& board, GameObject*& player) const {
    board = EnemyAccess::Board(GetOwner());
    player = GameAccess::FindByID(mnPlayerID);
    return board && player && GetOwner();
}

void ChargerAi::Update(float) {
    NeuralTree::Blackboard* board = nullptr;
    GameObject* player = nullptr;
    if (!Ready(board, player)) return;
    const Math::Vector4 S = EnemyAccess::Position(*GetOwner());
    const Math::Vector4 P = EnemyAccess::Position(*player);
    // Coming near only raises the alert. Moving away does not clear it; a ray that meets something
    // other than the player does.
    if ((P - S).Magnitude() < AlertDistance) board->SetBool(OString("IsAlert"), true);
    // Cleared first, so the flag reflects this update's ray alone. With the player near but
    // something in between, the alert raised above is taken back and Idle starts no charge.
    board->SetBool(OString("HitWall"), false);
    // At zero distance there is no direction to look along.
    Math::Vector4 d;
    CollisionEvent hit;
    if (EnemyAccess::UnitBetween(S, P, d) && EnemyAccess::Ray(d, S, 400.0f, kEnemyRayLayer, false, hit) &&
        hit.mpOtherObject && !hit.mpOtherObject->HasTag("Player")) {
        board->SetBool(OString("HitWall"), true);
        board->SetBool(OString("IsAlert"), false);
    }
    board->SetBool(OString("PlayerDeath"), mbPlayerDied);
    CanHitPlayer = board->GetBool(OString("CanHitPlayer"));
}

void ChargerAi::FixedUpdate(float) {
    NeuralTree::Blackboard* board = nullptr;
    GameObject* player = nullptr;
    if (!Ready(board, player)) return;
    GameObject& self = *GetOwner();
    mbLookAt = board->GetBool(OString("LookAt"));
    if (mbLookAt != mbFacing) {
        Transform& transform = self.GetTransform();
        const Math::Vector4 scale = transform.GetGlobalScale();
        transform.SetGlobalScale(Math::Vector4(-scale[0], scale[1], scale[2], 0.0f));
        // Changes together with the scale, or the next step would mirror the object back.
        mbFacing = mbLookAt;
    }
    TiltToGround(self);
}

// With no hit, a trigger as ground or a normal of zero length, it returns early and the last
// rotation stays.
void ChargerAi::TiltToGround(GameObject& self) {
    CollisionEvent hit;
    if (!EnemyAccess::Ray(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f), EnemyAccess::Position(self), 300.0f, kEnemyGroundLayer,
                          false, hit) ||
        EnemyAccess::FirstColliderIsTrigger(hit.mpOtherObject))
        return;
    const Math::Vector4& n = hit.mNormal;
    const float fLength = n.Magnitude();
    if (!(fLength > 0.0f)) return;
    // The signed angle from straight up to the normal; the cosine is kept within
    // [-1, 1] against rounding.
    const float c = std::clamp(n[1] / fLength, -1.0f, 1.0f);
    // An arc cosine carries no sign, so n[0] picks the side. A normal of (-0.6, 0.8) gives
    // acos(0.8) = 0.64; (0.6, 0.8) gives acos(-0.8) - 3.14 = 2.50 - 3.14 = -0.64; flat ground
    // gives 0.
    const float angle = n[0] <= 0.0f ? std::acos(c) : std::acos(-c) - 3.1415927f;
    self.GetTransform().SetRotation(
        Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(angle)));
}

void ChargerAi::OnTriggerEnter(GameObject* other) {
    if (!CanHitPlayer || !other || !other->HasTag("Player")) return;
    // The push follows the facing and goes before the damage, which starts the
    // player's invulnerability.
    const float s = mbFacing ? 1.0f : -1.0f;
    // Facing +x the push is (1, 0.1), otherwise (-1, 0.1), so it is almost wholly sideways.
    GameAccess::Send(other, "TakeForce", 400.0f, Math::Vector2(s, 0.1f));
    GameAccess::Send(other, "TakeDamage", mfRamDamage, 1.0f);
}

} // namespace Quorvane

void Quorvane::RegisterChargerAi() { BehaviourSystem::RegisterPrototype(new ChargerAi()); }

Quorvane::Behaviour* ChargerAiClone() { return new Quorvane::ChargerAi(); }
