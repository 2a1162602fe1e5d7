// The audio components as the sound system reaches them. Their pools belong to
// the object model, which the runtime cannot see, so the object model derives its
// pools from this interface; the SoundSystem walks the sources through it and has
// it free the marked ones. The pool object made last, while it lives, is the one
// the sound system serves (process-wide, one thread), as the component tables do.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Quorvane {

class SoundSource;

class SoundSourcePool {
public:
    // The component flag bits the sound system reads (the object flags' values).
    static constexpr uint32_t kFlagActive = 0x1u;
    static constexpr uint32_t kFlagRemove = 0x80000000u;

    // Called for every source in pool order with its component flags.
    using Visitor = void (*)(void* pContext, SoundSource& source, uint32_t nFlags);
    virtual void VisitSources(Visitor visit, void* pContext) = 0;
    // Destroys and frees every source / listener whose flags carry kFlagRemove.
    virtual void FreeMarkedSources() = 0;
    virtual void FreeMarkedListeners() = 0;

    // fn(SoundSource&, uint32_t flags) for every source in pool order.
    template <typename Fn>
    void ForEachSource(Fn&& fn) {
        VisitSources(
            [](void* pContext, SoundSource& source, uint32_t nFlags) {
                (*static_cast<std::remove_reference_t<Fn>*>(pContext))(source, nFlags);
            },
            const_cast<void*>(static_cast<const void*>(&fn)));
    }

    // The pools the sound system serves; null when none exists.
    static SoundSourcePool* GetCurrent();

    SoundSourcePool(const SoundSourcePool&) = delete;
    SoundSourcePool& operator=(const SoundSourcePool&) = delete;

protected:
    // Becomes the current pool.
    SoundSourcePool();
    // Stops being current, when it still is.
    virtual ~SoundSourcePool();
};

} // namespace Quorvane
