// The per-type tables of the fifteen pooled component types, indexed by the real
// type index (Camera 0 ... VideoRenderer 14): how the scene saves, reads,
// initialises and creates each type's components. Each entry is filled by the
// ComponentDonor of the system that owns the type's pool when that system is made,
// and emptied when it is destroyed, so the object model reaches pools of systems
// built on top of it. Process-wide, one thread.
#pragma once

#include <cstdint>

#include "objects/ComponentTypes.h"

namespace Quorvane {

class Component;
class TextSerialiser;

class ComponentRegistry {
public:
    static constexpr uint32_t kTypeCount = kComponentTypeCount;

    struct Entry {
        // The ComponentDonor base of the owning system; null while none exists.
        void* mpDonor = nullptr;
        // The donor's section of a scene file: count block, then one record per
        // component without the editor-only bit.
        void (*mpSerialise)(const void* donor, TextSerialiser& serial) = nullptr;
        // Frees the type's components that are not editor-only, then reads a section.
        void (*mpUnserialise)(void* donor, TextSerialiser& serial) = nullptr;
        // Init of every pooled component without the editor-only bit, in pool order.
        void (*mpInitAll)(void* donor) = nullptr;
        // A default component in the pool.
        Component* (*mpCreate)(void* donor) = nullptr;
        // Frees every component of the pool whose flags lack the editor-only bit.
        void (*mpFreeAll)(void* donor) = nullptr;
        // Init of every pooled component whose owner has that object id, in pool
        // order, whatever the flags (a prefab's objects after instantiation).
        void (*mpInitOwnedBy)(void* donor, uint64_t ownerID) = nullptr;
    };

    // An empty entry for an index outside 0..14.
    static const Entry& GetEntry(uint32_t realType);
    // Type names for log lines ("Camera", ...); "" outside 0..14.
    static const char* GetTypeName(uint32_t realType);

    static void Register(uint32_t realType, const Entry& entry);
    // Empties the entry when it still belongs to donor.
    static void Unregister(uint32_t realType, const void* donor);
};

} // namespace Quorvane
