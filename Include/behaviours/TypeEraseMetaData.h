// The handle to one behaviour class's table of reflected fields, as Behaviour's
// GetMetaData hands it out: enumerate the field names, look a field up by name. It owns
// one small heap object referring to the class's static table (never a copy of it),
// and is copied by cloning that object; an empty handle (the base Behaviour's) has no
// fields at all.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "behaviours/ReadWriteObject.h"
#include "foundation/AutoArray.h"

namespace Quorvane::TypeErasure {

class TypeEraseMetaData {
public:
    struct Concept {
        virtual Concept* Clone() const = 0;
        // Kept for the layout of the interface; every table answers an empty handle.
        virtual TypeEraseMetaData GetEmpty() const = 0;
        // A clone of the accessor of the field with exactly that name (case matters),
        // or an empty accessor.
        virtual ReadWriteObject operator[](const char* name) const = 0;
        // The name pointers in table order (the order of the pointer values).
        virtual AutoArray<const char*> GetAllNames() const = 0;
        // Always false.
        virtual bool isThereMatch(const char* name) const = 0;
        virtual ~Concept() = default;
    };

    // Refers to a table (Table is a reference type, MetaData<X>&) that iterates as
    // pairs of (const char* name, ReadWriteObject).
    template <typename Table>
    struct Wrapper;

    TypeEraseMetaData() noexcept = default;
    // Takes ownership of a concept made with new (null: empty).
    explicit TypeEraseMetaData(Concept* pConcept) noexcept : mpConcept(pConcept) {}

    // A handle over a static table, which must outlive every handle made from it.
    template <typename Table>
    static TypeEraseMetaData Over(Table& table);

    TypeEraseMetaData(const TypeEraseMetaData& other)
        : mpConcept(other.mpConcept ? other.mpConcept->Clone() : nullptr) {}
    TypeEraseMetaData(TypeEraseMetaData&& other) noexcept : mpConcept(other.mpConcept) {
        other.mpConcept = nullptr;
    }
    // Both assignments answer a further copy by value rather than a reference.
    TypeEraseMetaData operator=(const TypeEraseMetaData& other) {
        if (this != &other) {
            delete mpConcept;
            mpConcept = other.mpConcept ? other.mpConcept->Clone() : nullptr;
        }
        return TypeEraseMetaData(*this);
    }
    TypeEraseMetaData operator=(TypeEraseMetaData&& other) noexcept {
        std::swap(mpConcept, other.mpConcept);
        return TypeEraseMetaData(*this);
    }
    ~TypeEraseMetaData() {
        delete mpConcept;
        mpConcept = nullptr;
    }

    explicit operator bool() const { return mpConcept != nullptr; }
    Concept* GetPointer() const { return mpConcept; }

    // An empty accessor on an empty handle or for a name the class does not list.
    ReadWriteObject operator[](const char* name) const { return mpConcept ? (*mpConcept)[name] : ReadWriteObject(); }
    ReadWriteObject operator[](const char* name) { return mpConcept ? (*mpConcept)[name] : ReadWriteObject(); }
    // Empty on an empty handle.
    AutoArray<const char*> GetAllNames() const {
        return mpConcept ? mpConcept->GetAllNames() : AutoArray<const char*>();
    }
    // The names in text order, as files list them: the table runs in the order of its
    // name pointers, which moves with the build's layout, so by text one set of
    // objects gives the same file in every build (readers look members up by name).
    std::vector<const char*> GetAllNamesByText() const {
        const AutoArray<const char*> table = GetAllNames();
        std::vector<const char*> names(table.begin(), table.end());
        std::sort(names.begin(), names.end(),
                  [](const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") < 0; });
        return names;
    }
    // False on an empty handle (and for every class).
    bool isThereMatch(const char* name) const { return mpConcept ? mpConcept->isThereMatch(name) : false; }

private:
    Concept* mpConcept = nullptr;
};

template <typename Table>
struct TypeEraseMetaData::Wrapper<Table&> : TypeEraseMetaData::Concept {
    explicit Wrapper(Table& table) : mTable(table) {}

    Concept* Clone() const override { return new Wrapper(mTable); }
    TypeEraseMetaData GetEmpty() const override { return TypeEraseMetaData(); }

    ReadWriteObject operator[](const char* name) const override {
        if (name == nullptr)
            return ReadWriteObject();
        // A walk comparing texts: the table is ordered by pointer value, not by text.
        for (const auto& [key, accessor] : mTable) {
            if (key != nullptr && std::strcmp(key, name) == 0)
                return accessor;
        }
        return ReadWriteObject();
    }

    AutoArray<const char*> GetAllNames() const override {
        AutoArray<const char*> names;
        for (const auto& entry : mTable)
            names.push_back(entry.first);
        return names;
    }

    bool isThereMatch(const char*) const override { return false; }

    Table& mTable;
};

template <typename Table>
TypeEraseMetaData TypeEraseMetaData::Over(Table& table) {
    return TypeEraseMetaData(new Wrapper<Table&>(table));
}

} // namespace Quorvane::TypeErasure
