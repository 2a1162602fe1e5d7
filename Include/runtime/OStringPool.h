// Sub-system 5 of the engine: a pool of engine strings. The engine creates and
// destroys it with the other sub-systems; nothing fills it yet.
#pragma once

#include "foundation/DefaultAllocator.h"
#include "foundation/MagicArray.h"
#include "foundation/MagicArrayBuilder.h"
#include "foundation/OString.h"

namespace Quorvane {

class OStringPool : public MagicArray<OString, Ctor::MagicArrayBuilder<OString, 64, 16, DefaultAllocator<OString[]>>> {};

} // namespace Quorvane
