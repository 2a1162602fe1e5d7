// Math::Vector4: the engine's workhorse value (positions, scales, velocities, colours,
// directions, matrix rows, quaternion storage) in one 16-byte aligned SSE register of
// four floats. Value type, no owner; pass and return it by value. Swizzle members
// (v.x, v.zyx, v.xxyy ...) name lanes; the generated list is in Vector4Swizzles.inl.
// Dot products and magnitudes use all four lanes: clear w first for a 3D length.
// A lane member such as v.x is a swizzle object that reads as a float: where a float
// type must be deduced (std::max, printf) write float(v.x) or v[0].
#pragma once

#include <cstring>
#include <immintrin.h>

#include "foundation/Vector2.h"
#include "foundation/Vector3.h"

namespace Math {

class Matrix4;
class Quaternion;

class Vector4 {
public:
    // The lanes by name; lane 0 is x.
    struct DataMember {
        DataMember() = default;
        explicit DataMember(__m128 raw) { std::memcpy(static_cast<void*>(this), &raw, sizeof(raw)); }
        float x;
        float y;
        float z;
        float w;
    };

    // A swizzle shares the vector's register; its template arguments are the lanes it
    // reads, in order.
    template <unsigned... I>
    struct Swizzle;

    // A single lane reads as its float; assigning a float replaces that lane only.
    template <unsigned I>
    struct Swizzle<I> {
        static_assert(I < 4);
        // Shuffle immediate that exchanges lane I with lane 0.
        static constexpr int shuffleMask = I == 0   ? 0xE4
                                           : I == 1 ? 0xE1
                                           : I == 2 ? 0xC6
                                                    : 0x27;
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        // Copies this lane only: the members share one register, and a whole copy would
        // overwrite the other three lanes too.
        Swizzle& operator=(Swizzle const& o) {
            mRaw = _mm_blend_ps(mRaw, o.mRaw, 1 << I);
            return *this;
        }
        Swizzle& operator=(float f) {
            mRaw = _mm_insert_ps(mRaw, _mm_set_ss(f), I << 4);
            return *this;
        }
        Swizzle& operator+=(float f) { return *this = float(*this) + f; }
        Swizzle& operator-=(float f) { return *this = float(*this) - f; }
        Swizzle& operator*=(float f) { return *this = float(*this) * f; }
        Swizzle& operator/=(float f) { return *this = float(*this) / f; }
        operator float() const { return _mm_cvtss_f32(_mm_shuffle_ps(mRaw, mRaw, shuffleMask)); }

        __m128 mRaw;
    };

    template <unsigned I0, unsigned I1>
    struct Swizzle<I0, I1> {
        static_assert(I0 < 4 && I1 < 4);
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        // Copies the lanes the pattern names and leaves the others.
        Swizzle& operator=(Swizzle const& o) {
            mRaw = _mm_blend_ps(mRaw, o.mRaw, (1 << I0) | (1 << I1));
            return *this;
        }
        operator Vector2() const { return Vector2(Lane<I0>(mRaw), Lane<I1>(mRaw)); }

        __m128 mRaw;
    };

    template <unsigned I0, unsigned I1, unsigned I2>
    struct Swizzle<I0, I1, I2> {
        static_assert(I0 < 4 && I1 < 4 && I2 < 4);
        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        Swizzle& operator=(Swizzle const& o) {
            mRaw = _mm_blend_ps(mRaw, o.mRaw, (1 << I0) | (1 << I1) | (1 << I2));
            return *this;
        }
        operator Vector3() const { return Vector3(Lane<I0>(mRaw), Lane<I1>(mRaw), Lane<I2>(mRaw)); }

        __m128 mRaw;
    };

    template <unsigned I0, unsigned I1, unsigned I2, unsigned I3>
    struct Swizzle<I0, I1, I2, I3> {
        static_assert(I0 < 4 && I1 < 4 && I2 < 4 && I3 < 4);
        // Shuffle immediate that gathers lanes (I0, I1, I2, I3).
        static constexpr int shuffleRead = I0 + 4 * I1 + 16 * I2 + 64 * I3;
        // For a permutation, the inverse shuffle: it puts lane k of a value back into lane Ik.
        static constexpr int shuffleWrite = (0 << 2 * I0) | (1 << 2 * I1) | (2 << 2 * I2) | (3 << 2 * I3);

