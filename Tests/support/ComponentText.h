// A component's own block as text: written through the engine's TextSerialiser into
// a file of a temporary folder and read back from such a file. Header-only.
#pragma once

#include <string>

#include "runtime/TextSerialiser.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

template <typename C>
std::string WriteComponentText(const TempDir& dir, const C& component) {
    const std::string path = (dir.Path() / "Component.txt").string();
    {
        Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Write);
        component.Serialise(serial);
    }
    return dir.Read("Component.txt");
}

template <typename C>
void ReadComponentText(const TempDir& dir, C& component, const std::string& text) {
    const std::string path = dir.Write("Component.txt", text).string();
    Quorvane::TextSerialiser serial(path.c_str(), Quorvane::TextSerialiser::eMode_Read);
    component.Unserialise(serial);
}

} // namespace QuorvaneTest
