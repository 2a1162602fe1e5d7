// Static-polymorphism layer between Serialiser and each concrete serialiser:
// generic code can write `serial.Write(value)` / `serial.Read(value)` for any
// serialiser type without virtual calls. T is the concrete serialiser class.
#pragma once

#include "runtime/Serialiser.h"

namespace Quorvane {

template <typename T>
class SerialiserBase : public Serialiser {
public:
    template <typename V>
    T& Write(const V& value) {
        return static_cast<T&>(*this) << value;
    }
    template <typename V>
    T& Read(V& value) {
        return static_cast<T&>(*this) >> value;
    }

protected:
    SerialiserBase() = default;
};

} // namespace Quorvane
