// A tagged union: one slot that holds a value of one type of a fixed list, or nothing.
// The 16-bit index of the held alternative follows the storage; 0xFFFF means empty.
// Destruction, copying and relocation dispatch through static tables indexed by it,
// with empty entries for alternatives that need no work. The variant owns its value.
#pragma once

#include "foundation/IsBitwiseRelocatable.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace VariantDetail {

using DestroyFn = void (*)(void*);
using CopyFn = void (*)(void* pDest, const void* pSource);
using RelocateFn = void (*)(void* pDest, void* pSource);

template <typename A>
void DestroyOne(void* p) {
    std::destroy_at(std::launder(static_cast<A*>(p)));
}
template <typename A>
void CopyConstructOne(void* pDest, const void* pSource) {
    ::new (pDest) A(*std::launder(static_cast<const A*>(pSource)));
}
template <typename A>
void CopyAssignOne(void* pDest, const void* pSource) {
    *std::launder(static_cast<A*>(pDest)) = *std::launder(static_cast<const A*>(pSource));
}
// For types that a byte copy would corrupt (the standard string keeps a pointer into
// itself): build the value at its new address and end it at the old one.
template <typename A>
void RelocateOne(void* pDest, void* pSource) {
    A* pOld = std::launder(static_cast<A*>(pSource));
    ::new (pDest) A(std::move(*pOld));
    std::destroy_at(pOld);
}

// Empty entries (null) mean there is nothing to run.
template <typename A>
constexpr DestroyFn DestroyEntry() {
    if constexpr (std::is_trivially_destructible_v<A>) return nullptr;
    else return &DestroyOne<A>;
}
template <typename A>
constexpr RelocateFn RelocateEntry() {
    if constexpr (IsBitwiseRelocatableV<A>) return nullptr;
    else return &RelocateOne<A>;
}
// Null for alternatives that cannot be assigned (const ones): those are rebuilt.
template <typename A>
constexpr CopyFn CopyAssignEntry() {
    if constexpr (std::is_copy_assignable_v<A>) return &CopyAssignOne<A>;
    else return nullptr;
}

} // namespace VariantDetail

template <typename... T>
class Variant {
    static_assert(sizeof...(T) > 0 && sizeof...(T) < 0xFFFF, "the index is 16 bits and 0xFFFF means empty");

public:
    static constexpr uint16_t nEmpty = 0xFFFF;

    // Position of U in the list (its first occurrence), nEmpty when absent.
    template <typename U>
    static constexpr uint16_t IndexOf = [] {
        constexpr bool abMatches[] = {std::is_same_v<U, T>...};
        for (uint16_t i = 0; i < sizeof...(T); ++i)
            if (abMatches[i]) return i;
        return nEmpty;
    }();

    template <size_t I>
    using Alternative = std::tuple_element_t<I, std::tuple<T...>>;

    // Empty. User-provided so that a const empty variant can be declared.
    Variant() noexcept {}

    // Holds a copy (or a move) of a value whose type is one of the alternatives.
    template <typename U>
        requires(IndexOf<std::remove_cvref_t<U>> != nEmpty)
    Variant(U&& value) {
        Construct<IndexOf<std::remove_cvref_t<U>>>(std::forward<U>(value));
    }

    // Holds alternative I built from args; the way to pick a const alternative.
    template <size_t I, typename... Args>
    explicit Variant(std::in_place_index_t<I>, Args&&... args) {
        Construct<I>(std::forward<Args>(args)...);
    }

    Variant(const Variant& other) { *this = other; }

    // Takes the value over; the source is left empty, so it destroys nothing.
    Variant(Variant&& other) noexcept(kbAllRelocatable) { TakeFrom(other); }

    ~Variant() { Destroy(); }

    Variant& operator=(const Variant& other) {
        if (this == &other) return *this;
        if (mnIndex != other.mnIndex) {
            Destroy();
            if (other.mnIndex != nEmpty) {
                CopyConstructTable()[other.mnIndex](mStorage, other.mStorage);
                mnIndex = other.mnIndex;
            }
        } else if (mnIndex != nEmpty) {
            if (const CopyFn fnAssign = CopyAssignTable()[mnIndex]) {
                fnAssign(mStorage, other.mStorage);
            } else {
                // An alternative that cannot be assigned (a const one) is rebuilt.
                const uint16_t nIndex = mnIndex;
                Destroy();
                CopyConstructTable()[nIndex](mStorage, other.mStorage);
                mnIndex = nIndex;
            }
        }
        return *this;
    }

