// Prefab files (.qobj) written through the engine's own writers: each object's data
// and transform blocks (GameObject::Serialise), one record per component with its
// real type and its own block (Component::Serialise), an empty behaviour list, and
// the root's child count with the children after it, in the layout the scene
// system's prefab reader takes. Tests build the stand-in objects in the scene,
// write them and remove them again. Header-only.
#pragma once

#include <string>
#include <vector>

#include "objects/Component.h"
#include "objects/GameObject.h"
#include "runtime/TextSerialiser.h"

namespace QuorvaneTest {

class PrefabWriter {
public:
    // Writes root and children (their parent ids should name root) to path; gives
    // whether the file was written.
    static bool Write(const std::string& path, const Quorvane::GameObject& root,
                      const std::vector<const Quorvane::GameObject*>& children = {}) {
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
        if (!serial.IsOpen()) return false;
        WriteObject(serial, root);
        serial.InsertStartBlock("Children");
        serial << static_cast<unsigned int>(children.size());
        serial.InsertEndBlock("Children");
        for (const Quorvane::GameObject* child : children) WriteObject(serial, *child);
        return true;
    }

private:
    static void WriteObject(Quorvane::TextSerialiser& serial, const Quorvane::GameObject& object) {
        const auto& components = object.GetAllComponents();
        serial.InsertStartBlock("Object");
        serial << static_cast<unsigned int>(components.size());
        object.Serialise(serial);
        serial.InsertEndBlock("Object");
        for (const Quorvane::Component* component : components) {
            serial.InsertStartBlock("Component");
            serial << component->GetRealComponentType();
            component->Serialise(serial);
            serial.InsertEndBlock("Component");
        }
        serial.InsertStartBlock("Behaviours");
        serial << 0u;
        serial.InsertEndBlock("Behaviours");
    }
};

} // namespace QuorvaneTest
