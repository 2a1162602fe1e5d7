// Math::Vector3: three plain floats (no fourth lane), used where three values are
// stored. Value type, no owner. Swizzle members (v.x, v.zyx, v.xyz1 ...) name lanes;
// the generated list is in Vector3Swizzles.inl. Reading a four-lane swizzle as a
// Vector4 needs foundation/Vector4.h.
#pragma once

#include <cmath>

#include "foundation/RelativeEqual.h"
#include "foundation/Vector2.h"

namespace Math {

class Vector4;

class Vector3 {
public:
    struct DataMembers {
        float x;
        float y;
        float z;
    };

    // A swizzle shares the vector's storage; its template arguments are the lanes it
    // reads, in order. In the fourth place of a four-lane pattern, 3 reads as the
    // constant 0 and 4 as the constant 1.
    template <unsigned... I>
    struct Swizzle;

    // A single lane reads as a reference to its float.
    template <unsigned I>
    struct Swizzle<I> {
        static_assert(I < 3);
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        // Copies this lane only; the other lanes are not part of the pattern.
        Swizzle& operator=(Swizzle const& o) { mafData[I] = o.mafData[I]; return *this; }
        Swizzle& operator=(float f) { mafData[I] = f; return *this; }
        Swizzle& operator+=(float f) { mafData[I] += f; return *this; }
        Swizzle& operator-=(float f) { mafData[I] -= f; return *this; }
        Swizzle& operator*=(float f) { mafData[I] *= f; return *this; }
        Swizzle& operator/=(float f) { mafData[I] /= f; return *this; }
        operator float&() { return mafData[I]; }
        operator float const&() const { return mafData[I]; }

        float mafData[3];
    };

    template <unsigned I0, unsigned I1>
    struct Swizzle<I0, I1> {
        static_assert(I0 < 3 && I1 < 3);
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        // Copies the lanes the pattern names and leaves the others.
        Swizzle& operator=(Swizzle const& o) {
            mafData[I0] = o.mafData[I0];
            mafData[I1] = o.mafData[I1];
            return *this;
        }
        operator Vector2() const { return Vector2(mafData[I0], mafData[I1]); }

        float mafData[3];
    };

    template <unsigned I0, unsigned I1, unsigned I2>
    struct Swizzle<I0, I1, I2> {
        static_assert(I0 < 3 && I1 < 3 && I2 < 3);
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        Swizzle& operator=(Swizzle const& o) {
            mafData[I0] = o.mafData[I0];
            mafData[I1] = o.mafData[I1];
            mafData[I2] = o.mafData[I2];
            return *this;
        }
        operator Vector3() const { return Vector3(mafData[I0], mafData[I1], mafData[I2]); }

        float mafData[3];
    };

    template <unsigned I0, unsigned I1, unsigned I2, unsigned I3>
    struct Swizzle<I0, I1, I2, I3> {
        static_assert(I0 < 3 && I1 < 3 && I2 < 3 && I3 < 5);
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        Swizzle& operator=(Swizzle const& o) {
            mafData[I0] = o.mafData[I0];
            mafData[I1] = o.mafData[I1];
            mafData[I2] = o.mafData[I2];
            if constexpr (I3 < 3) mafData[I3] = o.mafData[I3];
            return *this;
        }
        // Defined in foundation/Vector4.h. (x, y, z, 1) for the pattern xyz1.
        operator Vector4() const;

        float mafData[3];
    };

    union {
        DataMembers mData;
#include "foundation/Vector3Swizzles.inl"
    };

    // Copying assigns all three lanes (the swizzle members copy only their own lanes).
    using BitwiseRelocatable = Vector3;

    Vector3() : mData{0.0f, 0.0f, 0.0f} {}
    Vector3(float fx, float fy, float fz) : mData{fx, fy, fz} {}
    Vector3(Vector2 const& v, float fz) : mData{v.x, v.y, fz} {}
    Vector3(Vector3 const&) = default;
    Vector3& operator=(Vector3 const& o) { mData = o.mData; return *this; }

    // No range check: i must be 0 to 2.
    float& operator[](unsigned i) { return xyz.mafData[i]; }
    float const& operator[](unsigned i) const { return xyz.mafData[i]; }

    float MagnitudeSqr() const { return mData.x * mData.x + mData.y * mData.y + mData.z * mData.z; }
    float Magnitude() const { return std::sqrt(MagnitudeSqr()); }
    float Dot(Vector3 const& b) const {
        return mData.x * b.mData.x + mData.y * b.mData.y + mData.z * b.mData.z;
    }

    // a *= 1 / sqrt(MagnitudeSqr), exact square root and division; the zero vector
    // gives non-finite lanes.
    Vector3& Normalise() { return *this *= 1.0f / std::sqrt(MagnitudeSqr()); }
    // Each lane 1 / lane, unguarded: a zero lane becomes infinite.
    Vector3& Reciprocal() {
        mData = DataMembers{1.0f / mData.x, 1.0f / mData.y, 1.0f / mData.z};
        return *this;
    }
    Vector3& Cross(Vector3 const& b) {
        DataMembers const& a = mData;
        mData = DataMembers{a.y * b.mData.z - a.z * b.mData.y, a.z * b.mData.x - a.x * b.mData.z,
                            a.x * b.mData.y - a.y * b.mData.x};
        return *this;
    }
    // a = b x (a.Dot(b) / b.Dot(b)); projecting onto the zero vector divides by zero.
    Vector3& Project(Vector3 const& b) {
        float const fScale = Dot(b) / b.Dot(b);
        mData = DataMembers{b.mData.x * fScale, b.mData.y * fScale, b.mData.z * fScale};
        return *this;
    }

    Vector3& operator+=(Vector3 const& b) {
        mData.x += b.mData.x; mData.y += b.mData.y; mData.z += b.mData.z;
        return *this;
    }
    Vector3& operator-=(Vector3 const& b) {
        mData.x -= b.mData.x; mData.y -= b.mData.y; mData.z -= b.mData.z;
        return *this;
    }
    Vector3& operator*=(Vector3 const& b) {
        mData.x *= b.mData.x; mData.y *= b.mData.y; mData.z *= b.mData.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        mData.x *= s; mData.y *= s; mData.z *= s;
        return *this;
    }
    // One division, then a multiplication per lane.
    Vector3& operator/=(float s) { return *this *= 1.0f / s; }
    Vector3 operator-() const { return Vector3(mData.x * -1.0f, mData.y * -1.0f, mData.z * -1.0f); }

    bool operator==(Vector3 const& b) const {
        return RelativeEqual(mData.x, b.mData.x) && RelativeEqual(mData.y, b.mData.y) &&
               RelativeEqual(mData.z, b.mData.z);
    }
    bool operator!=(Vector3 const& b) const { return !(*this == b); }
};

inline Vector3 operator+(Vector3 a, Vector3 const& b) { return a += b; }
inline Vector3 operator-(Vector3 a, Vector3 const& b) { return a -= b; }
inline Vector3 operator*(Vector3 a, Vector3 const& b) { return a *= b; }
inline Vector3 operator*(Vector3 a, float s) { return a *= s; }
inline Vector3 operator*(float s, Vector3 a) { return a *= s; }
inline Vector3 operator/(Vector3 a, float s) { return a /= s; }

} // namespace Math
