#include "game/player/CameraZoomPoint.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"

void Quorvane::RegisterCameraZoomPoint() { BehaviourSystem::RegisterPrototype(new CameraZoomPoint()); }

Quorvane::Behaviour* CameraZoomPointClone() { return new Quorvane::CameraZoomPoint(); }
