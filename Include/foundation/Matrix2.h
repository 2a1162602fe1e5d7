// Math::Matrix2: a two-by-two matrix in one SSE register, row-major
// (m00, m01, m10, m11): lanes 0 and 1 are the first row. Value type, no owner.
#pragma once

#include <immintrin.h>

#include "foundation/Vector4.h"

namespace Math {

class Matrix2 {
public:
    // The identity.
    Matrix2() : mRaw(_mm_setr_ps(1.0f, 0.0f, 0.0f, 1.0f)) {}
    // First row (a, b), second row (c, d).
    Matrix2(float a, float b, float c, float d) : mRaw(_mm_setr_ps(a, b, c, d)) {}
    Matrix2(float const (&v)[4]) : mRaw(_mm_loadu_ps(v)) {}
    explicit Matrix2(Vector4 v) : mRaw(v.GetRaw()) {}

    Matrix2& Identity() {
        mRaw = _mm_setr_ps(1.0f, 0.0f, 0.0f, 1.0f);
        return *this;
    }

    // Element i in row-major order (0 m00, 1 m01, 2 m10, 3 m11); no range check.
    float& operator[](unsigned i) { return reinterpret_cast<float*>(&mRaw)[i]; }
    float operator[](unsigned i) const { return reinterpret_cast<float const*>(&mRaw)[i]; }
    __m128 GetRaw() const { return mRaw; }

    // m00 x m11 - m10 x m01.
    float Determinant() const { return (*this)[0] * (*this)[3] - (*this)[2] * (*this)[1]; }
    // (m11, -m01, -m10, m00) / determinant; a singular matrix gives non-finite lanes.
    Matrix2& Inverse() {
        float const r = 1.0f / Determinant();
        __m128 const adjugate = _mm_xor_ps(_mm_shuffle_ps(mRaw, mRaw, _MM_SHUFFLE(0, 2, 1, 3)),
                                           _mm_setr_ps(0.0f, -0.0f, -0.0f, 0.0f));
        mRaw = _mm_mul_ps(adjugate, _mm_set1_ps(r));
        return *this;
    }
    // Exchanges m01 and m10.
    Matrix2& Transpose() {
        mRaw = _mm_shuffle_ps(mRaw, mRaw, _MM_SHUFFLE(3, 1, 2, 0));
        return *this;
    }

    Matrix2& operator+=(Matrix2 b) {
        mRaw = _mm_add_ps(mRaw, b.mRaw);
        return *this;
    }
    Matrix2& operator-=(Matrix2 b) {
        mRaw = _mm_sub_ps(mRaw, b.mRaw);
        return *this;
    }
    // this = this x b.
    Matrix2& operator*=(Matrix2 b) {
        // (m00 b00 + m01 b10, m00 b01 + m01 b11, m10 b00 + m11 b10, m10 b01 + m11 b11)
        __m128 const left0 = _mm_shuffle_ps(mRaw, mRaw, _MM_SHUFFLE(2, 2, 0, 0));
        __m128 const left1 = _mm_shuffle_ps(mRaw, mRaw, _MM_SHUFFLE(3, 3, 1, 1));
        __m128 const right0 = _mm_movelh_ps(b.mRaw, b.mRaw);
        __m128 const right1 = _mm_movehl_ps(b.mRaw, b.mRaw);
        mRaw = _mm_add_ps(_mm_mul_ps(left0, right0), _mm_mul_ps(left1, right1));
        return *this;
    }
    Matrix2& operator*=(float s) {
        mRaw = _mm_mul_ps(mRaw, _mm_set1_ps(s));
        return *this;
    }
    // One division, then a multiplication per element.
    Matrix2& operator/=(float s) { return *this *= 1.0f / s; }

private:
    __m128 mRaw;
};

inline Matrix2 operator+(Matrix2 a, Matrix2 b) { return a += b; }
inline Matrix2 operator-(Matrix2 a, Matrix2 b) { return a -= b; }
inline Matrix2 operator*(Matrix2 a, Matrix2 b) { return a *= b; }

} // namespace Math
