// Says whether a type may be moved to a new address by copying its bytes, without
// running its move constructor or destructor. AutoArray relocates its elements this
// way when it can, and falls back to move construction for every other type.
#pragma once

#include <type_traits>
#include <utility>

// A class declares itself relocatable with the member alias
//     using BitwiseRelocatable = ClassName;
// naming its own type, so that a derived class that adds members does not inherit the
// claim. Class templates whose answer depends on their arguments specialise the trait.
template <typename T>
struct IsBitwiseRelocatable
    : std::bool_constant<std::is_trivially_copyable_v<T> ||
                         requires { requires std::is_same_v<typename T::BitwiseRelocatable, T>; }> {};

template <typename A, typename B>
struct IsBitwiseRelocatable<std::pair<A, B>>
    : std::bool_constant<IsBitwiseRelocatable<A>::value && IsBitwiseRelocatable<B>::value> {};

template <typename T>
inline constexpr bool IsBitwiseRelocatableV = IsBitwiseRelocatable<std::remove_cv_t<T>>::value;
