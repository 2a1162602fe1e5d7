// A zone whose icicles fall while the hero is inside.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "IcicleZone".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IcicleZone : public GameBehaviour<IcicleZone, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IcicleZone";
};

} // namespace Quorvane

// Exported under its plain name: a default IcicleZone made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IcicleZoneClone();
