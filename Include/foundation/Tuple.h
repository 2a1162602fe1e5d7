// A plain aggregate of values, the first at the lowest address; the element type of a
// few engine lists and the argument pack of behaviour messages. Built by brace
// initialisation (Tuple<int, float>{1, 2.0f}) and read with Get<I>().
#pragma once

#include "foundation/IsBitwiseRelocatable.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace TupleDetail {

// One element of a tuple; a distinct base per index keeps equal types apart.
template <std::size_t I, typename T>
struct Leaf {
    T mValue;
};

template <std::size_t I, typename T>
T& GetLeaf(Leaf<I, T>& leaf) { return leaf.mValue; }
template <std::size_t I, typename T>
const T& GetLeaf(const Leaf<I, T>& leaf) { return leaf.mValue; }

template <typename Indices, typename... T>
struct Base;

template <std::size_t... I, typename... T>
struct Base<std::index_sequence<I...>, T...> : Leaf<I, T>... {};

} // namespace TupleDetail

template <typename... T>
struct Tuple : TupleDetail::Base<std::index_sequence_for<T...>, T...> {
    static constexpr std::size_t mnSize = sizeof...(T);

    template <std::size_t I>
    auto& Get() { return TupleDetail::GetLeaf<I>(*this); }
    template <std::size_t I>
    const auto& Get() const { return TupleDetail::GetLeaf<I>(*this); }
};

template <>
struct Tuple<> {
    static constexpr std::size_t mnSize = 0;
};

// Free form, which also lets structured bindings take a tuple apart.
template <std::size_t I, typename... T>
auto& get(Tuple<T...>& tuple) { return tuple.template Get<I>(); }
template <std::size_t I, typename... T>
const auto& get(const Tuple<T...>& tuple) { return tuple.template Get<I>(); }
template <std::size_t I, typename... T>
auto&& get(Tuple<T...>&& tuple) { return std::move(tuple.template Get<I>()); }

template <typename... T>
struct IsBitwiseRelocatable<Tuple<T...>> : std::bool_constant<(IsBitwiseRelocatable<T>::value && ...)> {};

namespace std {
template <typename... T>
struct tuple_size<::Tuple<T...>> : std::integral_constant<std::size_t, sizeof...(T)> {};
template <std::size_t I, typename... T>
struct tuple_element<I, ::Tuple<T...>> {
    using type = std::tuple_element_t<I, std::tuple<T...>>;
};
} // namespace std
