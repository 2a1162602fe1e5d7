/*
 * Keeps one table slot per component type, indexed by the type number, which Register fills and
 * Unregister resets to a default Entry. A number past the table is ignored on writes and answered
 * with an empty name or the shared default entry on reads.
 */
#include "objects/ComponentRegistry.h"

namespace Quorvane {

namespace {

ComponentRegistry::Entry gEntries[ComponentRegistry::kTypeCount];
const ComponentRegistry::Entry kNoEntry;

// The position is the type number: 0 is Camera, 14 is VideoRenderer.
constexpr const char* kTypeNames[ComponentRegistry::kTypeCount] = {
    "Camera",         "Renderer",     "RigidBody",     "AABB",          "Convex",
    "Circle",         "AudioSource",  "SpriteRenderer", "TextRenderer", "AiController",
    "PointCollider",  "RayCollider",  "ParticleEmitter", "AudioListener", "VideoRenderer",
};

} // namespace

const ComponentRegistry::Entry& ComponentRegistry::GetEntry(uint32_t realType) {
    return realType < kTypeCount ? gEntries[realType] : kNoEntry;
}

const char* ComponentRegistry::GetTypeName(uint32_t realType) {
    return realType < kTypeCount ? kTypeNames[realType] : "";
}

void ComponentRegistry::Register(uint32_t realType, const Entry& entry) {
    if (realType < kTypeCount) gEntries[realType] = entry;
}

// The donor must match, so one whose entry has since been replaced cannot wipe its successor's.
void ComponentRegistry::Unregister(uint32_t realType, const void* donor) {
    if (realType < kTypeCount && gEntries[realType].mpDonor == donor) gEntries[realType] = Entry();
}

} // namespace Quorvane