    Variant& operator=(Variant&& other) noexcept(kbAllRelocatable) {
        if (this != &other) {
            Destroy();
            TakeFrom(other);
        }
        return *this;
    }

    uint16_t Index() const { return mnIndex; }
    bool IsEmpty() const { return mnIndex == nEmpty; }

    template <typename U>
    bool Holds() const {
        return mnIndex == IndexOf<U>;
    }

    // Unchecked reads: the variant must hold that alternative.
    template <size_t I>
    Alternative<I>& Get() {
        assert(mnIndex == I);
        return *std::launder(reinterpret_cast<Alternative<I>*>(mStorage));
    }
    template <size_t I>
    const Alternative<I>& Get() const {
        assert(mnIndex == I);
        return *std::launder(reinterpret_cast<const Alternative<I>*>(mStorage));
    }
    template <typename U>
        requires(IndexOf<U> != nEmpty)
    U& Get() {
        return Get<IndexOf<U>>();
    }
    template <typename U>
        requires(IndexOf<U> != nEmpty)
    const U& Get() const {
        return Get<IndexOf<U>>();
    }

    // Null unless the variant holds U.
    template <typename U>
        requires(IndexOf<U> != nEmpty)
    U* GetIf() {
        return Holds<U>() ? &Get<U>() : nullptr;
    }
    template <typename U>
        requires(IndexOf<U> != nEmpty)
    const U* GetIf() const {
        return Holds<U>() ? &Get<U>() : nullptr;
    }

    // Destroys the current value, then builds alternative I from args.
    template <size_t I, typename... Args>
    Alternative<I>& Emplace(Args&&... args) {
        Destroy();
        Construct<I>(std::forward<Args>(args)...);
        return Get<I>();
    }

    // Destroys the current value; the variant is empty afterwards.
    void Reset() { Destroy(); }

    // Whether destroying alternative i runs any code (its destroy entry is not empty).
    static constexpr bool HasDestructor(uint16_t i) { return i < sizeof...(T) && kDestroy[i] != nullptr; }

private:
    using DestroyFn = VariantDetail::DestroyFn;
    using CopyFn = VariantDetail::CopyFn;
    using RelocateFn = VariantDetail::RelocateFn;

    static constexpr bool kbAllTrivial = (std::is_trivially_destructible_v<T> && ...);
    static constexpr bool kbAllRelocatable = (IsBitwiseRelocatableV<T> && ...);

    static constexpr DestroyFn kDestroy[] = {VariantDetail::DestroyEntry<T>()...};
    static constexpr RelocateFn kRelocate[] = {VariantDetail::RelocateEntry<T>()...};

    // Built only for variants that are copied, so alternatives need not all be copyable.
    static const CopyFn* CopyConstructTable() {
        static constexpr CopyFn kTable[] = {&VariantDetail::CopyConstructOne<T>...};
        return kTable;
    }
    static const CopyFn* CopyAssignTable() {
        static constexpr CopyFn kTable[] = {VariantDetail::CopyAssignEntry<T>()...};
        return kTable;
    }

    template <size_t I, typename... Args>
    void Construct(Args&&... args) {
        ::new (static_cast<void*>(mStorage)) Alternative<I>(std::forward<Args>(args)...);
        mnIndex = static_cast<uint16_t>(I);
    }

    void Destroy() {
        if constexpr (!kbAllTrivial) {
            if (mnIndex != nEmpty) {
                if (const DestroyFn fnDestroy = kDestroy[mnIndex]) fnDestroy(mStorage);
            }
        }
        mnIndex = nEmpty;
    }

    void TakeFrom(Variant& other) {
        if (other.mnIndex == nEmpty) return;
        if (const RelocateFn fnRelocate = kRelocate[other.mnIndex]) {
            fnRelocate(mStorage, other.mStorage);
        } else {
            std::memcpy(mStorage, other.mStorage, sizeof(mStorage));
        }
        mnIndex = other.mnIndex;
        other.mnIndex = nEmpty;
    }

    alignas(T...) unsigned char mStorage[std::max({sizeof(T)...})];
    uint16_t mnIndex = nEmpty;
};

template <typename... T>
struct IsBitwiseRelocatable<Variant<T...>> : std::bool_constant<(IsBitwiseRelocatableV<T> && ...)> {};