        Swizzle() = default;
        Swizzle(Swizzle const&) = default;
        // Copies the lanes the pattern names: the whole vector when it names all four.
        Swizzle& operator=(Swizzle const& o) {
            constexpr int kLanes = (1 << I0) | (1 << I1) | (1 << I2) | (1 << I3);
            if constexpr (kLanes == 0xF) {
                mRaw = o.mRaw;
            } else {
                mRaw = _mm_blend_ps(mRaw, o.mRaw, kLanes);
            }
            return *this;
        }

        // Lane k of the result is lane Ik of the vector.
        __m128 GetRaw() const {
            // A few patterns have a dedicated instruction; each equals the general shuffle.
            if constexpr (shuffleRead == 0xE4) {
                return mRaw;
            } else if constexpr (shuffleRead == 0x50) { // x x y y
                return _mm_unpacklo_ps(mRaw, mRaw);
            } else if constexpr (shuffleRead == 0xFA) { // z z w w
                return _mm_unpackhi_ps(mRaw, mRaw);
            } else if constexpr (shuffleRead == 0x44) { // x y x y
                return _mm_movelh_ps(mRaw, mRaw);
            } else if constexpr (shuffleRead == 0xEE) { // z w z w
                return _mm_movehl_ps(mRaw, mRaw);
            } else if constexpr (shuffleRead == 0xA0) { // x x z z
                return _mm_moveldup_ps(mRaw);
            } else if constexpr (shuffleRead == 0xF5) { // y y w w
                return _mm_movehdup_ps(mRaw);
            } else {
                return _mm_shuffle_ps(mRaw, mRaw, shuffleRead);
            }
        }
        // The register as stored, whatever the pattern.
        __m128 _GetRawUnshuf() const { return mRaw; }
        operator Vector4() const { return Vector4(GetRaw()); }

        __m128 mRaw;
    };

    union {
        __m128 mRaw;
        DataMember mData;
#include "foundation/Vector4Swizzles.inl"
    };

    // Copying assigns the whole register (the swizzle members copy only their own lanes).
    using BitwiseRelocatable = Vector4;

    Vector4() : mRaw(_mm_setzero_ps()) {}
    Vector4(float v) : mRaw(_mm_set1_ps(v)) {}
    Vector4(float fx, float fy, float fz, float fw) : mRaw(_mm_setr_ps(fx, fy, fz, fw)) {}
    Vector4(__m128 raw) : mRaw(raw) {}
    Vector4(Vector2 const& v, float fz, float fw) : mRaw(_mm_setr_ps(v.x, v.y, fz, fw)) {}
    Vector4(Vector3 const& v, float fw) : mRaw(_mm_setr_ps(v.mData.x, v.mData.y, v.mData.z, fw)) {}
    Vector4(Vector4 const&) = default;
    Vector4& operator=(Vector4 const& o) {
        mRaw = o.mRaw;
        return *this;
    }

    // No range check: i must be 0 to 3.
    float& operator[](unsigned i) { return reinterpret_cast<float*>(&mRaw)[i]; }
    float operator[](unsigned i) const { return reinterpret_cast<float const*>(&mRaw)[i]; }

    __m128 GetRaw() const { return mRaw; }

    // Four-lane dot product: w takes part.
    float MagnitudeSqr() const { return _mm_cvtss_f32(Dot(mRaw, mRaw)); }
    float Magnitude() const { return _mm_cvtss_f32(_mm_sqrt_ss(Dot(mRaw, mRaw))); }
    float Dot(Vector4 b) const { return _mm_cvtss_f32(Dot(mRaw, b.mRaw)); }

