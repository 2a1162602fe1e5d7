// The part every game behaviour class X shares, written once: X derives from
// GameBehaviour<X> and supplies only its name (kBehaviourName), whether it keeps a
// handler map, its reflected fields when it has any, and the hooks it uses. As for
// any behaviour, the BehaviourSystem owns every instance.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourHandlerMap.h"
#include "behaviours/BehaviourMessage.h"
#include "behaviours/MetaData.h"
#include "behaviours/TypeEraseMetaData.h"

namespace Quorvane {

// Whether a game class keeps a handler map for named messages.
enum class eMessageHandlers : bool { Without, With };

template <typename Derived, eMessageHandlers kHandlers = eMessageHandlers::Without>
class GameBehaviour : public Behaviour {
public:
    // The class name, a string literal: the registration key, the class text of
    // scene and prefab files, and the editor name.
    std::string GetEditorName() const override { return Derived::kBehaviourName; }
    const char* GetBehaviourName() const override { return Derived::kBehaviourName; }

    // Made by Derived's copy constructor: a new id, the flags copied, no owner, the
    // handler map copied deeply. The caller owns it.
    Behaviour* Duplicate() const override { return new Derived(static_cast<const Derived&>(*this)); }

    // The collision and trigger handlers a class does not declare do nothing.
    void OnCollisionEnter(const CollisionEvent&) override {}
    void OnCollisionStay(const CollisionEvent&) override {}
    void OnCollisionExit(const CollisionEvent&) override {}
    void OnTriggerEnter(GameObject*) override {}
    void OnTriggerStay(GameObject*) override {}
    void OnTriggerExit(GameObject*) override {}

    // Each overload keeps its own table, built on first use from the same field list.
    TypeErasure::TypeEraseMetaData GetMetaData() const override {
        static MetaData<Derived> sFields = Derived::ReflectedFields();
        static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
        return sHandle;
    }
    TypeErasure::TypeEraseMetaData GetMetaData() override {
        static MetaData<Derived> sFields = Derived::ReflectedFields();
        static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
        return sHandle;
    }

    // Dispatched to the handler map when the class keeps one; dropped otherwise.
    void ReceiveMessage(const char* name, BehaviourMessage message) override {
        if constexpr (kHandlers == eMessageHandlers::With)
            DispatchBehaviourMessage(static_cast<Derived*>(this), mHandlers, name, std::move(message));
        else
            Behaviour::ReceiveMessage(name, std::move(message));
    }

    // The field list of a class without tuning fields. A class with fields hides it
    // with its own public one:
    //     static MetaData<X> ReflectedFields() { return {MakeReflectedField<X>("mfSpeed", &X::mfSpeed)}; }
    static MetaData<Derived> ReflectedFields() { return {}; }

protected:
    // Only as the base of Derived: Duplicate copies a Derived.
    GameBehaviour() = default;

    struct NoHandlers {};
    // With handlers, Derived's constructor fills it from {name literal, &Derived::Handler}
    // pairs; without, it takes no room.
    [[no_unique_address]] std::conditional_t<kHandlers == eMessageHandlers::With, BehaviourHandlerMap<Derived>,
                                             NoHandlers> mHandlers{};
};

} // namespace Quorvane
