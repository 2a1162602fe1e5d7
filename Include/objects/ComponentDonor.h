// Base through which an engine system owns the pool of one component type T (one
// of the fifteen pooled types): it creates T's components, frees them, and writes
// and reads T's section of a scene file. A system owning several types derives
// from one donor per type. Making the donor enters it in the ComponentRegistry
// under T's real type index; destroying it destroys every pooled T.
#pragma once

#include <cstdint>

#include "foundation/MagicArray.h"
#include "objects/ComponentRegistry.h"
#include "objects/eObjFlag.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

template <typename T>
class ComponentDonor {
public:
    ComponentDonor() {
        ComponentRegistry::Entry entry;
        entry.mpDonor = this;
        entry.mpSerialise = [](const void* donor, TextSerialiser& serial) {
            static_cast<const ComponentDonor*>(donor)->Serialise(serial);
        };
        entry.mpUnserialise = [](void* donor, TextSerialiser& serial) {
            static_cast<ComponentDonor*>(donor)->Unserialise(serial);
        };
        entry.mpInitAll = [](void* donor) { static_cast<ComponentDonor*>(donor)->InitAll(); };
        entry.mpCreate = [](void* donor) -> Component* {
            return static_cast<ComponentDonor*>(donor)->CreateComponent();
        };
        entry.mpFreeAll = [](void* donor) { static_cast<ComponentDonor*>(donor)->FreeAllButEditorOnly(); };
        entry.mpInitOwnedBy = [](void* donor, uint64_t ownerID) {
            static_cast<ComponentDonor*>(donor)->InitOwnedBy(ownerID);
        };
        ComponentRegistry::Register(T::kRealType, entry);
    }
    ~ComponentDonor() { ComponentRegistry::Unregister(T::kRealType, this); }
    ComponentDonor(const ComponentDonor&) = delete;
    ComponentDonor& operator=(const ComponentDonor&) = delete;

    // The donor that owns T's pool now; null when its system does not exist.
    static ComponentDonor* GetDonor() {
        return static_cast<ComponentDonor*>(ComponentRegistry::GetEntry(T::kRealType).mpDonor);
    }

    MagicArray<T>& GetComponentPool() { return mComponents; }
    const MagicArray<T>& GetComponentPool() const { return mComponents; }

    // A default-constructed T in the pool's first free slot; not attached.
    T* CreateComponent() { return mComponents.Emplace(); }

    // The "ComponentDonor" count block (closed before the records it counts), then
    // a "Component" block around each record. Editor-only components are left out,
    // and so are those marked for removal: they are on their way out, and their
    // owner may already be freed (marked ray colliders wait for a scene change).
    void Serialise(TextSerialiser& serial) const {
        int32_t nCount = 0;
        for (const T& component : mComponents)
            if (IsSaved(component)) ++nCount;
        serial.InsertStartBlock("ComponentDonor");
        serial << nCount;
        serial.InsertEndBlock("ComponentDonor End");
        for (const T& component : mComponents) {
            if (!IsSaved(component)) continue;
            serial.InsertStartBlock("Component");
            component.Serialise(serial);
            serial.InsertEndBlock("Component End");
        }
    }

    // Frees the components that are not editor-only (those survive a scene
    // change), then reads the section. A count larger than the records present
    // stops at the end of the file.
    void Unserialise(TextSerialiser& serial) {
        FreeAllButEditorOnly();
        serial.ConsumeStartBlock();
        uint32_t nCount = 0;
        serial >> nCount;
        serial.ConsumeEndBlock();
        for (uint32_t i = 0; i < nCount; ++i) {
            serial.ConsumeStartBlock();
            if (serial.IsEndOfValues() && !serial.IsGood()) break;
            T* component = mComponents.Emplace();
            component->Unserialise(serial);
            serial.ConsumeEndBlock();
        }
        serial.SetEndOfValues(true);
    }

    // Init of every component without the editor-only bit, in pool order; neither
    // the active nor the removal bit is consulted.
    void InitAll() {
        for (T& component : mComponents)
            if (!(component.GetFlags() & eObjFlag_EditorOnly)) component.Init();
    }

    // Init of every component whose owner's id is ownerID, in pool order; no flag
    // is consulted.
    void InitOwnedBy(uint64_t ownerID) {
        for (T& component : mComponents)
            if (component.GetOwner() && component.GetOwnerID() == ownerID) component.Init();
    }

    void FreeAllButEditorOnly() {
        for (T& component : mComponents)
            if (!(component.GetFlags() & eObjFlag_EditorOnly)) mComponents.Remove(&component);
    }

    // The end-of-frame removal of a system: destroys and frees every component
    // marked for removal (with ownedOnly, only those that have an owner).
    void FreeMarked(bool ownedOnly = false) {
        for (T& component : mComponents) {
            if (!(component.GetFlags() & eObjFlag_Remove)) continue;
            if (ownedOnly && !component.GetOwner()) continue;
            mComponents.Remove(&component);
        }
    }

protected:
    static bool IsSaved(const T& component) {
        return !(component.GetFlags() & (eObjFlag_EditorOnly | eObjFlag_Remove));
    }

    MagicArray<T> mComponents;
};

} // namespace Quorvane
