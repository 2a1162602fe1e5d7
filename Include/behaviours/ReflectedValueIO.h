// Turns the value of one reflected behaviour field into text and back. A field
// accessor (TypeErasure::ReadWriteObject) hands the value, and for reading the
// setter, to WriteReflectedValue or ReadReflectedValue, which pick the routine for
// the value's type from a table keyed by the type's identity hash. The callers (the
// behaviour block of scene files and the prefab reader) write the text around each
// value: member names and block markers.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/OString.h"
#include "foundation/Variant.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class TextSerialiser;

namespace ReflectedValueDetail {

template <typename... T>
struct TypeList {};

template <typename... Lists>
struct Concat;
template <typename... A>
struct Concat<TypeList<A...>> {
    using Type = TypeList<A...>;
};
template <typename... A, typename... B, typename... Rest>
struct Concat<TypeList<A...>, TypeList<B...>, Rest...> {
    using Type = typename Concat<TypeList<A..., B...>, Rest...>::Type;
};

template <typename List>
struct ToVariant;
template <typename... T>
struct ToVariant<TypeList<T...>> {
    using Type = Variant<T...>;
};

// For each value type six entries (the value, pointer to it, pointer to constant,
// each in a plain and a constant form, which share a key), then for each value type
// a setter callable and a setter function pointer.
template <typename... V>
using KindList = typename Concat<TypeList<V, const V, V*, const V*, V* const, const V* const>...,
                                 TypeList<std::function<void(V, void*)>, void (*)(V, void*)>...>::Type;

} // namespace ReflectedValueDetail

// The 16 value types the tables know, in table order.
using ReflectedValueKinds =
    ReflectedValueDetail::KindList<int, float, double, short, char, bool, std::string, OString, unsigned int,
                                   unsigned char, unsigned short, long, unsigned long, long long,
                                   unsigned long long, Math::Vector4>;
// Carries the 128-entry kind list to the table builders; its value is never read.
using ReflectedValueVariant = ReflectedValueDetail::ToVariant<ReflectedValueKinds>::Type;

// A routine writes the value's text and one ","; reading, it extracts a value under
// the text format's value rule and passes it to the setter with the object.
using ReflectedWriter = void (*)(std::any value, TextSerialiser& serial);
using ReflectedReader = void (*)(std::any value, std::any setter, void* object, TextSerialiser& serial);
// Keyed by std::type_info::hash_code of the kind (const forms share their key).
using ReflectedWriterTable = std::map<uint64_t, ReflectedWriter>;
using ReflectedReaderTable = std::map<uint64_t, ReflectedReader>;

// The visitor for ReadWriteObject::VisitForWrite: writes the held value's text. An
// empty holder, or a type without a text form, writes nothing. The object is unused.
void WriteReflectedValue(std::any value, void* object, TextSerialiser* serial);
// The visitor for ReadWriteObject::VisitForRead: reads a value of the held value's
// type and stores it through the setter holder (a std::function<void(T, void*)>) into
// the object. A type without a text form reads nothing and leaves the field as it is.
void ReadReflectedValue(std::any value, std::any setter, void* object, TextSerialiser* serial);

// The tables, built on the first call. Text forms: every integer type in decimal,
// bool as 0 or 1, char as itself, float and double with 6 significant digits (a NaN as
// 1, an infinity as the largest finite value), std::string and OString quoted,
// Math::Vector4 as its four lanes, and a const char* written quoted (read: the text is
// passed over, the pointer kept). Other pointers and the setter kinds have no text.
ReflectedWriterTable MakeReflectedWriterTable(ReflectedValueVariant kinds);
ReflectedReaderTable MakeReflectedReaderTable(ReflectedValueVariant kinds);

} // namespace Quorvane
