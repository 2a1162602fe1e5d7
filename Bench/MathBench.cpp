// The SSE math types against the same computations written with plain floats.
// Each pair works through the same arrays, so compare the pair's times as a ratio.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/Matrix4.h"
#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "foundation/Vector4.h"

namespace {

// Items per array and per timed iteration. Setting items processed to iterations times this makes
// the reported rate one of single operations, comparable within a pair.
constexpr int kCount = 256;

// Elements lie row by row: row i, column j is m[i * 4 + j].
struct ScalarMatrix {
    float m[16];
};
struct ScalarVector {
    float v[4];
};
struct ScalarQuaternion {
    float x, y, z, w;
};

// Returns 16 floats for each of n items, enough for a matrix; the vector and quaternion benchmarks
// use only the front part. A fixed seed gives both halves of a pair identical input.
std::vector<float> RandomFloats(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<float> out(size_t(n) * 16);
    for (float& f : out) f = value(random);
    return out;
}

// Plain-float row-by-row product, same grouping as Matrix4.
ScalarMatrix Multiply(ScalarMatrix const& a, ScalarMatrix const& b) {
    ScalarMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Float addition is not associative, so changing the brackets could change the last
            // bits of the result. For i = 1, j = 2 this is r.m[6] = (a7 * b14 + a6 * b10) + (a5 *
            // b6 + a4 * b2).
            r.m[i * 4 + j] = (a.m[i * 4 + 3] * b.m[12 + j] + a.m[i * 4 + 2] * b.m[8 + j]) +
                             (a.m[i * 4 + 1] * b.m[4 + j] + a.m[i * 4 + 0] * b.m[j]);
        }
    }
    return r;
}

// The length covers all four components, w included: (2, 0, 0, 0) has s = 0.5 and gives (1, 0, 0,
// 0). The input must not be zero, as infinity times 0 is NaN.
ScalarVector Normalise(ScalarVector const& a) {
    float const s = 1.0f / std::sqrt(a.v[0] * a.v[0] + a.v[1] * a.v[1] + a.v[2] * a.v[2] + a.v[3] * a.v[3]);
    return ScalarVector{{a.v[0] * s, a.v[1] * s, a.v[2] * s, a.v[3] * s}};
}

// v + w t + q x t with t = 2 q x v, the same formula as Quaternion::Rotate.
ScalarVector Rotate(ScalarQuaternion const& q, ScalarVector const& v) {
    // Holds for unit quaternions only. A quarter turn about z, q = (0, 0, 0.707, 0.707), on (1, 0,
    // 0) gives t = (0, 1.414, 0) and then (1 - 1, 0 + 1, 0) = (0, 1, 0). The w of v passes through
    // unchanged.
    float const tx = 2.0f * (q.y * v.v[2] - q.z * v.v[1]);
    float const ty = 2.0f * (q.z * v.v[0] - q.x * v.v[2]);
    float const tz = 2.0f * (q.x * v.v[1] - q.y * v.v[0]);
    return ScalarVector{{v.v[0] + q.w * tx + (q.y * tz - q.z * ty), v.v[1] + q.w * ty + (q.z * tx - q.x * tz),
                         v.v[2] + q.w * tz + (q.x * ty - q.y * tx), v.v[3]}};
}

void Matrix4Product(benchmark::State& state) {
    std::vector<float> const a = RandomFloats(kCount, 1), b = RandomFloats(kCount, 2);
    std::vector<Math::Matrix4> left, right, out(kCount);
    for (int i = 0; i < kCount; ++i) {
        // The matrix constructor takes a reference to an array of 16 floats, so the pointer to
        // each item's first float is cast to that array type.
        left.emplace_back(*reinterpret_cast<float const(*)[16]>(&a[size_t(i) * 16]));
        right.emplace_back(*reinterpret_cast<float const(*)[16]>(&b[size_t(i) * 16]));
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out[i] = left[i] * right[i];
        // Together these two calls make the compiler treat out as read and memory as changed, so
        // it can't drop the products or reuse them from one iteration to the next.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Matrix4Product);

// Seeds 1 and 2 match Matrix4Product, so both multiply the same matrices.
void ScalarMatrixProduct(benchmark::State& state) {
    std::vector<float> const a = RandomFloats(kCount, 1), b = RandomFloats(kCount, 2);
    std::vector<ScalarMatrix> left(kCount), right(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i) {
        for (int k = 0; k < 16; ++k) {
            left[i].m[k] = a[size_t(i) * 16 + k];
            right[i].m[k] = b[size_t(i) * 16 + k];
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out[i] = Multiply(left[i], right[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ScalarMatrixProduct);

void Vector4Normalise(benchmark::State& state) {
    std::vector<float> const a = RandomFloats(kCount, 3);
    std::vector<Math::Vector4> in, out(kCount);
    for (int i = 0; i < kCount; ++i) in.emplace_back(a[i * 4], a[i * 4 + 1], a[i * 4 + 2], a[i * 4 + 3]);
    for (auto _ : state) {
        // Normalising a temporary copy keeps in[i] at its original length, so later iterations
        // don't work on unit vectors. The copy is part of the timed cost.
        for (int i = 0; i < kCount; ++i) out[i] = Math::Vector4(in[i]).Normalise();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(Vector4Normalise);

void ScalarVectorNormalise(benchmark::State& state) {
    std::vector<float> const a = RandomFloats(kCount, 3);
    std::vector<ScalarVector> in(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i) in[i] = ScalarVector{{a[i * 4], a[i * 4 + 1], a[i * 4 + 2], a[i * 4 + 3]}};
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out[i] = Normalise(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ScalarVectorNormalise);

void QuaternionRotate(benchmark::State& state) {
    std::vector<float> const a = RandomFloats(kCount, 4);
    std::vector<Math::Quaternion> rotations;
    std::vector<Math::Vector4> in, out(kCount);
    // Each item takes a stride of 8 floats: 0 to 2 are the angles, 3 to 5 the point, and 6 and 7
    // stay unused. The scalar twin must read the same offsets.
    for (int i = 0; i < kCount; ++i) {
        rotations.push_back(Math::Quaternion::FromEuler(Math::Radians(a[i * 8]), Math::Radians(a[i * 8 + 1]),
                                                        Math::Radians(a[i * 8 + 2])));
        in.emplace_back(a[i * 8 + 3], a[i * 8 + 4], a[i * 8 + 5], 1.0f);
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out[i] = rotations[i].Rotate(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(QuaternionRotate);

void ScalarQuaternionRotate(benchmark::State& state) {
    std::vector<float> const a = RandomFloats(kCount, 4);
    std::vector<ScalarQuaternion> rotations(kCount);
    std::vector<ScalarVector> in(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i) {
        // The engine's own conversion supplies the quaternion here too, outside the timed loop, so
        // both sides rotate by exactly the same numbers and only the rotation is compared.
        Math::Quaternion const q = Math::Quaternion::FromEuler(
            Math::Radians(a[i * 8]), Math::Radians(a[i * 8 + 1]), Math::Radians(a[i * 8 + 2]));
        rotations[i] = ScalarQuaternion{q[0], q[1], q[2], q[3]};
        in[i] = ScalarVector{{a[i * 8 + 3], a[i * 8 + 4], a[i * 8 + 5], 1.0f}};
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) out[i] = Rotate(rotations[i], in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(ScalarQuaternionRotate);

} // namespace
