// The table of reflected fields of one behaviour class X: field name (the address of
// the class's name literal, never copied) to field accessor. Each GetMetaData override
// of X keeps one as a function-local static and hands out TypeEraseMetaData handles
// over it. The map is ordered by the names' pointer values, not by their texts; every
// lookup compares texts, so nothing may depend on the order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <type_traits>
#include <utility>

#include "behaviours/ReadWriteObject.h"
#include "behaviours/ReflectedData.h"

template <typename X>
class MetaData {
public:
    using Field = std::pair<const char*, Quorvane::TypeErasure::ReadWriteObject>;
    using Map = std::map<const char*, Quorvane::TypeErasure::ReadWriteObject>;

    MetaData() = default;
    // Inserts the fields in list order, each accessor cloned; a name pointer already
    // present keeps its first accessor.
    MetaData(std::initializer_list<Field> fields) {
        for (const Field& field : fields)
            mFields.insert(field);
    }

    Map::const_iterator begin() const { return mFields.begin(); }
    Map::const_iterator end() const { return mFields.end(); }
    std::size_t size() const { return mFields.size(); }
    const Map& GetMap() const { return mFields; }

private:
    Map mFields;
};

// One entry of X's field list: the name and an accessor over the field's offset. X is
// named explicitly (MakeReflectedField<X>("mfSpeed", &X::mfSpeed)) so that a field
// declared in a base class is placed by its offset within X.
template <typename X, typename T, typename Owner>
    requires(std::is_base_of_v<Owner, X>)
typename MetaData<X>::Field MakeReflectedField(const char* name, T Owner::*member) {
    using Data = ReflectedData<X, T>;
    T X::*inX = member;
    return {name, Quorvane::TypeErasure::ReadWriteObject(typename Data::Proxy(Data::OffsetOf(inX)))};
}
