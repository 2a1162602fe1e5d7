// The type-erased accessor of one reflected behaviour field. It hands the field's value
// (and for reading its setter) to a visitor function, which is how the scene and prefab
// readers and writers reach fields by name without per-class code. The handle owns one
// heap object and is copied by cloning it; an empty handle visits nothing.
#pragma once

#include <any>
#include <functional>
#include <type_traits>
#include <utility>

namespace Quorvane::TypeErasure {

class ReadWriteObject {
public:
    // The visitors. A value holder carries the field's value as its own type T; a
    // setter holder carries a std::function<void(T, void*)> that stores a value into
    // the object passed to it. Holders are the visitor's and die when it returns.
    // "extra" is passed through unchanged (the engine passes its TextSerialiser).
    // "object" is the address of the whole X object the field belongs to, the base of
    // the field's offset: for a Behaviour*, pass dynamic_cast<void*>(behaviour).
    using SetterWithValueVisitor = void (*)(std::any setter, void* extra, std::any value);
    using SetterVisitor = void (*)(std::any setter, void* extra);
    using ValueVisitor = void (*)(std::any value, void* object);
    using ValueAndSetterVisitor = void (*)(void* extra, std::any value, std::any setter, void* object);
    using WriteVisitor = void (*)(std::any value, void* object, void* extra);
    using ReadVisitor = void (*)(std::any value, std::any setter, void* object, void* extra);

    struct Concept {
        virtual void VisitSetterWithValue(void* extra, SetterWithValueVisitor visitor, std::any value) const = 0;
        virtual void VisitSetter(void* extra, SetterVisitor visitor) const = 0;
        virtual void VisitValue(void* object, ValueVisitor visitor) const = 0;
        virtual void VisitValueAndSetter(void* extra, void* object, ValueAndSetterVisitor visitor) const = 0;
        virtual void VisitForWrite(void* object, void* extra, WriteVisitor visitor) const = 0;
        virtual void VisitForRead(void* object, void* extra, ReadVisitor visitor) const = 0;
        virtual Concept* Clone() const = 0;
        virtual ~Concept() = default;
    };

    // P is a getter/setter pair (ReflectedData<X, T>::ProxyObj): P::mGet(object)
    // yields the T at the field, P::mSet(value, object) stores one.
    template <typename P>
    struct Wrapper : Concept {
        using ValueType = typename P::ValueType;
        using Setter = std::function<void(ValueType, void*)>;

        explicit Wrapper(const P& proxy) : mProxy(proxy) {}

        void VisitSetterWithValue(void* extra, SetterWithValueVisitor visitor, std::any value) const override {
            visitor(MakeSetter(), extra, std::move(value));
        }
        void VisitSetter(void* extra, SetterVisitor visitor) const override { visitor(MakeSetter(), extra); }
        void VisitValue(void* object, ValueVisitor visitor) const override { visitor(MakeValue(object), object); }
        void VisitValueAndSetter(void* extra, void* object, ValueAndSetterVisitor visitor) const override {
            visitor(extra, MakeValue(object), MakeSetter(), object);
        }
        void VisitForWrite(void* object, void* extra, WriteVisitor visitor) const override {
            visitor(MakeValue(object), object, extra);
        }
        void VisitForRead(void* object, void* extra, ReadVisitor visitor) const override {
            visitor(MakeValue(object), MakeSetter(), object, extra);
        }
        Concept* Clone() const override { return new Wrapper(mProxy); }

        std::any MakeValue(const void* object) const { return std::any(mProxy.mGet(object)); }
        std::any MakeSetter() const { return std::any(Setter(mProxy.mSet)); }

        P mProxy;
    };

    ReadWriteObject() noexcept = default;
    // An accessor over a getter/setter pair.
    template <typename P>
        requires(!std::is_same_v<std::remove_cvref_t<P>, ReadWriteObject>)
    explicit ReadWriteObject(const P& proxy) : mpConcept(new Wrapper<P>(proxy)) {}
    // Takes ownership of a concept made with new (null: empty).
    explicit ReadWriteObject(Concept* pConcept) noexcept : mpConcept(pConcept) {}

    ReadWriteObject(const ReadWriteObject& other) : mpConcept(other.mpConcept ? other.mpConcept->Clone() : nullptr) {}
    ReadWriteObject(ReadWriteObject&& other) noexcept : mpConcept(other.mpConcept) { other.mpConcept = nullptr; }
    ReadWriteObject& operator=(const ReadWriteObject& other) {
        if (this != &other) {
            delete mpConcept;
            mpConcept = other.mpConcept ? other.mpConcept->Clone() : nullptr;
        }
        return *this;
    }
    // Swaps: the source ends up with what this handle held.
    ReadWriteObject& operator=(ReadWriteObject&& other) noexcept {
        std::swap(mpConcept, other.mpConcept);
        return *this;
    }
    ~ReadWriteObject() {
        delete mpConcept;
        mpConcept = nullptr;
    }

    explicit operator bool() const { return mpConcept != nullptr; }
    Concept* GetPointer() const { return mpConcept; }

    // The visiting operations; each does nothing on an empty handle.
    void VisitSetterWithValue(void* extra, SetterWithValueVisitor visitor, std::any value) const {
        if (mpConcept) mpConcept->VisitSetterWithValue(extra, visitor, std::move(value));
    }
    void VisitSetter(void* extra, SetterVisitor visitor) const {
        if (mpConcept) mpConcept->VisitSetter(extra, visitor);
    }
    void VisitValue(void* object, ValueVisitor visitor) const {
        if (mpConcept) mpConcept->VisitValue(object, visitor);
    }
    void VisitValueAndSetter(void* extra, void* object, ValueAndSetterVisitor visitor) const {
        if (mpConcept) mpConcept->VisitValueAndSetter(extra, object, visitor);
    }
    void VisitForWrite(void* object, void* extra, WriteVisitor visitor) const {
        if (mpConcept) mpConcept->VisitForWrite(object, extra, visitor);
    }
    void VisitForRead(void* object, void* extra, ReadVisitor visitor) const {
        if (mpConcept) mpConcept->VisitForRead(object, extra, visitor);
    }

    // Typed forms for visitors whose extra argument is a typed pointer (such as
    // WriteReflectedValue and ReadReflectedValue with their TextSerialiser*).
    template <typename E>
    void VisitForWrite(void* object, E* extra, void (*visitor)(std::any, void*, E*)) const {
        if (!mpConcept) return;
        TypedVisit<void (*)(std::any, void*, E*), E> pack{visitor, extra};
        mpConcept->VisitForWrite(object, &pack, [](std::any value, void* target, void* packed) {
            auto* typed = static_cast<TypedVisit<void (*)(std::any, void*, E*), E>*>(packed);
            typed->mpVisitor(std::move(value), target, typed->mpExtra);
        });
    }
    template <typename E>
    void VisitForRead(void* object, E* extra, void (*visitor)(std::any, std::any, void*, E*)) const {
        if (!mpConcept) return;
        TypedVisit<void (*)(std::any, std::any, void*, E*), E> pack{visitor, extra};
        mpConcept->VisitForRead(object, &pack, [](std::any value, std::any setter, void* target, void* packed) {
            auto* typed = static_cast<TypedVisit<void (*)(std::any, std::any, void*, E*), E>*>(packed);
            typed->mpVisitor(std::move(value), std::move(setter), target, typed->mpExtra);
        });
    }

private:
    template <typename V, typename E>
    struct TypedVisit {
        V mpVisitor;
        E* mpExtra;
    };

    Concept* mpConcept = nullptr;
};

} // namespace Quorvane::TypeErasure
