// Field access by byte offset for reflected behaviour fields: ReflectedData<X, T>
// groups a getter, a setter and their pair for one field of type T in class X. The
// pair is what a TypeErasure::ReadWriteObject wraps; it holds only the offset and owns
// nothing. Behaviour classes build their field lists from these (see MetaData).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename X, typename T>
struct ReflectedData {
    // Applied to an object address, yields the T stored at address + offset.
    template <typename U>
    struct DefaultGet {
        explicit DefaultGet(int32_t offset) : mnOffset(offset) {}
        U operator()(const void* object) const {
            const unsigned char* field = static_cast<const unsigned char*>(object) + mnOffset;
            if constexpr (std::is_trivially_copyable_v<U>) {
                U value;
                std::memcpy(static_cast<void*>(&value), field, sizeof(U));
                return value;
            } else {
                return *reinterpret_cast<const U*>(field);
            }
        }
        int32_t mnOffset;
    };

    // Stores a value at object + offset (a byte copy for plain types: one byte for
    // bool, four for int and float; an assignment for the others).
    template <typename U>
    struct DefaultSet {
        explicit DefaultSet(int32_t offset) : mnOffset(offset) {}
        void operator()(U value, void* object) const {
            unsigned char* field = static_cast<unsigned char*>(object) + mnOffset;
            if constexpr (std::is_trivially_copyable_v<U>)
                std::memcpy(field, static_cast<const void*>(&value), sizeof(U));
            else
                *reinterpret_cast<U*>(field) = value;
        }
        int32_t mnOffset;
    };

    // The getter and the setter of one field, both from the same offset.
    template <typename Get, typename Set>
    struct ProxyObj {
        using ValueType = T;
        explicit ProxyObj(int32_t offset) : mGet(offset), mSet(offset) {}
        Get mGet;
        Set mSet;
    };

    using Proxy = ProxyObj<DefaultGet<T>, DefaultSet<T>>;

    // The byte offset of a data member of X. A pointer to data member is represented
    // as its offset under the Itanium C++ ABI (g++ and clang on this platform); this
    // works for classes with virtual functions, where offsetof is not defined.
    static int32_t OffsetOf(T X::*member) {
        static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers are plain offsets");
        std::ptrdiff_t offset;
        std::memcpy(&offset, &member, sizeof(offset));
        return static_cast<int32_t>(offset);
    }
};
