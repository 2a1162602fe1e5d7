// Writes an object with all its descendants as a prefab file (".qobj") through
// the engine's own writers: the object record (component count, the object's
// data and transform blocks), each component's own block under its type index,
// the behaviour list with every reflected field by name, and, after the root, the
// count of the descendants that follow, depth first. The prefab reader
// (SceneSystem::Instantiate) reads exactly this. The objects' and components'
// ids are written as they are, so fixed ids give the same bytes on every run.
// Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "behaviours/Behaviour.h"
#include "behaviours/ReflectedValueIO.h"
#include "behaviours/TypeEraseMetaData.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "runtime/TextSerialiser.h"

namespace QuorvaneTest {

namespace PrefabWriterDetail {

inline void Descendants(const Quorvane::GameObject& object, std::vector<const Quorvane::GameObject*>& out) {
    for (const Quorvane::Transform* child : object.GetTransform().GetAllChild()) {
        if (!child || !child->GetOwner()) continue;
        out.push_back(child->GetOwner());
        Descendants(*child->GetOwner(), out);
    }
}

inline void WriteBehaviour(Quorvane::TextSerialiser& serial, Quorvane::Behaviour& behaviour) {
    serial.InsertStartBlock("Class");
    serial << behaviour.GetBehaviourName();
    serial.InsertEndBlock("Class");
    const Quorvane::TypeErasure::TypeEraseMetaData meta = behaviour.GetMetaData();
    std::vector<const char*> names;
    if (meta)
        for (const char* name : meta.GetAllNames())
            if (meta[name]) names.push_back(name);
    serial.InsertStartBlock("Members");
    serial << static_cast<uint32_t>(names.size());
    serial.InsertEndBlock("Members");
    for (const char* name : names) {
        serial.InsertStartBlock("Name");
        serial << name;
        serial.InsertEndBlock("Name");
        serial.InsertStartBlock("Data");
        meta[name].VisitForWrite(dynamic_cast<void*>(&behaviour), &serial, &Quorvane::WriteReflectedValue);
        serial.InsertEndBlock("Data");
    }
}

inline void WriteObject(Quorvane::TextSerialiser& serial, const Quorvane::GameObject& object) {
    serial.InsertStartBlock("Object");
    serial << static_cast<uint32_t>(object.GetAllComponents().size());
    object.Serialise(serial);
    serial.InsertEndBlock("Object");
    for (const Quorvane::Component* component : object.GetAllComponents()) {
        serial.InsertStartBlock("Component");
        serial << component->GetRealComponentType();
        component->Serialise(serial);
        serial.InsertEndBlock("Component");
    }
    serial.InsertStartBlock("Behaviours");
    serial << static_cast<uint32_t>(object.GetAllBehaviours().size());
    serial.InsertEndBlock("Behaviours");
    for (Quorvane::Behaviour* behaviour : object.GetAllBehaviours())
        if (behaviour) WriteBehaviour(serial, *behaviour);
}

} // namespace PrefabWriterDetail

// False when the file could not be stored.
inline bool WritePrefab(const Quorvane::GameObject& root, const std::string& path) {
    using namespace PrefabWriterDetail;
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
    if (!serial.IsOpen()) return false;
    std::vector<const Quorvane::GameObject*> descendants;
    Descendants(root, descendants);
    WriteObject(serial, root);
    serial.InsertStartBlock("Children");
    serial << static_cast<uint32_t>(descendants.size());
    serial.InsertEndBlock("Children");
    for (const Quorvane::GameObject* object : descendants) WriteObject(serial, *object);
    return serial.Close();
}

} // namespace QuorvaneTest