    // a *= InvSqrt(a.a) in all four lanes (about 1e-7 relative error); no guard, so the
    // zero vector gives non-finite lanes.
    Vector4& Normalise() {
        mRaw = _mm_mul_ps(mRaw, InvSqrt(Dot(mRaw, mRaw)));
        return *this;
    }
    // Approximate 1 / lane (one Newton step); lanes within [-1e-7, 1e-7], and NaN lanes,
    // become exactly 0.
    Vector4& Reciprocal() {
        mRaw = GuardedReciprocal(mRaw);
        return *this;
    }
    // Cross product of the xyz parts; w of the result is 0 (for finite inputs).
    Vector4& Cross(Vector4 b) {
        // s(v) = (v.z, v.x, v.y, v.w); result = s(s(a) * b - s(b) * a)
        constexpr int kRotate = _MM_SHUFFLE(3, 1, 0, 2);
        __m128 const t = _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(mRaw, mRaw, kRotate), b.mRaw),
                                    _mm_mul_ps(_mm_shuffle_ps(b.mRaw, b.mRaw, kRotate), mRaw));
        mRaw = _mm_shuffle_ps(t, t, kRotate);
        return *this;
    }
    // a = b x a.Dot(b) x guarded reciprocal of b.Dot(b): onto the zero vector gives zero.
    Vector4& Project(Vector4 b) {
        __m128 const dotAB = Dot(mRaw, b.mRaw);
        __m128 const dotBB = Dot(b.mRaw, b.mRaw);
        mRaw = _mm_mul_ps(_mm_mul_ps(b.mRaw, dotAB), GuardedReciprocal(dotBB));
        return *this;
    }

    // (x - b.x, y + b.y, z - b.z, w + b.w), in place.
    Vector4& AddSub(Vector4 b) {
        mRaw = _mm_addsub_ps(mRaw, b.mRaw);
        return *this;
    }
    // (x + y, z + w, b.x + b.y, b.z + b.w), in place.
    Vector4& HorizontalAdd(Vector4 b) {
        mRaw = _mm_hadd_ps(mRaw, b.mRaw);
        return *this;
    }
    // (x - y, z - w, b.x - b.y, b.z - b.w), in place.
    Vector4& HorizontalSub(Vector4 b) {
        mRaw = _mm_hsub_ps(mRaw, b.mRaw);
        return *this;
    }
    // a = b * c + a, one fused multiply-add per lane (a single rounding).
    Vector4& MultiplyAdd(Vector4 b, Vector4 c) {
        mRaw = _mm_fmadd_ps(b.mRaw, c.mRaw, mRaw);
        return *this;
    }
    // a = a - b * c, one fused negated multiply-add per lane.
    Vector4& MultiplySub(Vector4 b, Vector4 c) {
        mRaw = _mm_fnmadd_ps(b.mRaw, c.mRaw, mRaw);
        return *this;
    }
    // Row i = (lane i of a) * b. Defined in foundation/Matrix4.h.
    inline Matrix4 Outer(Vector4 b) const;

    Vector4& operator+=(Vector4 b) {
        mRaw = _mm_add_ps(mRaw, b.mRaw);
        return *this;
    }
    Vector4& operator-=(Vector4 b) {
        mRaw = _mm_sub_ps(mRaw, b.mRaw);
        return *this;
    }
    Vector4& operator*=(Vector4 b) {
        mRaw = _mm_mul_ps(mRaw, b.mRaw);
        return *this;
    }
    Vector4& operator*=(float s) {
        mRaw = _mm_mul_ps(mRaw, _mm_set1_ps(s));
        return *this;
    }
    // One division, then a multiplication per lane.
    Vector4& operator/=(float s) { return *this *= 1.0f / s; }
    // Flips the sign bit of all four lanes.
    Vector4 operator-() const { return Vector4(_mm_xor_ps(mRaw, _mm_set1_ps(-0.0f))); }

    // Lane by lane |a - b| <= 1e-7 x max(|a|, |b|) (see RelativeEqual).
    bool operator==(Vector4 b) const { return LanesEqual(mRaw, b.mRaw); }
    bool operator!=(Vector4 b) const { return !(*this == b); }

