/*
 * Remembers the most recently constructed pool for GetCurrent, which returns null once that pool
 * is destroyed.
 */
#include "runtime/SoundSourcePool.h"

namespace Quorvane {

namespace {

SoundSourcePool* gpCurrent = nullptr;

} // namespace

SoundSourcePool::SoundSourcePool() { gpCurrent = this; }

SoundSourcePool::~SoundSourcePool() {
    if (gpCurrent == this)
        gpCurrent = nullptr;
}

SoundSourcePool* SoundSourcePool::GetCurrent() { return gpCurrent; }

} // namespace Quorvane
