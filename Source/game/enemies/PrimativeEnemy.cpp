/*
 * Keeps one enemy's health and turns each hit into visible results: a damage number, a slash mark,
 * a sprite flash, a camera shake and new blackboard values. Init looks up the objects it needs and
 * stores their IDs, which are resolved again at each use. Messages come in through the handler
 * table. TakeDamage lowers the health and starts the flash, which Update then times and passes to
 * the sprites. The health held here is the master copy, and the blackboard and the boss bar are
 * only told about it.
 */
#include "game/enemies/PrimativeEnemy.h"

#include <algorithm>
#include <numbers>
#include <random>
#include <string>

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Radians.h"
#include "foundation/Quaternion.h"
#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

// Marks an ID as unset, with all 64 bits set rather than zero.
constexpr uint64_t kNone = ~uint64_t{0};
// A name's index here is also its index in maSpriteChildIDs. The loops over both run to a fixed
// three, so a fourth sheet means changing those as well.
const char* const kSpriteChildren[3] = {"S_Walk", "S_Slash", "S_Fire"};

} // namespace

PrimativeEnemy::PrimativeEnemy() {
    // Senders reach these methods by the text, so changing a string breaks them without a compile
    // error.
    mHandlers = {{"TakeDamage", &PrimativeEnemy::TakeDamage},
                 {"TakeForce", &PrimativeEnemy::TakeForce},
                 {"SetPlayerDeath", &PrimativeEnemy::SetPlayerDeath}};
}

MetaData<PrimativeEnemy> PrimativeEnemy::ReflectedFields() {
    using E = PrimativeEnemy;
    // Values given to mbIsDead and mfCurrentHealth do not outlast Init, which derives both from
    // mfMaximumHealth.
    return {MakeReflectedField<E>("mbIsDead", &E::mbIsDead),
            MakeReflectedField<E>("mfMaximumHealth", &E::mfMaximumHealth),
            MakeReflectedField<E>("mfCurrentHealth", &E::mfCurrentHealth),
            MakeReflectedField<E>("mfForceTakenAmp", &E::mfForceTakenAmp),
            MakeReflectedField<E>("mfDefense", &E::mfDefense),
            MakeReflectedField<E>("mfAttackDamage", &E::mfAttackDamage),
            MakeReflectedField<E>("mfAttackKnockback", &E::mfAttackKnockback),
            MakeReflectedField<E>("mbUsePrimitiveUI", &E::mbUsePrimitiveUI),
            MakeReflectedField<E>("mfFlashDuration", &E::mfFlashDuration)};
}

void PrimativeEnemy::Awake() {
    mnHealthUIID = kNone;
    mnCameraID = kNone;
}

void PrimativeEnemy::Init() {
    mfCurrentHealth = mfMaximumHealth;
    // A maximum of zero or less makes the enemy start dead, so TakeDamage and TakeForce ignore it.
    mbIsDead = mfMaximumHealth <= 0.0f;
    GameObject* owner = GetOwner();

    // Both names are searched once, so an object that appears later is not picked up until Init
    // runs again.
    mnPlayerID = GameAccess::IdOf(GameAccess::Find("CharacterController"));
    mnCameraID = GameAccess::IdOf(GameAccess::Find("Main Camera"));
    mnHealthUIID = kNone;
    // Cleared before the search, so that a slot with no matching child does not keep an ID from an
    // earlier Init.
    for (uint64_t& id : maSpriteChildIDs) id = kNone;
    if (owner) {
        // A later child of the same name replaces an earlier one.
        for (Transform* child : owner->GetTransform().GetAllChild()) {
            GameObject* object = child ? child->GetOwner() : nullptr;
            if (GameAccess::IsNamed(object, "PrimitiveHealthUI")) mnHealthUIID = object->GetID();
            for (int i = 0; i < 3; ++i)
                if (GameAccess::IsNamed(object, kSpriteChildren[i])) maSpriteChildIDs[i] = object->GetID();
        }
    }

    mbFlash = false;
    mbSizePending = false;
    mfFlashTimer = 0.0f;
    // Needs the child IDs found above, because an enemy without a sprite of its own flashes
    // through its children.
    SetFlashOff();

    // Update later refreshes only Health, so a change to the attack values or the maximum does not
    // reach the board from here until the next Init.
    if (NeuralTree::Blackboard* board = EnemyAccess::Board(owner)) {
        board->SetFloat(OString("AttackDamage"), mfAttackDamage);
        board->SetFloat(OString("AttackKnockback"), mfAttackKnockback);
        board->SetFloat(OString("MaxHealth"), mfMaximumHealth);
        board->SetFloat(OString("Health"), mfCurrentHealth);
        board->SetBool(OString("IsFlinching"), false);
    }
    // The current health is already set, so a positive maximum sends 1.0. The message also makes
    // the boss bar active.
    if (GameAccess::IsNamed(owner, "Salamander")) SendBossBar();
    GameAccess::SetActive(GameAccess::FindByID(mnHealthUIID), false);
}

