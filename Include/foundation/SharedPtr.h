// A reference-counted owning pointer. CreateShared puts the count, the deleter and the
// object into one pool block; the last SharedPtr to let go runs the deleter and returns
// the block in the same call. The count is plain arithmetic: one thread only.
#pragma once

#include "foundation/DefaultAllocator.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Head of a shared block; the object lives nObjectOffset bytes after its start.
struct SharedControlBlock {
    static constexpr uint64_t nObjectOffset = 16;

    uint64_t mnCount;                // SharedPtrs sharing the object
    void (*mpDeleter)(void* object); // destroys the object in place; null: nothing to run

    void* Object() { return reinterpret_cast<unsigned char*>(this) + nObjectOffset; }
};
static_assert(sizeof(SharedControlBlock) == SharedControlBlock::nObjectOffset);

template <typename T>
class SharedPtr;

template <typename T, typename... Args>
SharedPtr<T> CreateShared(Args&&... args);

template <typename T>
class SharedPtr {
public:
    using BitwiseRelocatable = SharedPtr;

    SharedPtr() noexcept = default;
    SharedPtr(std::nullptr_t) noexcept {}

    SharedPtr(const SharedPtr& other) noexcept : mpControl(other.mpControl), mpObject(other.mpObject) {
        if (mpControl) ++mpControl->mnCount;
    }
    // A pointer to a base shares the block and holds the converted object pointer.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    SharedPtr(const SharedPtr<U>& other) noexcept : mpControl(other.mpControl), mpObject(other.mpObject) {
        if (mpControl) ++mpControl->mnCount;
    }

    SharedPtr(SharedPtr&& other) noexcept : mpControl(other.mpControl), mpObject(other.mpObject) {
        other.mpControl = nullptr;
        other.mpObject = nullptr;
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    SharedPtr(SharedPtr<U>&& other) noexcept : mpControl(other.mpControl), mpObject(other.mpObject) {
        other.mpControl = nullptr;
        other.mpObject = nullptr;
    }

    ~SharedPtr() { reset(); }

    // The source's count goes up before ours goes down, so assigning a pointer that
    // already shares our object never takes the count through 0.
    SharedPtr& operator=(const SharedPtr& other) noexcept { return Assign(other.mpControl, other.mpObject); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    SharedPtr& operator=(const SharedPtr<U>& other) noexcept {
        return Assign(other.mpControl, other.mpObject);
    }

    SharedPtr& operator=(SharedPtr&& other) noexcept { return MoveAssign(other); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    SharedPtr& operator=(SharedPtr<U>&& other) noexcept {
        return MoveAssign(other);
    }

    SharedPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Lets go of the object; the last owner destroys it and frees the block.
    void reset() noexcept {
        if (SharedControlBlock* pControl = mpControl) {
            // Cleared first: the object's destructor may reach this very pointer.
            mpControl = nullptr;
            mpObject = nullptr;
            Release(pControl);
        }
    }

    T* get() const noexcept { return mpObject; }
    T* operator->() const noexcept { return mpObject; }
    T& operator*() const noexcept { return *mpObject; }
    explicit operator bool() const noexcept { return mpObject != nullptr; }
    // Number of SharedPtrs sharing the object; 0 when empty.
    uint64_t use_count() const noexcept { return mpControl ? mpControl->mnCount : 0; }

    template <typename U>
    bool operator==(const SharedPtr<U>& other) const noexcept {
        return mpObject == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return mpObject == nullptr; }

private:
    template <typename U>
    friend class SharedPtr;
    template <typename U, typename... Args>
    friend SharedPtr<U> CreateShared(Args&&... args);

    SharedPtr(SharedControlBlock* pControl, T* pObject) noexcept : mpControl(pControl), mpObject(pObject) {}

    template <typename U>
    SharedPtr& Assign(SharedControlBlock* pControl, U* pObject) noexcept {
        // Taken before the release: destroying our old object may destroy the source.
        if (pControl) ++pControl->mnCount;
        SharedControlBlock* pOld = mpControl;
        mpControl = pControl;
        mpObject = pObject;
        if (pOld) Release(pOld);
        return *this;
    }

    template <typename U>
    SharedPtr& MoveAssign(SharedPtr<U>& other) noexcept {
        if (static_cast<void*>(&other) == static_cast<void*>(this)) return *this;
        SharedControlBlock* pControl = other.mpControl;
        T* pObject = other.mpObject;
        other.mpControl = nullptr;
        other.mpObject = nullptr;
        SharedControlBlock* pOld = mpControl;
        mpControl = pControl;
        mpObject = pObject;
        if (pOld) Release(pOld);
        return *this;
    }

    // The deleter gets the object's address as it was built, read from the block rather
    // than from a possibly converted pointer.
    static void Release(SharedControlBlock* pControl) noexcept {
        if (pControl->mnCount-- == 1) {
            if (pControl->mpDeleter) pControl->mpDeleter(pControl->Object());
            Quorvane::DefaultAllocator<void>::Free(pControl);
        }
    }

    SharedControlBlock* mpControl = nullptr;
    T* mpObject = nullptr;
};

// One pool block of 16 + sizeof(T) bytes: count 1, the deleter for T, then T built from
// args. Throws std::bad_alloc when the pool is full; if T's constructor throws, the
// block is returned and the exception passes on.
template <typename T, typename... Args>
SharedPtr<T> CreateShared(Args&&... args) {
    static_assert(alignof(T) <= SharedControlBlock::nObjectOffset, "the object sits 16 bytes into the block");
    static_assert(!std::is_array_v<T>, "one object per block");
    void* pBlock = Quorvane::DefaultAllocator<void>::Alloc(SharedControlBlock::nObjectOffset + sizeof(T), 16);
    auto* pControl = ::new (pBlock) SharedControlBlock{1, nullptr};
    if constexpr (!std::is_trivially_destructible_v<T>) {
        pControl->mpDeleter = [](void* pObject) { static_cast<T*>(pObject)->~T(); };
    }
    T* pObject = nullptr;
    try {
        pObject = ::new (pControl->Object()) T(std::forward<Args>(args)...);
    } catch (...) {
        Quorvane::DefaultAllocator<void>::Free(pBlock);
        throw;
    }
    return SharedPtr<T>(pControl, pObject);
}
