// Ice around an object, broken by the hero's flame.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "IceEncasing".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IceEncasing : public GameBehaviour<IceEncasing, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IceEncasing";

    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default IceEncasing made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IceEncasingClone();
