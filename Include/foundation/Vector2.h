// Math::Vector2: two plain floats, used where a pair of values is stored (uniform
// overrides, serialised fields, a few game values). Value type, no owner, no swizzles.
#pragma once

#include <cmath>

#include "foundation/RelativeEqual.h"

namespace Math {

class Vector2 {
public:
    struct DataMembers {
        float x;
        float y;
    };

    union {
        DataMembers mData;
        struct {
            float x;
            float y;
        };
    };

    Vector2() : mData{0.0f, 0.0f} {}
    Vector2(float v) : mData{v, v} {}
    Vector2(float fx, float fy) : mData{fx, fy} {}

    // No range check: i must be 0 or 1.
    float& operator[](unsigned i) { return i == 0 ? x : y; }
    float const& operator[](unsigned i) const { return i == 0 ? x : y; }

    float MagnitudeSqr() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(MagnitudeSqr()); }
    float Dot(Vector2 b) const { return x * b.x + y * b.y; }
    // The z of the three-dimensional cross product of (x, y, 0) and (b.x, b.y, 0).
    float Cross(Vector2 b) const { return x * b.y - y * b.x; }

    // As Vector3: exact square root and division; the zero vector gives non-finite lanes.
    Vector2& Normalise() { return *this *= 1.0f / std::sqrt(MagnitudeSqr()); }
    // a = b x (a.Dot(b) / b.Dot(b)); projecting onto the zero vector divides by zero.
    Vector2& Project(Vector2 b) {
        float const fScale = Dot(b) / b.Dot(b);
        x = b.x * fScale;
        y = b.y * fScale;
        return *this;
    }

    Vector2& operator+=(Vector2 const& b) { x += b.x; y += b.y; return *this; }
    Vector2& operator-=(Vector2 const& b) { x -= b.x; y -= b.y; return *this; }
    Vector2& operator*=(Vector2 const& b) { x *= b.x; y *= b.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // One division, then a multiplication per lane.
    Vector2& operator/=(float s) { return *this *= 1.0f / s; }

    bool operator==(Vector2 const& b) const { return RelativeEqual(x, b.x) && RelativeEqual(y, b.y); }
    bool operator!=(Vector2 const& b) const { return !(*this == b); }
};

inline Vector2 operator+(Vector2 a, Vector2 const& b) { return a += b; }
inline Vector2 operator-(Vector2 a, Vector2 const& b) { return a -= b; }
inline Vector2 operator*(Vector2 a, Vector2 const& b) { return a *= b; }
inline Vector2 operator*(Vector2 a, float s) { return a *= s; }
inline Vector2 operator*(float s, Vector2 a) { return a *= s; }
inline Vector2 operator/(Vector2 a, float s) { return a /= s; }

} // namespace Math
