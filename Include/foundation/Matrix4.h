// Math::Matrix4: the transform matrix of transforms, colliders, cameras and the
// renderer: four Vector4 rows (row-major) acting on column vectors, M x v having lane i
// = the four-lane dot of row i with v. A transform keeps its translation in lane w of
// rows 0 to 2, and row 3 of an affine matrix is (0, 0, 0, 1). Value type, no owner.
// Also the rotation builders RotateX ... RotZTrans (angles as Math::Angle, radians inside).
#pragma once

#include <cmath>
#include <immintrin.h>

#include "foundation/Angle.h"
#include "foundation/Degrees.h"
#include "foundation/Radians.h"
#include "foundation/Vector4.h"

namespace Math {

class Matrix4 {
public:
    // The identity.
    Matrix4()
        : mRows{Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f),
                Vector4(0.0f, 0.0f, 1.0f, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f)} {}
    Matrix4(Vector4 const (&rows)[4]) : mRows{rows[0], rows[1], rows[2], rows[3]} {}
    // Row-major: v[0..3] is row 0.
    Matrix4(float const (&v)[16])
        : mRows{Vector4(_mm_loadu_ps(v)), Vector4(_mm_loadu_ps(v + 4)), Vector4(_mm_loadu_ps(v + 8)),
                Vector4(_mm_loadu_ps(v + 12))} {}
    // Row-major: the first four values are row 0.
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
            float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : mRows{Vector4(m00, m01, m02, m03), Vector4(m10, m11, m12, m13), Vector4(m20, m21, m22, m23),
                Vector4(m30, m31, m32, m33)} {}
    Matrix4(Vector4 const& r0, Vector4 const& r1, Vector4 const& r2, Vector4 const& r3)
        : mRows{r0, r1, r2, r3} {}

    // Copying assigns the four rows.
    using BitwiseRelocatable = Matrix4;

    Matrix4& Identity() { return *this = Matrix4(); }
    Matrix4& Transpose() {
        _MM_TRANSPOSE4_PS(mRows[0].mRaw, mRows[1].mRaw, mRows[2].mRaw, mRows[3].mRaw);
        return *this;
    }

    // No range check: i must be 0 to 3.
    Vector4 GetRow(unsigned i) const { return mRows[i]; }
    Vector4 GetColumn(unsigned i) const { return Vector4(mRows[0][i], mRows[1][i], mRows[2][i], mRows[3][i]); }

    // Element i in row-major order: row i / 4, column i mod 4. No range check.
    float& operator[](unsigned i) { return mRows[i >> 2][i & 3]; }
    float operator[](unsigned i) const { return mRows[i >> 2][i & 3]; }

    Matrix4& operator+=(Matrix4 b) {
        for (unsigned i = 0; i < 4; ++i) mRows[i] += b.mRows[i];
        return *this;
    }
    Matrix4& operator-=(Matrix4 b) {
        for (unsigned i = 0; i < 4; ++i) mRows[i] -= b.mRows[i];
        return *this;
    }
    // this = this x b. b is a copy, so m *= m is correct. Each row r becomes
    // (r.w b3 + r.z b2) + (r.y b1 + r.x b0), each term a broadcast lane times a row of b.
    Matrix4& operator*=(Matrix4 b) {
#if defined(__AVX__)
        // Two rows per 256-bit register, every row of b in both halves: the same
        // multiplications and additions in the same order, half as many instructions.
        float* const rows = reinterpret_cast<float*>(mRows);
        auto const both = [](__m128 v) { return _mm256_insertf128_ps(_mm256_castps128_ps256(v), v, 1); };
        __m256 const b0 = both(b.mRows[0].mRaw);
        __m256 const b1 = both(b.mRows[1].mRaw);
        __m256 const b2 = both(b.mRows[2].mRaw);
        __m256 const b3 = both(b.mRows[3].mRaw);
        auto const pair = [&](__m256 r) {
            __m256 const high = _mm256_add_ps(_mm256_mul_ps(_mm256_permute_ps(r, 0xFF), b3),
                                              _mm256_mul_ps(_mm256_permute_ps(r, 0xAA), b2));
            __m256 const low = _mm256_add_ps(_mm256_mul_ps(_mm256_permute_ps(r, 0x55), b1),
                                             _mm256_mul_ps(_mm256_permute_ps(r, 0x00), b0));
            return _mm256_add_ps(high, low);
        };
        __m256 const r01 = pair(_mm256_loadu_ps(rows));
        __m256 const r23 = pair(_mm256_loadu_ps(rows + 8));
        _mm256_storeu_ps(rows, r01);
        _mm256_storeu_ps(rows + 8, r23);
#else
        __m128 const b0 = b.mRows[0].mRaw, b1 = b.mRows[1].mRaw, b2 = b.mRows[2].mRaw, b3 = b.mRows[3].mRaw;
        auto const row = [&](__m128 r) {
            __m128 const high = _mm_add_ps(_mm_mul_ps(Broadcast<3>(r), b3), _mm_mul_ps(Broadcast<2>(r), b2));
            __m128 const low = _mm_add_ps(_mm_mul_ps(Broadcast<1>(r), b1), _mm_mul_ps(Broadcast<0>(r), b0));
            return _mm_add_ps(high, low);
        };
        mRows[0].mRaw = row(mRows[0].mRaw);
        mRows[1].mRaw = row(mRows[1].mRaw);
        mRows[2].mRaw = row(mRows[2].mRaw);
        mRows[3].mRaw = row(mRows[3].mRaw);
#endif
        return *this;
    }
    Matrix4& operator*=(float s) {
        for (Vector4& row : mRows) row *= s;
        return *this;
    }
    // One division, then a multiplication per element.
    Matrix4& operator/=(float s) { return *this *= 1.0f / s; }

