/*
 * Runs a projectile that damages the player on contact and then lingers briefly for its impact
 * effect. Init leaves its body, circle and sprite off. FixedUpdate counts down the lifetime and,
 * after a hit, a second timer as well; whichever runs out first destroys the object.
 */
#include "game/bosses/WormSpitProjectile.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/eObjFlag.h"
#include "physics/Circle.h"
#include "physics/RigidBody.h"

void Quorvane::RegisterWormSpitProjectile() { BehaviourSystem::RegisterPrototype(new WormSpitProjectile()); }

Quorvane::Behaviour* WormSpitProjectileClone() { return new Quorvane::WormSpitProjectile(); }

namespace Quorvane {

WormSpitProjectile::WormSpitProjectile() { mHandlers.insert({"Activate", &WormSpitProjectile::Activate}); }

void WormSpitProjectile::SwitchParts(bool on) {
    GameObject* self = GetOwner();
    if (!self) return;
    GameAccess::SetActive(self->GetComponent<RigidBody>(), on);
    GameAccess::SetActive(self->GetComponent<Circle>(), on);
    GameAccess::SetActive(GameAccess::FirstSprite(self), on);
}

void WormSpitProjectile::Init() {
    SwitchParts(false);
    mfLifetime = kLifetime;
    mbImpacted = false;
}

void WormSpitProjectile::FixedUpdate(float dt) {
    GameObject* self = GetOwner();
    if (!self) return;
    // The return keeps Destroy from being called twice in a step where both timers run out.
    if (mbImpacted) {
        mfImpactTimer -= dt;
        if (mfImpactTimer < 0.0f) {
            self->Destroy();
            return;
        }
    }
    mfLifetime -= dt;
    if (mfLifetime < 0.0f) self->Destroy();
}

void WormSpitProjectile::OnTriggerEnter(GameObject* other) {
    // Both the tag and the name must match, so other objects tagged Player are ignored.
    if (!other || !other->HasTag("Player") || !GameAccess::IsNamed(other, "CharacterController")) return;
    // The parts go off at once, but the object stays for kImpactSeconds, or until its lifetime
    // ends, so that the effect switched on below has time to show.
    SwitchParts(false);
    mfImpactTimer = kImpactSeconds;
    mbImpacted = true;
    GameAccess::Send(other, "TakeDamage", kDamage, 0.0f);
    if (GameObject* vfx = GameAccess::FindChild(GetOwner(), "SpitImpactVfx")) vfx->SetActive(true);
}

} // namespace Quorvane
