/*
 * Sinks a wall after a delay while the player is held still and the camera looks on. Activate
 * starts the count, Update carries it through, and when the wall is down it hands back controls
 * and camera and never acts again.
 */
#include "game/level/RuneWall.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"

namespace Quorvane {

RuneWall::RuneWall() { mHandlers = {{"Activate", &RuneWall::Activate}}; }

MetaData<RuneWall> RuneWall::ReflectedFields() {
    using X = RuneWall;
    return {MakeReflectedField<X>("mfTravelSpeed", &X::mfTravelSpeed),
            MakeReflectedField<X>("mbActivated", &X::mbActivated),
            MakeReflectedField<X>("mfDelay", &X::mfDelay),
            MakeReflectedField<X>("mfCount", &X::mfCount)};
}

void RuneWall::Activate() { mbActivated = true; }

RuneWall::eState RuneWall::GetState() const {
    // The order matters: a released wall also has a full count, so it must be tested for first.
    if (mbReleased) return eState::Down;
    if (mfCount >= mfDelay) return eState::Sinking;
    return mbActivated ? eState::Waiting : eState::Idle;
}

void RuneWall::Update(float dt) {
    // Handing back every frame for good would override the pause menu, level exits,
    // checkpoints and any later camera target: once is enough.
    if (mbReleased) return;
    if (mbActivated) {
        // Sent again each frame until release, so other code cannot give the controls back early.
        GameAccess::SendTo("CharacterController", "DisableControls", true);
        GameAccess::SendTo("CameraAI", "SetNewTarget", mCameraTarget);
        mfCount += dt;
    }
    GameObject* owner = GetOwner();
    if (mfCount < mfDelay || !owner) return;
    Math::Vector4 W = owner->GetTransform().GetGlobalPosition();
    // Tested before the move, so the wall comes to rest less than one step below kBottom. The
    // sinking goes by frames and not by dt.
    if (W[1] >= kBottom) {
        W[1] -= kSinkPerFrame;
        owner->GetTransform().SetGlobalPosition(W);
        return;
    }
    // Reached on the first frame that finds the wall below kBottom, so the last sinking step is
    // still shown with the camera on it.
    GameAccess::SendTo("CharacterController", "DisableControls", false);
    GameAccess::SendTo("CameraAI", "ResetTarget");
    mbReleased = true;
}

} // namespace Quorvane

void Quorvane::RegisterRuneWall() { BehaviourSystem::RegisterPrototype(new RuneWall()); }

Quorvane::Behaviour* RuneWallClone() { return new Quorvane::RuneWall(); }
