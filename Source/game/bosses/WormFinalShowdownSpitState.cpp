/*
 * Raises the worm upright, lets it spit once at the hero and lowers it again. Begin turns and
 * faces it, Enter moves it from mStart to mEnd, Update launches the projectile on one animation
 * frame, and Exit runs the same path backwards. Enter and Exit share mfTimer: the value Enter
 * leaves at mfDuration is what Exit counts down, so Update must not change it.
 */
#include "game/bosses/WormFinalShowdownSpitState.h"

#include <algorithm>

#include "foundation/Angle.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector4.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "objects/Transform.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// Sets the rotation outright instead of adding to it, so Turn with 0 undoes the quarter turn
// whatever came before.
void Turn(GameObject* target, float radiansAboutZ) {
    if (!target) return;
    target->GetTransform().SetRotation(
        Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(radiansAboutZ)));
}

} // namespace

void WormFinalShowdownSpitState::Begin() {
    mfTimer = 0.0f;
    PlayAnimation("SpitEnd", kSecondsPerFrame);
    mbSpitDone = false;
    if (!mpTarget) return;
    Transform& transform = mpTarget->GetTransform();
    Math::Vector4 scale = transform.GetGlobalScale();
    // The x scale must be positive because Launch uses it as the upward distance to the mouth.
    if (scale[0] < 0.0f) scale[0] = -scale[0];
    // Ends with a positive y scale when mbFacing is true and a negative one when it is false. For
    // example, -2 with mbFacing true becomes 2, while 2 stays as it is.
    if ((scale[1] < 0.0f) == mbFacing) scale[1] = -scale[1];
    transform.SetGlobalScale(scale);
    // Upright: with the quarter turn the y scale's sign picks the side it faces.
    Turn(mpTarget, kQuarterTurn);
    WideCollider();
    GameAccess::PlaySound(mpTarget, "Worm_SlidingIn.wav", 0.5f);
}

bool WormFinalShowdownSpitState::Enter(float dt) {
    if (!mpTarget) return false;
    mfTimer = std::min(mfTimer + dt, mfDuration);
    const float ratio = MoveRatio();
    MoveAlong(ratio);
    if (ratio < 1.0f) return false;
    PlayAnimation("Spit", kSecondsPerFrame);
    GameAccess::PlaySound(mpTarget, "WormBoss_SpitLower.wav", 1.0f);
    return true;
}

bool WormFinalShowdownSpitState::Update(float) {
    if (!mpTarget) return false;
    const SpriteRenderer* sprite = GameAccess::FirstSprite(mpTarget);
    if (!sprite) return false;
    // Once per cycle, however many steps the animation stays on the frame.
    if (!mbSpitDone && sprite->GetCurrentIndex() == kLaunchFrame) {
        SceneSystem* scenes = GameAccess::Scenes();
        if (scenes) Launch(scenes->Instantiate(OString("WormSpit"), Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f)));
        // Set even when nothing could be launched, so a failed attempt is not repeated on the next
        // step.
        mbSpitDone = true;
    }
    return !sprite->IsPlaying();
}

bool WormFinalShowdownSpitState::Exit(float dt) {
    // Runs down even without a target, since MoveAlong then does nothing, so Exit can still
    // finish.
    mfTimer = std::max(mfTimer - dt, 0.0f);
    // Back from the end to the start; a duration of 0 or less is down at once.
    const float ratio = mfDuration > 0.0f ? mfTimer / mfDuration : 0.0f;
    MoveAlong(ratio);
    return ratio <= 0.0f;
}

void WormFinalShowdownSpitState::End() {
    PlayAnimation("Idle", kSecondsPerFrame);
    mbSpitDone = false;
    // Takes back the quarter turn from Begin, which would otherwise stay on the worm after this
    // state.
    Turn(mpTarget, 0.0f);
    GameAccess::StopSound(mpTarget);
}

void WormFinalShowdownSpitState::Launch(GameObject* spit) const {
    if (!spit) return;
    // Sent before the checks below, so a spit without a body or a hero to aim at is still
    // activated but keeps its spawn position and gets no velocity from here.
    GameAccess::Send(spit, "Activate");
    RigidBody* body = spit->GetComponent<RigidBody>();
    GameObject* hero = GameAccess::Find("CharacterController");
    if (!body || !hero || !mpTarget) return;
    const Transform& worm = mpTarget->GetTransform();
    const Math::Vector4 mouth = worm.GetGlobalPosition();
    // With the quarter turn the x scale runs along the upright worm: half of it up
    // is its mouth.
    spit->GetTransform().SetGlobalPosition(
        Math::Vector4(mouth[0], mouth[1] + 0.5f * worm.GetGlobalScale()[0], mouth[2], mouth[3]));
    const PhysicsSystem* physics = EngineCore::GetInstance()->GetSystem<PhysicsSystem>();
    const float gravity = physics ? physics->GetGravity() : 0.0f;
    const float halfFlight = 0.5f * mfFlightTime;
    // Covers the horizontal gap in mfFlightTime: a hero 600 units to the right and a flight of 2 s
    // give 300 units per second. The hero's position is read once, so the spit does not follow
    // later movement.
    const float vx = (hero->GetTransform().GetGlobalPosition()[0] - mouth[0]) / mfFlightTime;
    const float vy = mfLaunchValue + 0.5f * gravity * body->GetGravityScalar() * halfFlight * halfFlight;
    if (!body->Get_IsStaticState()) body->SetLinearVel(Math::Vector4(vx, vy, 0.0f, 0.0f));
}

} // namespace Quorvane
