#include "game/player/CameraZoomPoint.h"

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

CameraZoomPoint::CameraZoomPoint() : mHandlers{} {}

CameraZoomPoint::CameraZoomPoint(const CameraZoomPoint& other) = default;

CameraZoomPoint::~CameraZoomPoint() = default;

std::string CameraZoomPoint::GetEditorName() const { return "CameraZoomPoint"; }

const char* CameraZoomPoint::GetBehaviourName() const { return "CameraZoomPoint"; }

Behaviour* CameraZoomPoint::Duplicate() const { return new CameraZoomPoint(*this); }

void CameraZoomPoint::Init() {}
void CameraZoomPoint::GameObjectDestroy() {}
void CameraZoomPoint::OnCollisionEnter(const CollisionEvent&) {}
void CameraZoomPoint::OnCollisionStay(const CollisionEvent&) {}
void CameraZoomPoint::OnCollisionExit(const CollisionEvent&) {}
void CameraZoomPoint::OnTriggerEnter(GameObject*) {}
void CameraZoomPoint::OnTriggerStay(GameObject*) {}
void CameraZoomPoint::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData CameraZoomPoint::GetMetaData() const {
    static MetaData<CameraZoomPoint> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData CameraZoomPoint::GetMetaData() {
    static MetaData<CameraZoomPoint> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void CameraZoomPoint::ReceiveMessage(const char* name, BehaviourMessage message) {
    DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
}

void RegisterCameraZoomPoint() { BehaviourSystem::RegisterPrototype(new CameraZoomPoint()); }

} // namespace Quorvane

Quorvane::Behaviour* CameraZoomPointClone() { return new Quorvane::CameraZoomPoint(); }
