// Drops the icicles of a pack in turn.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "IciclePackManager".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IciclePackManager : public GameBehaviour<IciclePackManager, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IciclePackManager";

    void Init() override {}
    void FixedUpdate(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default IciclePackManager made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IciclePackManagerClone();
