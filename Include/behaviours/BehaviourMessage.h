// The argument values of one named message between behaviours, type-erased. The
// sender builds one message per send; every receiving behaviour gets its own copy by
// value and destroys it before returning. The payload lives on the ordinary heap.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/AutoArray.h"
#include "foundation/Tuple.h"

namespace Quorvane {

struct BehaviourMessage {
    // The stored type of one argument: const, references and arrays dropped, so a
    // string literal is stored as its const char* (the text must outlive the send).
    template <typename T>
    using Decay = std::decay_t<T>;

    struct Concept {
        virtual Concept* Clone() const = 0;
        virtual ~Concept() = default;
    };

    template <typename Payload>
    struct Wrapper;

    template <typename... Args>
    struct Wrapper<Tuple<Args...>> : Concept {
        explicit Wrapper(const Tuple<Args...>& values) : mValues(values) {}
        explicit Wrapper(Tuple<Args...>&& values) : mValues(std::move(values)) {}
        Concept* Clone() const override { return new Wrapper(mValues); }

        Tuple<Args...> mValues;
    };

    BehaviourMessage() noexcept = default;
    explicit BehaviourMessage(Concept* pConcept) noexcept : mpConcept(pConcept) {}
    BehaviourMessage(const BehaviourMessage& other) : mpConcept(other.mpConcept ? other.mpConcept->Clone() : nullptr) {}
    BehaviourMessage(BehaviourMessage&& other) noexcept : mpConcept(other.mpConcept) { other.mpConcept = nullptr; }
    BehaviourMessage& operator=(const BehaviourMessage& other) {
        if (this != &other) {
            Concept* copy = other.mpConcept ? other.mpConcept->Clone() : nullptr;
            delete mpConcept;
            mpConcept = copy;
        }
        return *this;
    }
    BehaviourMessage& operator=(BehaviourMessage&& other) noexcept {
        std::swap(mpConcept, other.mpConcept);
        return *this;
    }
    ~BehaviourMessage() {
        delete mpConcept;
        mpConcept = nullptr;
    }

    // A message holding copies of the arguments, each stored as its decayed type.
    template <typename... Args>
    static BehaviourMessage Make(Args&&... args) {
        using Payload = Tuple<Decay<Args>...>;
        // Fully braced (the tuple's base, then one leaf per value), as clang asks.
        if constexpr (sizeof...(Args) == 0)
            return BehaviourMessage(new Wrapper<Payload>(Payload{}));
        else
            return BehaviourMessage(new Wrapper<Payload>(Payload{{{std::forward<Args>(args)}...}}));
    }

    // The held values when the payload is exactly Tuple<P...> (no conversions: an int
    // payload does not match unsigned int); null otherwise and for an empty message.
    template <typename... P>
    Tuple<P...>* GetIf() const {
        using Exact = Wrapper<Tuple<P...>>;
        if (mpConcept == nullptr || typeid(*mpConcept) != typeid(Exact))
            return nullptr;
        return &static_cast<Exact*>(mpConcept)->mValues;
    }

    Concept* GetConcept() const { return mpConcept; }
    bool IsEmpty() const { return mpConcept == nullptr; }

    // Delivery to the behaviours of one object: the list is copied first, so
    // behaviours added to or removed from the object meanwhile (by a handler) do
    // not change who receives this message. Each receiver gets its own copy through
    // ReceiveMessage(name, BehaviourMessage); no flag of any kind is tested.
    template <typename Receiver>
    void DeliverTo(const AutoArray<Receiver*>& behaviours, const char* name) const {
        const AutoArray<Receiver*> receivers(behaviours);
        for (Receiver* receiver : receivers) {
            if (receiver != nullptr)
                receiver->ReceiveMessage(name, BehaviourMessage(*this));
        }
    }

private:
    Concept* mpConcept = nullptr;
};

} // namespace Quorvane
