// A trigger zone at an arena's entrance. When the player walks in, the camera
// follow on "CameraAI" zooms to zoomAmount and is pinned to (xPos, yPos), and the
// colliders of "BossBarrier_left" and "BossBarrier_right" are put on layer bit 27
// (solid). When the player walks out, or on "ResetZoomAndCollider" (sent by the
// boss's death to the object "Camera Zoom"), the camera zooms back to 1.3 and is
// released, and both barriers get the layer saved at Init. The BehaviourSystem
// owns every instance; it is registered, stored in scene files and cloned under
// its class name "CameraZoomPoint".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"

namespace Quorvane {

class CameraZoomPoint : public GameBehaviour<CameraZoomPoint, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CameraZoomPoint";

    // The camera scale and zoom seconds of the release, and the zoom seconds of the entry.
    static constexpr float kReleaseScale = 1.3f;
    static constexpr float kZoomSeconds = 2.0f;

    // The three values at 0 until the scene's data sets them; the handler.
    CameraZoomPoint();

    // Finds "CameraAI" and both barriers; saves the left barrier's collider layer
    // (the right barrier's when the left one has no collider, else 0).
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // The player (tag "Player") entering: zoom, pin, barriers solid. Each of the
    // player's colliders enters on its own: only the first overlap is the entry.
    void OnTriggerEnter(GameObject* other) override;
    // The player leaving (its last overlap ending): the release.
    void OnTriggerExit(GameObject* other) override;

    static MetaData<CameraZoomPoint> ReflectedFields();

    // ---- message handler ----
    // The release, whoever is inside.
    void ResetZoomAndCollider();

    uint32_t GetSavedLayer() const { return mnSavedLayer; }

    float xPos = 0.0f;       // x of the camera's pinned point
    float yPos = 0.0f;       // y of the camera's pinned point
    float zoomAmount = 0.0f; // camera scale while the player is inside

private:
    // Each barrier's first collider, when the barrier and the collider exist.
    void SetBarrierLayers(uint32_t layer) const;

    GameObject* mpCameraAI = nullptr;
    GameObject* mpBarrierLeft = nullptr;
    GameObject* mpBarrierRight = nullptr;
    uint32_t mnSavedLayer = 0;
    // One id per overlapping collider of a player-tagged object.
    AutoArray<uint64_t> mPlayerOverlaps;
};

} // namespace Quorvane

// Exported under its plain name: a default CameraZoomPoint made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CameraZoomPointClone();
