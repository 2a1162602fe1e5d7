// Reads back what game code set on a renderer: the value of a named shader-uniform
// override, as the renderer would upload it when drawn. Header-only.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

#include "foundation/OString.h"
#include "foundation/Vector4.h"
#include "graphics/Renderer.h"

namespace QuorvaneTest {

// The override of that name holding a T; empty when there is none.
template <typename T>
std::optional<T> OverrideOf(const Quorvane::Renderer& renderer, const char* name) {
    const OString key(name);
    for (const Quorvane::Renderer::Override& entry : renderer.GetOverrides()) {
        if (!(entry.template Get<0>() == key)) continue;
        const Quorvane::Renderer::OverrideValue& value = entry.template Get<2>();
        if (value.Index() != Quorvane::Renderer::OverrideValue::IndexOf<T>) return std::nullopt;
        return value.template Get<Quorvane::Renderer::OverrideValue::IndexOf<T>>();
    }
    return std::nullopt;
}

// The float override, NaN when there is none (so a comparison with it fails).
inline float OverrideFloat(const Quorvane::Renderer& renderer, const char* name) {
    return OverrideOf<float>(renderer, name).value_or(std::numeric_limits<float>::quiet_NaN());
}

} // namespace QuorvaneTest
