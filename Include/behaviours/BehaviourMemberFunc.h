// A message handler of behaviour class X: one member function of X, type-erased, that
// runs when a message's argument types are exactly its parameters' decayed types. Each
// behaviour instance owns its handlers (in its handler map); copying a handle clones
// the handler, and the handler object lives on the ordinary heap.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "behaviours/BehaviourMessage.h"

namespace Quorvane {

template <typename X>
class BehaviourMemberFunc {
public:
    struct Concept {
        // Runs the handler on the receiver when the message matches; the message copy
        // is the handler's and dies on return either way.
        virtual void Invoke(X* receiver, BehaviourMessage message) const = 0;
        virtual Concept* Clone() const = 0;
        virtual ~Concept() = default;
    };

    template <typename Func>
    struct Model;

    template <typename... Params>
    struct Model<void (X::*)(Params...)> : Concept {
        using Func = void (X::*)(Params...);
        explicit Model(Func func) : mpFunc(func) {}

        void Invoke(X* receiver, BehaviourMessage message) const override {
            // A const-reference parameter binds to the value held in the message.
            if (auto* values = message.template GetIf<std::remove_cvref_t<Params>...>())
                Call(receiver, *values, std::index_sequence_for<Params...>{});
        }
        Concept* Clone() const override { return new Model(mpFunc); }

        template <typename Values, std::size_t... I>
        void Call(X* receiver, Values& values, std::index_sequence<I...>) const {
            (receiver->*mpFunc)(values.template Get<I>()...);
        }

        Func mpFunc;
    };

    // Handlers that only read the behaviour are accepted too.
    template <typename... Params>
    struct Model<void (X::*)(Params...) const> : Concept {
        using Func = void (X::*)(Params...) const;
        explicit Model(Func func) : mpFunc(func) {}

        void Invoke(X* receiver, BehaviourMessage message) const override {
            if (auto* values = message.template GetIf<std::remove_cvref_t<Params>...>())
                Call(receiver, *values, std::index_sequence_for<Params...>{});
        }
        Concept* Clone() const override { return new Model(mpFunc); }

        template <typename Values, std::size_t... I>
        void Call(X* receiver, Values& values, std::index_sequence<I...>) const {
            (receiver->*mpFunc)(values.template Get<I>()...);
        }

        Func mpFunc;
    };

    BehaviourMemberFunc() noexcept = default;

    // Implicit, so that a handler map can be filled from {name, &X::Handler} pairs.
    template <typename... Params>
    BehaviourMemberFunc(void (X::*func)(Params...)) : mpConcept(new Model<void (X::*)(Params...)>(func)) {}
    template <typename... Params>
    BehaviourMemberFunc(void (X::*func)(Params...) const)
        : mpConcept(new Model<void (X::*)(Params...) const>(func)) {}

    BehaviourMemberFunc(const BehaviourMemberFunc& other)
        : mpConcept(other.mpConcept ? other.mpConcept->Clone() : nullptr) {}
    BehaviourMemberFunc(BehaviourMemberFunc&& other) noexcept : mpConcept(other.mpConcept) {
        other.mpConcept = nullptr;
    }
    BehaviourMemberFunc& operator=(const BehaviourMemberFunc& other) {
        if (this != &other) {
            Concept* copy = other.mpConcept ? other.mpConcept->Clone() : nullptr;
            delete mpConcept;
            mpConcept = copy;
        }
        return *this;
    }
    BehaviourMemberFunc& operator=(BehaviourMemberFunc&& other) noexcept {
        std::swap(mpConcept, other.mpConcept);
        return *this;
    }
    ~BehaviourMemberFunc() {
        delete mpConcept;
        mpConcept = nullptr;
    }

    // Runs the handler when the message's types match; an empty handle does nothing.
    void Invoke(X* receiver, BehaviourMessage message) const {
        if (mpConcept != nullptr)
            mpConcept->Invoke(receiver, std::move(message));
    }

    explicit operator bool() const { return mpConcept != nullptr; }
    Concept* GetConcept() const { return mpConcept; }

private:
    Concept* mpConcept = nullptr;
};

} // namespace Quorvane
