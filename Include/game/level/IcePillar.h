// A pillar of ice that breaks when struck.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "IcePillar".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class IcePillar : public GameBehaviour<IcePillar, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IcePillar";

    void Init() override {}
    void Update(float) override {}
    void OnCollisionEnter(const CollisionEvent&) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default IcePillar made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IcePillarClone();
