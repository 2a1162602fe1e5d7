// A platform held by vines that gives way.
// Its hooks do nothing yet. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "VinesPlatform".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class VinesPlatform : public GameBehaviour<VinesPlatform, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "VinesPlatform";

    void Awake() override {}
    void Init() override {}
    void Update(float) override {}
};

} // namespace Quorvane

// Exported under its plain name: a default VinesPlatform made with new; the caller owns it.
extern "C" Quorvane::Behaviour* VinesPlatformClone();
