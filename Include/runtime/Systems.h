// The interface of every engine system. EngineCore owns the nineteen systems and
// calls these operations phase by phase, always in the systems' fixed index order.
// Systems live in the engine's memory pool: `new` and `delete` of any system go there.
#pragma once

#include <cstddef>

#include "foundation/DefaultAllocator.h"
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
    // Writes exactly what LoadSettings reads.
    virtual void SaveSettings(TextSerialiser& /*serial*/) {}
    virtual void Serialise() const {}
    virtual void Unserialise() {}
    virtual void ReceiveMessage(const eSysMessage& /*msg*/, size_t /*param*/) {}
    virtual ~Systems() = default;

    // The deleting destructor hands the whole object back to the pool, whatever the
    // derived type and its bases.
    static void* operator new(size_t size) { return DefaultAllocator<void>::Alloc(size, 16); }
    static void operator delete(void* p) { DefaultAllocator<void>::Free(p); }
};

} // namespace Quorvane
