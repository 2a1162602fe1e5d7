// A type-erased, owning pack of event arguments: the values travel in a
// std::tuple inside a heap wrapper, and a receiver asks for argument I of type T.
// Whoever holds the EventParams owns the pack; copying clones it. Texts passed as
// `const char*` are not owned: they must outlive the pack.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

class EventParams {
public:
    // The erased pack.
    class Concept {
    public:
        virtual Concept* Clone() const = 0;
        virtual ~Concept() = default;
        // Number of arguments in the pack.
        virtual size_t GetCount() const = 0;
    };

    // The base through which argument I of type T is reached.
    template <size_t I, typename T>
    struct Params {
        T* mpParam = nullptr;
    };

    template <typename Sequence, typename... Args>
    struct ParamsList;
    template <size_t... I, typename... Args>
    struct ParamsList<std::integer_sequence<size_t, I...>, Args...> : Params<I, Args>... {};

    template <typename Tuple>
    class Wrapper;
    template <typename... Args>
    class Wrapper<std::tuple<Args...>> final : public Concept,
                                               public ParamsList<std::index_sequence_for<Args...>, Args...> {
    public:
        explicit Wrapper(std::tuple<Args...> values) : mValues(std::move(values)) {
            Bind(std::index_sequence_for<Args...>{});
        }
        Wrapper(const Wrapper&) = delete;
        Wrapper& operator=(const Wrapper&) = delete;
        Concept* Clone() const override { return new Wrapper(mValues); }
        size_t GetCount() const override { return sizeof...(Args); }

    private:
        template <size_t... I>
        void Bind(std::index_sequence<I...>) {
            ((static_cast<Params<I, Args>&>(*this).mpParam = &std::get<I>(mValues)), ...);
        }
        std::tuple<Args...> mValues;
    };

    using BitwiseRelocatable = EventParams; // one owning pointer

    EventParams() noexcept = default;
    // Takes ownership of a pack (null: empty).
    explicit EventParams(Concept* pack) noexcept : mpConcept(pack) {}
    EventParams(const EventParams& other) : mpConcept(other.mpConcept ? other.mpConcept->Clone() : nullptr) {}
    EventParams(EventParams&& other) noexcept : mpConcept(other.mpConcept) { other.mpConcept = nullptr; }
    EventParams& operator=(const EventParams& other) {
        if (this != &other) {
            Concept* copy = other.mpConcept ? other.mpConcept->Clone() : nullptr;
            delete mpConcept;
            mpConcept = copy;
        }
        return *this;
    }
    EventParams& operator=(EventParams&& other) noexcept {
        std::swap(mpConcept, other.mpConcept);
        return *this;
    }
    ~EventParams() { delete mpConcept; }

    // A pack holding copies of the given values.
    template <typename... Args>
    static EventParams Make(Args... values) {
        return EventParams(new Wrapper<std::tuple<Args...>>(std::tuple<Args...>(std::move(values)...)));
    }

    // Deletes the pack.
    void clear() {
        delete mpConcept;
        mpConcept = nullptr;
    }
    bool IsEmpty() const { return mpConcept == nullptr; }
    // Arguments in the pack; 0 when empty.
    size_t size() const { return mpConcept ? mpConcept->GetCount() : 0; }
    const Concept* GetConcept() const { return mpConcept; }

    // Argument I when the pack has one of type T there; null otherwise.
    template <size_t I, typename T>
    T* Get() const {
        auto* base = dynamic_cast<Params<I, T>*>(mpConcept);
        return base ? base->mpParam : nullptr;
    }

private:
    Concept* mpConcept = nullptr;
};
