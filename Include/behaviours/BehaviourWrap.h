// One registration of a behaviour class: the name it is registered under (the
// prototype's GetBehaviourName) and the prototype that live behaviours are cloned
// from. The BehaviourSystem keeps one per registration and owns the prototype.
#pragma once

#include <string>

namespace Quorvane {

class Behaviour;

struct BehaviourWrap {
    std::string mStrName;
    Behaviour* mpPrototype = nullptr;
};

} // namespace Quorvane
