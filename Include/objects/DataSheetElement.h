// A data sheet value of type T (int, float, bool, char or OString) with its name.
// Owned by the DataSheet that holds it, in the engine's memory pool.
#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/OString.h"
#include "objects/DataSheetElementBase.h"

namespace Quorvane {

// The type index of each element value type, as stored in sheet files.
template <typename T>
struct DataSheetTypeIndex;
template <>
struct DataSheetTypeIndex<int> : std::integral_constant<uint32_t, 0> {};
template <>
struct DataSheetTypeIndex<float> : std::integral_constant<uint32_t, 1> {};
template <>
struct DataSheetTypeIndex<bool> : std::integral_constant<uint32_t, 2> {};
template <>
struct DataSheetTypeIndex<char> : std::integral_constant<uint32_t, 3> {};
template <>
struct DataSheetTypeIndex<OString> : std::integral_constant<uint32_t, 4> {};

template <typename T>
class DataSheetElement : public DataSheetElementBase {
public:
    static constexpr uint32_t kDataType = DataSheetTypeIndex<T>::value;

    DataSheetElement(const OString& name, const T& value) : DataSheetElementBase(name), mValue(value) {}

    uint32_t GetDataType() const override { return kDataType; }

    T mValue;
};

} // namespace Quorvane
