// The message handlers of one behaviour instance, keyed by message name. A class that
// handles messages holds one map as a member, fills it in its constructor from
// {name literal, &X::Handler} pairs, and copies it deeply with the behaviour (every
// handler cloned). Keys are the literals' addresses, ordered by pointer value; the
// dispatch compares texts, so the order never matters.
#pragma once

#include <cstring>
#include <map>
#include <utility>

#include "behaviours/BehaviourMemberFunc.h"
#include "behaviours/BehaviourMessage.h"

namespace Quorvane {

template <typename X>
using BehaviourHandlerMap = std::map<const char*, BehaviourMemberFunc<X>>;

// The ReceiveMessage body of every class with a handler map:
//     void ReceiveMessage(const char* name, BehaviourMessage message) override {
//         DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
//     }
// Every entry whose name equals the message name byte for byte (case matters) gets
// its own copy of the message; the handler runs only when the argument types match
// exactly. The received message is destroyed on return. A null name matches nothing.
template <typename X>
void DispatchBehaviourMessage(X* receiver, const BehaviourHandlerMap<X>& handlers, const char* name,
                              BehaviourMessage message) {
    if (name == nullptr)
        return;
    for (const auto& [key, handler] : handlers) {
        if (key != nullptr && std::strcmp(key, name) == 0)
            handler.Invoke(receiver, message);
    }
}

} // namespace Quorvane