private:
    friend class Matrix4;
    friend class Quaternion;

    template <unsigned I>
    static float Lane(__m128 v) {
        if constexpr (I == 0) {
            return _mm_cvtss_f32(v);
        } else {
            return _mm_cvtss_f32(_mm_shuffle_ps(v, v, I));
        }
    }

    // Four-lane dot product broadcast to all lanes.
    static __m128 Dot(__m128 u, __m128 v) { return _mm_dp_ps(u, v, 0xFF); }

    // Per-lane 1 / sqrt(v): hardware estimate r, then (3 - v r r) (0.5 r).
    static __m128 InvSqrt(__m128 v) {
        static __m128 const kThree = _mm_set1_ps(3.0f);
        static __m128 const kHalf = _mm_set1_ps(0.5f);
        __m128 const r = _mm_rsqrt_ps(v);
        __m128 const vrr = _mm_mul_ps(_mm_mul_ps(v, r), r);
        return _mm_mul_ps(_mm_sub_ps(kThree, vrr), _mm_mul_ps(kHalf, r));
    }

    // Per-lane 1 / v: hardware estimate r kept where |v| > 1e-7, then r = 2r - r r v.
    // The mask is applied again after the Newton step, so a NaN lane also ends at 0
    // (0 x NaN would otherwise bring the NaN back). Beyond |v| = 2^62, r r underflows
    // and the step would double r, so there r (r v) is used instead.
    static __m128 GuardedReciprocal(__m128 v) {
        static __m128 const kAbove = _mm_castsi128_ps(_mm_set1_epi32(0x33D6BF95));      //  1e-7
        static __m128 const kBelow = _mm_castsi128_ps(_mm_set1_epi32(int(0xB3D6BF95))); // -1e-7
        static __m128 const kLarge = _mm_set1_ps(0x1p62f);
        __m128 const keep = _mm_or_ps(_mm_cmpgt_ps(v, kAbove), _mm_cmplt_ps(v, kBelow));
        __m128 const large = _mm_cmpgt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), v), kLarge);
        __m128 r = _mm_and_ps(_mm_rcp_ps(v), keep);
        __m128 const rrv = _mm_blendv_ps(_mm_mul_ps(_mm_mul_ps(r, r), v), _mm_mul_ps(r, _mm_mul_ps(r, v)), large);
        r = _mm_sub_ps(_mm_add_ps(r, r), rrv);
        return _mm_and_ps(r, keep);
    }

    static bool LanesEqual(__m128 a, __m128 b) {
        __m128 const kSign = _mm_set1_ps(-0.0f);
        __m128 const kTolerance = _mm_set1_ps(kEqualityTolerance);
        __m128 const diff = _mm_andnot_ps(kSign, _mm_sub_ps(a, b));
        __m128 const larger = _mm_max_ps(_mm_andnot_ps(kSign, a), _mm_andnot_ps(kSign, b));
        __m128 const kInfinity = _mm_set1_ps(__builtin_inff());
        __m128 const close = _mm_and_ps(_mm_cmpge_ps(_mm_mul_ps(kTolerance, larger), diff), _mm_cmplt_ps(diff, kInfinity));
        __m128 const match = _mm_or_ps(_mm_cmpeq_ps(a, b), close);
        return _mm_movemask_ps(match) == 0xF;
    }
};

inline Vector4 operator+(Vector4 a, Vector4 b) { return a += b; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return a -= b; }
inline Vector4 operator*(Vector4 a, Vector4 b) { return a *= b; }
inline Vector4 operator*(Vector4 a, float s) { return a *= s; }
inline Vector4 operator*(float s, Vector4 a) { return a *= s; }
inline Vector4 operator/(Vector4 a, float s) { return a /= s; }

// Vector3's four-lane swizzles: lane k is lane Ik, the selector 3 reads as 0 and 4 as 1.
template <unsigned I0, unsigned I1, unsigned I2, unsigned I3>
inline Vector3::Swizzle<I0, I1, I2, I3>::operator Vector4() const {
    float const fLast = I3 < 3 ? mafData[I3 < 3 ? I3 : 0] : (I3 == 4 ? 1.0f : 0.0f);
    return Vector4(mafData[I0], mafData[I1], mafData[I2], fLast);
}

} // namespace Math
