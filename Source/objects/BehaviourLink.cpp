/*
 * Keeps one shared BehaviourLink, which Install overwrites with a copy and Uninstall resets to a
 * default-built one, so Get has a link to return even when none is installed.
 */
#include "objects/BehaviourLink.h"

#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
BehaviourLink gLink;
}

const BehaviourLink& BehaviourLink::Get() { return gLink; }

void BehaviourLink::Install(const BehaviourLink& link) { gLink = link; }

void BehaviourLink::Uninstall() { gLink = BehaviourLink(); }

void BehaviourLink::SerialiseEmpty(TextSerialiser& serial) {
    serial.InsertStartBlock("BEHAVIOUR_SYSTEM_BLOCK");
    // A count of zero marks the block as empty.
    serial << uint64_t{0};
    serial.InsertEndBlock("BEHAVIOUR_SYSTEM_BLOCK");
}

void BehaviourLink::UnserialiseEmpty(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    uint32_t nClassLists = 0;
    serial >> nClassLists;
}

} // namespace Quorvane