void PrimativeEnemy::Update(float dt) {
    if (mfContactTimer > 0.0f) mfContactTimer -= dt;
    GameObject* owner = GetOwner();
    // SetPlayerDeath only raises the request. The refill comes before the board is written, so the
    // board gets the new health in the same frame.
    if (mbResetRequest) {
        // Only the hit points come back: an enemy that died stays dead.
        mfCurrentHealth = mfMaximumHealth;
        mbResetRequest = false;
        if (GameAccess::IsNamed(owner, "Salamander")) SendBossBar();
    }
    if (NeuralTree::Blackboard* board = EnemyAccess::Board(owner)) board->SetFloat(OString("Health"), mfCurrentHealth);

    if (!mbFlash) return;
    // With a duration of 0.25 and steps of 0.125, the first frame sends true and the second sends
    // false. Without that last send the sprite would stay in its flash.
    mfFlashTimer += dt;
    if (mfFlashTimer >= mfFlashDuration) {
        // This frame still sends the flag, now false.
        mbFlash = false;
        mfFlashTimer = 0.0f;
    }
    SendFlash();
}

void PrimativeEnemy::OnTriggerEnter(GameObject* other) {
    // Opens a push window of 0.4 that OnTriggerStay reads and Update counts down. Entering again
    // while it is open does not lengthen it.
    if (other && other->HasTag("Player") && mfContactTimer <= 0.0f) mfContactTimer = 0.4f;
}

void PrimativeEnemy::OnTriggerStay(GameObject* other) {
    GameObject* owner = GetOwner();
    if (!other || !owner || !other->HasTag("Player")) return;
    // The push leads away from the enemy. An equal x counts as the right side, so there is always
    // a direction.
    const float s = EnemyAccess::Position(*other)[0] >= EnemyAccess::Position(*owner)[0] ? 1.0f : -1.0f;
    RigidBody* body = other->GetComponent<RigidBody>();
    if (body && mfContactTimer > 0.0f && !body->Get_IsStaticState()) {
        // Scaling by the mass cancels the division by it, so light and heavy bodies gain the same
        // speed: the impulse alone adds 90 along x on each call while the window is open.
        const float m = body->GetMass();
        body->AddForce(Math::Vector4(s * m * 400.0f, 0.0f, 0.0f, 0.0f));
        body->AddLinearImpulse(Math::Vector4(s * m * 90.0f, 0.0f, 0.0f, 0.0f));
    }
    // "Tag_13" names no tag in the tag table, so this send never happens: enemies
    // hurt the player through their attacks.
    if (owner->HasTag("Tag_13")) GameAccess::Send(other, "TakeDamage", mfAttackDamage, 1.0f);
}

