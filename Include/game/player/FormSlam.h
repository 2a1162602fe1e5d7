// The Form-mode slam, on a child object of its skill relay prefab next to a
// sprite renderer with the summoning animation. "StartSkill" shows and plays the
// animation; on the first frame after it has played through the sprite is hidden,
// every earlier slam rock (tag "Form_Slam_Rock") is destroyed and a new rock,
// "Form_Slam_Child.qobj", is spawned above the slam and handed the knock
// direction and facing this slam received. The rock does the damage. The
// BehaviourSystem owns every instance; it is registered, stored in scene files
// and cloned under its class name "FormSlam".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class SpriteRenderer;

class FormSlam : public GameBehaviour<FormSlam, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "FormSlam";

    // The defaults below and the three handlers.
    FormSlam();

    // Not started, nothing seen or spawned, facing left, no sprite.
    void Awake() override;
    // As Awake, then the own sprite is found and hidden until the skill starts.
    void Init() override;
    // Watches the animation: seen playing, then stopped, spawns the rock once.
    void Update(float dt) override;

    static MetaData<FormSlam> ReflectedFields();

    // ---- message handlers ----
    void SetKnockDirection(const Math::Vector2& direction);
    void SetFacing(bool facingRight);
    void StartSkill();

    // The rock at (x, y + 0.266 x world scale y, z - 0.5) of the slam's world
    // position, after the earlier rocks are destroyed; then "SetKnockDirection",
    // "SetFacing" and "StartSkill" to it. No rock when the prefab is missing.
    void SpawnRock();

    bool mbActivate = false;
    float mfAnimSpeed = 0.024f; // seconds per frame of the summoning animation
    Math::Vector2 mKnockDirection{1.0f, 0.0f};
    bool mbFacingRight = false;
    bool mbSeenPlaying = false;
    bool mbRockSpawned = false;

private:
    SpriteRenderer* mpSprite = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default FormSlam made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FormSlamClone();
