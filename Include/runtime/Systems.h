// The interface of every engine system. EngineCore owns the nineteen systems and
// calls these operations phase by phase, always in the systems' fixed index order.
#pragma once

#include <cstddef>

#include "runtime/eSysMessage.h"

namespace Quorvane {

class TextSerialiser;

class Systems {
public:
    virtual void PreInit() {}
    // False removes the system: it is destroyed and GetSystem<T> yields null for it.
    virtual bool Init() = 0;
    virtual void PostInit() {}
    // dt in seconds: the fixed step times the time scale.
    virtual void PreFixedUpdate(float /*dt*/) {}
    virtual void FixedUpdate(float /*dt*/) {}
    // dt in seconds: the frame time times the time scale.
    virtual void Update(float dt) = 0;
    virtual void PostUpdate() {}
    virtual void Shutdown() = 0;
    // Used when no usable settings file exists.
    virtual void LoadDefaults() {}
    // Reads this system's block of the settings file.
    virtual void LoadSettings(TextSerialiser& /*serial*/) {}
    virtual void SaveSettings(TextSerialiser& /*serial*/) {}
    virtual void Serialise() const {}
    virtual void Unserialise() {}
    virtual void ReceiveMessage(const eSysMessage& /*msg*/, size_t /*param*/) {}
    virtual ~Systems() = default;
};

} // namespace Quorvane
