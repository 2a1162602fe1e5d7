#include "platform/Platform.h"

#include <atomic>

#include "platform/sdl/PlatformSdl.h"

namespace Quorvane {

namespace {

// Null means "the default back end". Atomic because the audio thread may read the
// clock while a test swaps back ends on the main thread.
std::atomic<Platform*> gInstalled{nullptr};

Platform& DefaultBackend() {
    static PlatformSdl sdl;
    return sdl;
}

} // namespace

Platform::Platform() : mEvents(*this, mKeyboard) {}

Platform::~Platform() {
    // A back end destroyed while installed must not be handed out any more.
    Platform* self = this;
    gInstalled.compare_exchange_strong(self, nullptr);
}

Platform& Platform::Get() {
    Platform* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : DefaultBackend();
}

Platform* Platform::Install(Platform* backend) {
    return gInstalled.exchange(backend, std::memory_order_acq_rel);
}

} // namespace Quorvane
