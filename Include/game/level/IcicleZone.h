// Sets off the icicles hanging beside it: it sits on one child of a parent whose
// other children are icicles, and "ExecuteMechanic" (from the hero's force blast or
// the worm's charge) sends "Fall" to every child of that parent, itself included.
// "Burst" starts its own particle emitters. Nothing else; no state. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "IcicleZone".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IcicleZone : public GameBehaviour<IcicleZone, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IcicleZone";

    // The two handlers.
    IcicleZone();

    // ---- handlers ----
    // "Fall" to each child of the own parent, in child-list order; nothing without a parent.
    void ExecuteMechanic();
    // Every emitter of the own ParticleEmitter started.
    void Burst();
};

} // namespace Quorvane

// Exported under its plain name: a default IcicleZone made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IcicleZoneClone();