// Carries one hit from the roll to its effects. Dead enemies return at once, so a hit after death
// shows no counter, plays no sound and cannot run Die again.
void PrimativeEnemy::TakeDamage(float damage) {
    if (mbIsDead) return;
    GameObject* owner = GetOwner();
    if (!owner) return;
    const bool bSalamander = GameAccess::IsNamed(owner, "Salamander");
    NeuralTree::Blackboard* board = EnemyAccess::Board(owner);

    // An enemy taken by surprise loses at least half its hit points.
    float D = damage;
    // The raise comes before the roll: with a maximum of 100 and a hit of 20, D becomes 50 and the
    // damage dealt lies between 37.5 and 62.5. Salamander and enemies without a board keep D equal
    // to the damage.
    if (board && !board->GetBool(OString("IsAlert")) && !bSalamander) D = std::max(0.5f * mfMaximumHealth, damage);
    // A roll uniform between 0.75 D and 1.25 D from a 15-bit draw.
    float dealt = D;
    // Above 9999 the roll is skipped and D is dealt as it stands.
    if (D <= 9999.0f) {
        // A draw of 0 gives 0.75 D and a draw of kDrawMax gives 1.25 D, so a D of 20 deals 15 to
        // 25.
        const float r = static_cast<float>(GameRandom::Draw());
        dealt = r / (static_cast<float>(GameRandom::kDrawMax) / (1.25f * D - 0.75f * D)) + 0.75f * D;
    }

    mfCurrentHealth -= dealt;
    // A hit during a flash restarts it at full length. The pending size makes the next send carry
    // the texture's measurements too.
    mfFlashTimer = 0.0f;
    mbFlash = true;
    mbSizePending = true;

    GameAccess::PlayTuned(GameAccess::FirstSound(owner), "goblin_flinch.wav", 1.0f, GameAccess::kKeep, 1.0f);

    SceneSystem* scenes = GameAccess::Scenes();
    // The slash keeps a distance of 3 in z from the enemy, while the counter sits at z 21 whatever
    // the enemy's depth.
    const Math::Vector4 P = EnemyAccess::Position(*owner);
    GameObject* slash =
        scenes ? scenes->Instantiate(OString("SlashInd.qobj"), Math::Vector4(P[0], P[1], P[2] + 3.0f, 1.0f)) : nullptr;
    GameObject* counter =
        scenes ? scenes->Instantiate(OString("DamageCounter.qobj"), Math::Vector4(P[0], P[1], 21.0f, 1.0f)) : nullptr;

    std::mt19937 engine = GameRandom::FreshEngine();
    if (counter) {
        if (TextRenderer* text = counter->GetComponent<TextRenderer>()) {
            // The fraction is cut off, so 37.9 shows as 37, and the tests below use the cut
            // number. With D at 50 the roll ends at 62.5 and a strong hit needs 60, unless half
            // the maximum health is lower.
            const int n = static_cast<int>(dealt);
            if (n >= 1.2f * D || n >= 0.5f * mfMaximumHealth) {
                text->SetColor(Math::Vector4(1.0f, 0.78f, 0.0f, 0.0f));
                text->SetFontSize(2.0f * counter->GetTransform().GetGlobalScale()[0]);
                GameAccess::Send(GameAccess::FindByID(mnCameraID), "InvokeShake", 0.5f, 40.0f, 32.0f, 4.0f);
            }
            text->SetText(std::to_string(n));
        }
        if (RigidBody* body = counter->GetComponent<RigidBody>()) {
            const int k = std::uniform_int_distribution<int>(-3, 3)(engine);
            // Multiplying by the mass gives every counter the same launch: 1200 upwards and a
            // sideways speed from -300 to 300 in steps of 100.
            const float m = body->GetMass();
            body->AddLinearImpulse(Math::Vector4(100.0f * static_cast<float>(k) * m, 1200.0f * m, 0.0f, 0.0f));
        }
    }
    if (slash) {
        // Both ends are included, and 45 degrees becomes about 0.785 radians.
        const int degrees = std::uniform_int_distribution<int>(-45, 45)(engine);
        const float radians = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
        slash->GetTransform().SetRotation(
            Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(radians)));
    }

    // Raised by each hit, and lowered in this class only by Init.
    if (board) board->SetBool(OString("IsFlinching"), true);
    GameAccess::Send(GameAccess::FindByID(mnPlayerID), "IncreaseCombo");
    if (bSalamander) {
        if (GameObject* bar = GameAccess::Find("BossUI")) {
            // On a killing hit this runs before Die sets the health to zero, so the fraction can
            // be negative: 10 left of 100 and 30 dealt gives -0.2, which BossUI clamps to 0.
            GameAccess::Send(bar, "BossGoToHealthPercentage", HealthFraction());
            GameAccess::Send(bar, "InvokeShake", 0.5f, 45.0f, 20.0f, 2.0f);
        }
    }
    // Comes last, so the killing hit still gets its counter, slash and combo step.
    if (mfCurrentHealth <= 0.0f) Die();
}

// Pins the health to zero and sets the flag that shuts out further damage and knock-back. The
// object itself is not removed here.
void PrimativeEnemy::Die() {
    mfCurrentHealth = 0.0f;
    mbIsDead = true;
    if (NeuralTree::Blackboard* board = EnemyAccess::Board(GetOwner())) board->SetBool(OString("IsDead"), true);
    // A short white flash of the screen.
    if (GameObject* fader = GameAccess::Find("White_Fader")) {
        // The fade's values go out before the message that starts it, so that it starts with them.
        GameAccess::Send(fader, "SetFadeFrom", 0.4f);
        GameAccess::Send(fader, "SetFadeTowards", 0.0f);
        GameAccess::Send(fader, "SetFadeDuration", 0.1f);
        GameAccess::Send(fader, "StartFadeReverse");
    }
    GameAccess::Send(GameAccess::FindByID(mnCameraID), "InvokeShake", 0.8f, 40.0f, 32.0f, 4.0f);
}

// The velocity is set before the airborne impulse is added. In the other order, setting the
// velocity would wipe out the extra lift.
void PrimativeEnemy::TakeForce(float force, Math::Vector2 direction) {
    GameObject* owner = GetOwner();
    RigidBody* body = owner ? owner->GetComponent<RigidBody>() : nullptr;
    if (mbIsDead || !body) return;
    // With a force of 100, an amplifier of 0.5 and a mass of 2, F is 50 and the speed along a unit
    // direction is 25.
    const float F = force * mfForceTakenAmp;
    const float fInverseMass = body->GetInverseMass();
    // The knock-back sets the velocity; it does not add to it.
    if (!body->Get_IsStaticState())
        body->SetLinearVel(Math::Vector4(direction.x * F * fInverseMass, direction.y * F * fInverseMass, 0.0f, 0.0f));
    // An enemy hit in the air is thrown higher.
    if (!CheckGrounded() && !body->Get_IsStaticState())
        body->AddLinearImpulse(Math::Vector4(0.0f, 1.2f * F, 0.0f, 0.0f));
}

