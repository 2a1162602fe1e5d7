// A callable holder of four words: a clean-up function, the data pointer it is called
// with, and two words used to invoke (a call thunk and its target). The delegate owns
// whatever its clean-up releases; it is moved, never copied, and may be relocated by a
// raw byte copy (AutoArray does so).
#pragma once

#include "foundation/DefaultAllocator.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <typename Sig>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    using BitwiseRelocatable = Delegate;
    using CleanupFn = void (*)(void* pData);
    using DataFn = R (*)(void* pData, Args... args);
    using FunctionFn = R (*)(Args... args);

    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    // A plain function; nothing to clean up.
    Delegate(FunctionFn fnTarget) noexcept {
        if (fnTarget) {
            mTarget.mpFunction = fnTarget;
            mpInvoke = &CallFunction;
        }
    }

    // fnTarget is called with pData. When fnCleanup is given, the delegate owns pData
    // and passes it to fnCleanup on destruction; either function may be null.
    Delegate(DataFn fnTarget, void* pData, CleanupFn fnCleanup = nullptr) noexcept
        : mpCleanup(fnCleanup), mpData(pData) {
        if (fnTarget) {
            mTarget.mpDataFunction = fnTarget;
            mpInvoke = &CallWithData;
        }
    }

    // Any other callable (a lambda with captures, a function object): a copy is kept in
    // the memory pool and released by the clean-up. Throws std::bad_alloc when the pool
    // is full.
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                 !std::is_convertible_v<F, FunctionFn> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& callable) {
        using Callable = std::decay_t<F>;
        static_assert(alignof(Callable) <= 16, "the pool aligns to 16 bytes");
        void* pBlock = Quorvane::DefaultAllocator<void>::Alloc(sizeof(Callable), 16);
        try {
            ::new (pBlock) Callable(std::forward<F>(callable));
        } catch (...) {
            Quorvane::DefaultAllocator<void>::Free(pBlock);
            throw;
        }
        mpCleanup = &DestroyCallable<Callable>;
        mpData = pBlock;
        mpInvoke = &CallCallable<Callable>;
    }

    // A capture-less lambda is kept as a plain function: no allocation.
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 std::is_convertible_v<F, FunctionFn>)
    Delegate(F&& callable) noexcept : Delegate(static_cast<FunctionFn>(callable)) {}

    // A member function bound to an object; the caller keeps the object alive.
    template <auto Method, typename C>
    static Delegate Bind(C* pObject) noexcept {
        Delegate result;
        result.mTarget.mpObject = const_cast<void*>(static_cast<const volatile void*>(pObject));
        result.mpInvoke = &CallMember<Method, C>;
        return result;
    }

    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;

    Delegate(Delegate&& other) noexcept
        : mpCleanup(other.mpCleanup), mpData(other.mpData), mpInvoke(other.mpInvoke), mTarget(other.mTarget) {
        other.Forget();
    }

    Delegate& operator=(Delegate&& other) noexcept {
        if (this != &other) {
            RunCleanup();
            mpCleanup = other.mpCleanup;
            mpData = other.mpData;
            mpInvoke = other.mpInvoke;
            mTarget = other.mTarget;
            other.Forget();
        }
        return *this;
    }

    // Runs the clean-up, if any, with the data pointer; frees nothing itself.
    ~Delegate() { RunCleanup(); }

    explicit operator bool() const noexcept { return mpInvoke != nullptr; }

    // Calling an empty delegate does nothing and gives a value-initialised result.
    R operator()(Args... args) const {
        if (mpInvoke == nullptr) {
            if constexpr (std::is_void_v<R>) return;
            else return R();
        }
        return mpInvoke(*this, std::forward<Args>(args)...);
    }

private:
    using InvokeFn = R (*)(const Delegate& self, Args... args);

    union Target {
        void* mpObject = nullptr;
        FunctionFn mpFunction;
        DataFn mpDataFunction;
    };

    static R CallFunction(const Delegate& self, Args... args) {
        return self.mTarget.mpFunction(std::forward<Args>(args)...);
    }
    static R CallWithData(const Delegate& self, Args... args) {
        return self.mTarget.mpDataFunction(self.mpData, std::forward<Args>(args)...);
    }
    template <typename Callable>
    static R CallCallable(const Delegate& self, Args... args) {
        return (*static_cast<Callable*>(self.mpData))(std::forward<Args>(args)...);
    }
    template <auto Method, typename C>
    static R CallMember(const Delegate& self, Args... args) {
        return (static_cast<C*>(self.mTarget.mpObject)->*Method)(std::forward<Args>(args)...);
    }
    template <typename Callable>
    static void DestroyCallable(void* pData) {
        static_cast<Callable*>(pData)->~Callable();
        Quorvane::DefaultAllocator<void>::Free(pData);
    }

    void RunCleanup() noexcept {
        if (mpCleanup) mpCleanup(mpData);
    }
    void Forget() noexcept {
        mpCleanup = nullptr;
        mpData = nullptr;
        mpInvoke = nullptr;
        mTarget = Target();
    }

    CleanupFn mpCleanup = nullptr;
    void* mpData = nullptr;
    InvokeFn mpInvoke = nullptr;
    Target mTarget;
};
