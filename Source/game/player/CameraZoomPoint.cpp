/*
 * While the player is inside this trigger, the camera is zoomed and aimed at a fixed point and the
 * two boss barriers sit on another collision layer. Init finds the camera and the barriers and
 * saves a barrier layer; entering sends the camera messages and switches the layer, and leaving
 * undoes both. mPlayerOverlaps holds an id per overlapping collider, which decides what counts as
 * entering and leaving.
 */
#include "game/player/CameraZoomPoint.h"

#include "SkillSupport.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Vector4.h"
#include "game/GameLayers.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterCameraZoomPoint() { BehaviourSystem::RegisterPrototype(new CameraZoomPoint()); }

Quorvane::Behaviour* CameraZoomPointClone() { return new Quorvane::CameraZoomPoint(); }

namespace Quorvane {

namespace {

Collider* FirstCollider(const GameObject* object) { return object ? object->GetComponent<Collider>() : nullptr; }

} // namespace

CameraZoomPoint::CameraZoomPoint() {
    mHandlers.insert({"ResetZoomAndCollider", &CameraZoomPoint::ResetZoomAndCollider});
}

MetaData<CameraZoomPoint> CameraZoomPoint::ReflectedFields() {
    return {MakeReflectedField<CameraZoomPoint>("xPos", &CameraZoomPoint::xPos),
            MakeReflectedField<CameraZoomPoint>("yPos", &CameraZoomPoint::yPos),
            MakeReflectedField<CameraZoomPoint>("zoomAmount", &CameraZoomPoint::zoomAmount)};
}

void CameraZoomPoint::Init() {
    mPlayerOverlaps.clear();
    mpCameraAI = GameAccess::Find("CameraAI");
    mpBarrierLeft = GameAccess::Find("BossBarrier_left");
    mpBarrierRight = GameAccess::Find("BossBarrier_right");
    // The release restores what Init saw, so the saved value must be one Init set.
    if (const Collider* left = FirstCollider(mpBarrierLeft))
        mnSavedLayer = left->GetColLayer();
    else if (const Collider* right = FirstCollider(mpBarrierRight))
        mnSavedLayer = right->GetColLayer();
    else
        mnSavedLayer = 0;
}

// One layer goes to both barriers, so the release gives the right one the layer saved from the
// left. A barrier that was not found or has no collider is skipped.
void CameraZoomPoint::SetBarrierLayers(uint32_t layer) const {
    for (GameObject* barrier : {mpBarrierLeft, mpBarrierRight}) {
        if (Collider* collider = FirstCollider(barrier)) {
            collider->ResetColLayer();
            collider->SetColLayer(layer);
        }
    }
}

void CameraZoomPoint::OnTriggerEnter(GameObject* other) {
    if (!other || !other->HasTag("Player")) return;
    // The hero's second collider overlapping is no new entry.
    const bool bInside = SkillSupport::Contains(mPlayerOverlaps, other->GetID());
    // Pushed even when the id is already there: two colliders of one hero with id 7 give the list
    // 7, 7, and only the first push goes on to send the zoom.
    mPlayerOverlaps.push_back(other->GetID());
    if (bInside) return;
    GameAccess::Send(mpCameraAI, "SetZoom", zoomAmount, kZoomSeconds);
    GameAccess::Send(mpCameraAI, "SetNewTarget", Math::Vector4(xPos, yPos, 0.0f, 0.0f));
    SetBarrierLayers(kCameraBarrierLayer);
}

void CameraZoomPoint::OnTriggerExit(GameObject* other) {
    if (!other || !other->HasTag("Player")) return;
    // Released when the last of its overlaps ends, not while another holds it inside.
    SkillSupport::FastRemoveId(mPlayerOverlaps, other->GetID());
    if (!SkillSupport::Contains(mPlayerOverlaps, other->GetID())) ResetZoomAndCollider();
}

void CameraZoomPoint::ResetZoomAndCollider() {
    // Also reachable as a message. The overlap list stays untouched, so after a reset with the
    // player still inside, the zoom returns only once it has left and entered again.
    GameAccess::Send(mpCameraAI, "SetZoom", kReleaseScale, kZoomSeconds);
    GameAccess::Send(mpCameraAI, "ResetTarget");
    SetBarrierLayers(mnSavedLayer);
}

} // namespace Quorvane
