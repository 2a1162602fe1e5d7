// The slam rock, on the root of "Form_Slam_Child.qobj" (a RigidBody, a circle
// collider, a sprite renderer and this behaviour; a direct child "Slam_HitBox"
// with a trigger collider, a CharacterHitBox, an AudioSource and a particle
// emitter; the tag "Form_Slam_Rock"). The body hangs still until "StartSkill"
// flings it sideways in the caster's facing; on its first solid impact it shakes
// the camera and the gamepad, fires its hit box, turns its collider into a
// trigger, hides its sprite and destroys itself 4 s later. An object it lands on
// fast is hurt too. Amounts come from "Form_Skills.qdata". The BehaviourSystem
// owns every instance; it is registered, stored in scene files and cloned under
// its class name "FormSlamChild".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class InputManager;
class RigidBody;

class FormSlamChild : public GameBehaviour<FormSlamChild, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "FormSlamChild";

    // The defaults below and the three handlers.
    FormSlamChild();

    // No body, not dying.
    void Awake() override;
    // Death delay 4 s; finds "Main Camera", "CharacterController", the input
    // system, the own body (made inactive: the rock hangs still) and the child
    // "Slam_HitBox"; reads the sheet; sends the player "FormT2Audio".
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // While dying counts the delay down (seconds) and destroys the own object on
    // the first update that takes it below 0.
    void Update(float dt) override;
    // The impact on the first solid (non-trigger) contact; the fast-fall hit and
    // the settling on every contact until the rock is dying.
    void OnCollisionEnter(const CollisionEvent& event) override;

    static MetaData<FormSlamChild> ReflectedFields();

    // ---- message handlers ----
    void SetKnockDirection(const Math::Vector2& direction);
    void SetFacing(bool facingRight);
    // Wakes the body and launches it at launch force x 1000 units per second,
    // to the left unless facing right.
    void StartSkill();

    float mfDeathDelay = 0.0f;      // seconds from the impact to removal; Init sets 4
    float mfSlamDamage = 1.0f;      // damage
    float mfSlamKnockback = 20.0f;  // knock-back base
    float mfLaunchForce = 10.0f;    // launch speed / 1000 per second, and the shake trauma
    float mfLaunchScale = 1000.0f;  // multiplier of the launch impulse
    bool mbImpacted = false;
    bool mbFacingRight = false;
    Math::Vector2 mKnockDirection{1.0f, 0.0f};
    bool mbDying = false;

    // Found in Init, not owned.
    RigidBody* mpRigidBody = nullptr;
    InputManager* mpInput = nullptr;
    GameObject* mpMainCamera = nullptr;
    GameObject* mpPlayer = nullptr;
    GameObject* mpSlamHitBox = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default FormSlamChild made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FormSlamChildClone();