    // M x v: lane i is the four-lane dot of row i with v.
    Vector4 operator*(Vector4 v) const {
        __m128 const x = _mm_dp_ps(mRows[0].mRaw, v.mRaw, 0xF1);
        __m128 const y = _mm_dp_ps(mRows[1].mRaw, v.mRaw, 0xF2);
        __m128 const z = _mm_dp_ps(mRows[2].mRaw, v.mRaw, 0xF4);
        __m128 const w = _mm_dp_ps(mRows[3].mRaw, v.mRaw, 0xF8);
        return Vector4(_mm_or_ps(_mm_or_ps(x, y), _mm_or_ps(z, w)));
    }

    // Row by row with Vector4 equality (relative tolerance), stopping at the first unequal row.
    bool operator==(Matrix4 b) const {
        for (unsigned i = 0; i < 4; ++i) {
            if (mRows[i] != b.mRows[i]) return false;
        }
        return true;
    }
    bool operator!=(Matrix4 b) const { return !(*this == b); }

    // Inverts in place a matrix of rotation, per-axis scale and translation (its upper
    // three-by-three part with mutually orthogonal columns); row 3 is not read and
    // becomes (0, 0, 0, 1). A column of (nearly) zero length, squared length within
    // 1e-7, gives a zero row instead of infinities. Sheared matrices are not inverted.
    Matrix4& AffineInverse() {
        __m128 const e = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
        __m128 const r0 = mRows[0].mRaw;
        __m128 const r1 = mRows[1].mRaw;
        __m128 const r2 = mRows[2].mRaw;
        // Lanes 0 to 2: the squared length of each column, the squared scale.
        __m128 s = _mm_fmadd_ps(r0, r0, e);
        s = _mm_fmadd_ps(r1, r1, s);
        s = _mm_fmadd_ps(r2, r2, s);
        __m128 const inv = _mm_blend_ps(Vector4::GuardedReciprocal(s), _mm_setzero_ps(), 0x8);
        // Each column over its squared length; the translation lane cleared.
        __m128 a0 = _mm_mul_ps(r0, inv);
        __m128 a1 = _mm_mul_ps(r1, inv);
        __m128 a2 = _mm_mul_ps(r2, inv);
        __m128 t = _mm_fnmadd_ps(a0, Broadcast<3>(r0), e);
        t = _mm_fnmadd_ps(a1, Broadcast<3>(r1), t);
        t = _mm_fnmadd_ps(a2, Broadcast<3>(r2), t);
        // Row i of the result is (a0[i], a1[i], a2[i], t[i]); row 3 comes out (0, 0, 0, 1).
        _MM_TRANSPOSE4_PS(a0, a1, a2, t);
        mRows[0].mRaw = a0;
        mRows[1].mRaw = a1;
        mRows[2].mRaw = a2;
        mRows[3].mRaw = t;
        return *this;
    }

private:
    template <int I>
    static __m128 Broadcast(__m128 v) {
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(I, I, I, I));
    }

    Vector4 mRows[4];
};

inline Matrix4 operator+(Matrix4 a, Matrix4 b) { return a += b; }
inline Matrix4 operator-(Matrix4 a, Matrix4 b) { return a -= b; }
inline Matrix4 operator*(Matrix4 a, Matrix4 b) { return a *= b; }

inline Matrix4 Vector4::Outer(Vector4 b) const {
    return Matrix4(Vector4(_mm_mul_ps(_mm_shuffle_ps(mRaw, mRaw, 0x00), b.mRaw)),
                   Vector4(_mm_mul_ps(_mm_shuffle_ps(mRaw, mRaw, 0x55), b.mRaw)),
                   Vector4(_mm_mul_ps(_mm_shuffle_ps(mRaw, mRaw, 0xAA), b.mRaw)),
                   Vector4(_mm_mul_ps(_mm_shuffle_ps(mRaw, mRaw, 0xFF), b.mRaw)));
}

// Rotation matrices for column vectors; s = sin(a), c = cos(a) in single precision.
inline Matrix4 RotateX(Angle a) {
    float const s = std::sin(a.Radians());
    float const c = std::cos(a.Radians());
    return Matrix4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}
inline Matrix4 RotateY(Angle a) {
    float const s = std::sin(a.Radians());
    float const c = std::cos(a.Radians());
    return Matrix4(c, 0.0f, s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}
inline Matrix4 RotateZ(Angle a) {
    float const s = std::sin(a.Radians());
    float const c = std::cos(a.Radians());
    return Matrix4(c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The rotation with the translation (x, y, z), in world units, in lane w of rows 0 to 2.
inline Matrix4 RotXTrans(Angle a, float x, float y, float z) {
    Matrix4 m = RotateX(a);
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}
inline Matrix4 RotYTrans(Angle a, float x, float y, float z) {
    Matrix4 m = RotateY(a);
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}
inline Matrix4 RotZTrans(Angle a, float x, float y, float z) {
    Matrix4 m = RotateZ(a);
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}
// As above with t.x, t.y, t.z; t.w is ignored.
inline Matrix4 RotXTrans(Angle a, Vector4 t) { return RotXTrans(a, t[0], t[1], t[2]); }
inline Matrix4 RotYTrans(Angle a, Vector4 t) { return RotYTrans(a, t[0], t[1], t[2]); }
inline Matrix4 RotZTrans(Angle a, Vector4 t) { return RotZTrans(a, t[0], t[1], t[2]); }

} // namespace Math
