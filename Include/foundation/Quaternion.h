// Math::Quaternion: the rotation of every transform and rigid body, one SSE register
// (x, y, z, w) with the vector part in x, y, z and the scalar part in w; identity
// (0, 0, 0, 1). Built from and read back as Euler angles. Magnitude, scaling and
// equality are those of Math::Vector4. Value type, no owner.
#pragma once

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <limits>

#include "foundation/Angle.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector4.h"

namespace Math {

class Quaternion {
public:
    // The identity.
    Quaternion() : mRaw(_mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f)) {}
    Quaternion(float x, float y, float z, float w) : mRaw(_mm_setr_ps(x, y, z, w)) {}
    Quaternion(__m128 raw) : mRaw(raw) {}

    Quaternion& Identity() {
        mRaw = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
        return *this;
    }

    // No range check: i must be 0 to 3 (x, y, z, w).
    float& operator[](unsigned i) { return reinterpret_cast<float*>(&mRaw)[i]; }
    float operator[](unsigned i) const { return reinterpret_cast<float const*>(&mRaw)[i]; }
    __m128 GetRaw() const { return mRaw; }

    // The zero quaternion becomes the identity; any other is scaled by Vector4's
    // approximate 1 / sqrt of its four-lane dot with itself. A quaternion so short that
    // the dot is below the smallest normal float (length under about 1e-19) has no
    // usable direction either (the estimate would give NaN), and also becomes the identity.
    Quaternion& Normalise() {
        __m128 const dot = Vector4::Dot(mRaw, mRaw);
        if (_mm_cvtss_f32(dot) < std::numeric_limits<float>::min()) return Identity();
        mRaw = _mm_mul_ps(mRaw, Vector4::InvSqrt(dot));
        return *this;
    }
    // Flips the sign bits of x, y and z; w unchanged.
    Quaternion& Conjugate() {
        mRaw = _mm_xor_ps(mRaw, _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0.0f));
        return *this;
    }

    float Dot(Quaternion b) const { return Vector4(mRaw).Dot(Vector4(b.mRaw)); }
    float Magnitude() const { return Vector4(mRaw).Magnitude(); }
    float MagnitudeSqr() const { return Vector4(mRaw).MagnitudeSqr(); }

    // Rotates v by this quaternion, which must be of unit length (it is not normalised
    // here). The w lane of the result is v.w.
    Vector4 Rotate(Vector4 v) const {
        // t = 2 (q x v); result = v + w t + (q x t)
        Vector4 t = Vector4(mRaw).Cross(v);
        t += t;
        Vector4 const qt = Vector4(mRaw).Cross(t);
        __m128 const w = _mm_shuffle_ps(mRaw, mRaw, _MM_SHUFFLE(3, 3, 3, 3));
        return Vector4(_mm_add_ps(_mm_add_ps(v.mRaw, _mm_mul_ps(w, t.mRaw)), qt.mRaw));
    }

    // this = this (x) b, the Hamilton product.
    Quaternion& operator*=(Quaternion b) {
        __m128 const a = mRaw;
        __m128 const q = b.mRaw;
        __m128 const kNegW = _mm_setr_ps(0.0f, 0.0f, 0.0f, -0.0f);
        // Terms per lane, summed in the order of the formula:
        //   x = aw bx + ax bw + ay bz - az by      w = aw bw - ax bx - ay by - az bz
        __m128 const t1 = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)), q);
        __m128 const t2 = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 2, 1, 0)), kNegW),
                                     _mm_shuffle_ps(q, q, _MM_SHUFFLE(0, 3, 3, 3)));
        __m128 const t3 = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 2, 1)), kNegW),
                                     _mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 1, 0, 2)));
        __m128 const t4 = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 1, 0, 2)),
                                     _mm_shuffle_ps(q, q, _MM_SHUFFLE(2, 0, 2, 1)));
        mRaw = _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4);
        return *this;
    }
    Quaternion operator*(Quaternion b) const {
        Quaternion r = *this;
        return r *= b;
    }

    Quaternion& operator+=(Quaternion b) {
        mRaw = _mm_add_ps(mRaw, b.mRaw);
        return *this;
    }
    Quaternion& operator-=(Quaternion b) {
        mRaw = _mm_sub_ps(mRaw, b.mRaw);
        return *this;
    }
    Quaternion& operator*=(float s) {
        mRaw = _mm_mul_ps(mRaw, _mm_set1_ps(s));
        return *this;
    }
    // One division, then a multiplication per lane.
    Quaternion& operator/=(float s) { return *this *= 1.0f / s; }
    // Flips the sign bits of all four lanes.
    Quaternion operator-() const { return Quaternion(_mm_xor_ps(mRaw, _mm_set1_ps(-0.0f))); }

    bool operator==(Quaternion b) const { return Vector4(mRaw) == Vector4(b.mRaw); }
    bool operator!=(Quaternion b) const { return !(*this == b); }

    // The rotation about z by the third angle, after y by the second, after x by the
    // first. Half-angle sines and cosines and the products in double precision.
    static Quaternion FromEuler(Angle x, Angle y, Angle z) {
        double const fHalfX = double(x.Radians()) * 0.5;
        double const fHalfY = double(y.Radians()) * 0.5;
        double const fHalfZ = double(z.Radians()) * 0.5;
        double const sx = std::sin(fHalfX), cx = std::cos(fHalfX);
        double const sy = std::sin(fHalfY), cy = std::cos(fHalfY);
        double const sz = std::sin(fHalfZ), cz = std::cos(fHalfZ);
        return Quaternion(float(sx * cy * cz - cx * sy * sz), float(cx * sy * cz + sx * cy * sz),
                          float(cx * cy * sz - sx * sy * cz), float(cx * cy * cz + sx * sy * sz));
    }

    // (roll about x, pitch about y, yaw about z, 0) in degrees. The pitch's sine is
    // clamped to [-1, 1], so rounding past a quarter turn gives exactly 90, not NaN.
    Vector4 ToEuler() const {
        float const x = (*this)[0], y = (*this)[1], z = (*this)[2], w = (*this)[3];
        // Products of two components in single precision, the sums in double.
        auto const twice = [](float a, float b) { return 2.0 * (double(a) + double(b)); };
        double const roll = std::atan2(twice(w * x, y * z), 1.0 - twice(x * x, y * y));
        double const sinPitch = std::clamp(2.0 * (double(w * y) - double(z * x)), -1.0, 1.0);
        double const pitch = std::asin(sinPitch);
        double const yaw = std::atan2(twice(w * z, x * y), 1.0 - twice(y * y, z * z));
        return Vector4(float(roll) * Angle::RadToDeg, float(pitch) * Angle::RadToDeg, float(yaw) * Angle::RadToDeg,
                       0.0f);
    }

    // The rotation matrix for column vectors (for a unit quaternion); for another length
    // the upper part is scaled by the squared length and element [3][3] equals it.
    Matrix4 Matrix() const {
        float const x = (*this)[0], y = (*this)[1], z = (*this)[2], w = (*this)[3];
        Matrix4 a(w, -z, -y, x, z, w, x, y, -y, x, -w, z, -x, -y, z, w);
        Matrix4 const b(w, -z, y, -x, z, w, -x, -y, y, -x, -w, z, x, y, z, w);
        return a *= b;
    }

private:
    __m128 mRaw;
};

} // namespace Math
