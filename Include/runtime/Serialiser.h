// Polymorphic root of the engine's serialisers (text and binary). It exists so
// that a serialiser can be destroyed through a base pointer; the typed value
// operations live in SerialiserBase and the concrete classes.
#pragma once

namespace Quorvane {

class Serialiser {
public:
    Serialiser() = default;
    Serialiser(const Serialiser&) = delete;
    Serialiser& operator=(const Serialiser&) = delete;
    virtual ~Serialiser() = default;
};

} // namespace Quorvane