// Passing false withdraws a request that Update has not handled yet.
void PrimativeEnemy::SetPlayerDeath(bool dead) { mbResetRequest = dead; }

bool PrimativeEnemy::CheckGrounded() {
    // Cleared first, so that each way out without a valid hit leaves the enemy airborne.
    mbGrounded = false;
    GameObject* owner = GetOwner();
    if (!owner) return false;
    const float fScaleY = owner->GetTransform().GetGlobalScale()[1];
    Math::Vector4 origin = EnemyAccess::Position(*owner);
    // With a height scale of 100 the ray starts 20 below the position and is 60 long, so it
    // reaches 80 below it.
    origin[1] -= fScaleY / 5.0f;
    CollisionEvent hit;
    // The ray test stands first because the other two read the hit it fills in. For a unit normal,
    // a y above 0.9 means a slope of less than about 26 degrees.
    if (EnemyAccess::Ray(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f), origin, 0.5f * fScaleY + 10.0f, kGroundRayLayer, true,
                         hit) &&
        !EnemyAccess::FirstColliderIsTrigger(hit.mpOtherObject) && hit.mNormal[1] > 0.9f)
        mbGrounded = true;
    return mbGrounded;
}

float PrimativeEnemy::HealthFraction() const {
    // A boss without hit points shows an empty bar rather than NaN.
    return mfMaximumHealth > 0.0f ? mfCurrentHealth / mfMaximumHealth : 0.0f;
}

void PrimativeEnemy::SendBossBar() const {
    GameAccess::SendTo("BossUI", "BossGoToHealthPercentage", HealthFraction());
}

// True means that all three pointers are set, which lets the callers use them without a check. If
// one is missing, the callers flash none of them.
bool PrimativeEnemy::FindSpriteChildren(GameObject* children[3]) const {
    bool bAll = true;
    for (int i = 0; i < 3; ++i) {
        children[i] = GameAccess::FindByID(maSpriteChildIDs[i]);
        bAll = bAll && children[i];
    }
    return bAll;
}

// Returns false when there is no texture, and the caller then keeps the size pending for a later
// try.
bool PrimativeEnemy::FlashSprite(SpriteRenderer& sprite, bool sendSize) const {
    const Texture* texture = sprite.GetTexture(0);
    if (!texture) return false;
    if (sendSize) {
        sprite.SetOverride<float>("mfWidth", static_cast<float>(texture->GetWidth()));
        sprite.SetOverride<float>("mfHeight", static_cast<float>(texture->GetHeight()));
    }
    sprite.SetOverride<bool>("mbFlash", mbFlash);
    return true;
}

void PrimativeEnemy::SetFlashOff() const {
    GameObject* owner = GetOwner();
    if (!owner) return;
    // A sprite on the enemy itself takes precedence, and the children are tried only when it has
    // none. SendFlash chooses in the same way.
    if (SpriteRenderer* sprite = owner->GetComponent<SpriteRenderer>()) {
        if (sprite->GetTexture(0)) sprite->SetOverride<bool>("mbFlash", false);
        return;
    }
    GameObject* children[3];
    if (!FindSpriteChildren(children)) return;
    for (GameObject* child : children)
        if (SpriteRenderer* sprite = child->GetComponent<SpriteRenderer>()) sprite->SetOverride<bool>("mbFlash", false);
}

void PrimativeEnemy::SendFlash() {
    GameObject* owner = GetOwner();
    if (!owner) return;
    if (SpriteRenderer* sprite = owner->GetComponent<SpriteRenderer>()) {
        if (FlashSprite(*sprite, mbSizePending)) mbSizePending = false;
        return;
    }
    GameObject* children[3];
    if (!FindSpriteChildren(children)) return;
    // Each of the three sheets may sit on a texture of its own size: each gets its own.
    bool bSent = false;
    // The call stands to the left of the ||, so a success on one child does not keep the next from
    // being sent.
    for (GameObject* child : children)
        if (SpriteRenderer* sprite = child->GetComponent<SpriteRenderer>())
            bSent = FlashSprite(*sprite, mbSizePending) || bSent;
    // Lowered only after the loop, because lowering it inside would leave the later children
    // without their size.
    if (bSent) mbSizePending = false;
}

} // namespace Quorvane

void Quorvane::RegisterPrimativeEnemy() { BehaviourSystem::RegisterPrototype(new PrimativeEnemy()); }

Quorvane::Behaviour* PrimativeEnemyClone() { return new Quorvane::PrimativeEnemy(); }
