// Writes an object and its descendants as a prefab file (".qobj"), the records the
// scene system's prefab reader takes: per object an "Object" record (component
// count, the object's own data and transform blocks), one "Component" record per
// component (its type number and its own blocks), a "Behaviours" record with each
// behaviour's class and reflected fields (in the text order of their names); after
// the root a "Children" count and every descendant, parents before their children. Every value is written by the
// engine's own writers (objects, components, reflected fields). Header-only.
#pragma once

#include <string>
#include <vector>

#include "behaviours/Behaviour.h"
#include "behaviours/ReflectedValueIO.h"
#include "behaviours/TypeEraseMetaData.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "runtime/TextSerialiser.h"

namespace QuorvaneTest {

namespace PrefabWriterDetail {

inline void WriteBehaviours(Quorvane::TextSerialiser& serial, const Quorvane::GameObject& object) {
    const auto& behaviours = object.GetAllBehaviours();
    serial.InsertStartBlock("Behaviours");
    serial << static_cast<uint64_t>(behaviours.size());
    serial.InsertEndBlock("Behaviours");
    for (Quorvane::Behaviour* behaviour : behaviours) {
        serial.InsertStartBlock("Class");
        serial << behaviour->GetBehaviourName();
        serial.InsertEndBlock("Class");
        const Quorvane::TypeErasure::TypeEraseMetaData meta = behaviour->GetMetaData();
        const std::vector<const char*> names = meta.GetAllNamesByText();
        serial.InsertStartBlock("Members");
        serial << static_cast<uint64_t>(names.size());
        serial.InsertEndBlock("Members");
        for (const char* name : names) {
            serial.InsertStartBlock("Name");
            serial << name;
            serial.InsertEndBlock("Name");
            serial.InsertStartBlock("Data");
            meta[name].VisitForWrite(dynamic_cast<void*>(behaviour), &serial, &Quorvane::WriteReflectedValue);
            serial.InsertEndBlock("Data");
        }
    }
}

inline void WriteObject(Quorvane::TextSerialiser& serial, const Quorvane::GameObject& object) {
    const auto& components = object.GetAllComponents();
    serial.InsertStartBlock("Object");
    serial << static_cast<uint64_t>(components.size());
    object.Serialise(serial);
    serial.InsertEndBlock("Object");
    for (const Quorvane::Component* component : components) {
        serial.InsertStartBlock("Component");
        serial << component->GetRealComponentType();
        component->Serialise(serial);
        serial.InsertEndBlock("Component");
    }
    WriteBehaviours(serial, object);
}

inline void GatherDescendants(const Quorvane::GameObject& object, std::vector<const Quorvane::GameObject*>& out) {
    for (const Quorvane::Transform* child : object.GetTransform().GetAllChild()) {
        if (!child || !child->GetOwner()) continue;
        out.push_back(child->GetOwner());
        GatherDescendants(*child->GetOwner(), out);
    }
}

} // namespace PrefabWriterDetail

// False when the file cannot be written.
inline bool WritePrefab(const Quorvane::GameObject& root, const std::string& path) {
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
    if (!serial.IsOpen()) return false;
    std::vector<const Quorvane::GameObject*> descendants;
    PrefabWriterDetail::GatherDescendants(root, descendants);
    PrefabWriterDetail::WriteObject(serial, root);
    serial.InsertStartBlock("Children");
    serial << static_cast<uint64_t>(descendants.size());
    serial.InsertEndBlock("Children");
    for (const Quorvane::GameObject* object : descendants) PrefabWriterDetail::WriteObject(serial, *object);
    return true;
}

} // namespace QuorvaneTest
