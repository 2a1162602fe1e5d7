// The collision system's ray queries against a bare loop of the same maths.
// A field of 100, 1000 and 5000 bodiless colliders (alternately circles and
// squares, see RaycastFieldSpecs) is cast through by a fixed set of 64 rays,
// with RaycastFirstHit and with RaycastAllHits. The baseline copies the same
// shapes into plain arrays once (circle centres and world radii; polygon
// centres and world edges) and runs the same ray-circle and ray-edge tests over
// them in the same order: the difference is the cost of the pools, the owner
// and layer checks, the edges made per query and the events. Each case reports
// ns per ray and the hits it found (which must match between the two); after
// the run the engine / baseline ratio of each case is printed.
#include "BenchFolder.h"
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/ComponentDonor.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "runtime/LoggerSystem.h"
#include "support/ObjectsEngine.h"
#include "support/PhysicsScenes.h"

using QuorvaneTest::ObjectsEngine;

namespace {

// Passed to both engine queries. The plain loops test no layer, so the hit counts can match just
// when the engine finds the field's colliders through this one.
constexpr eColLayer kLayer = 0x1;
constexpr int kRays = 64;

using QuorvaneBench::Folder;

// Start point and direction. The direction must have unit length, because the hit tests use
// projections onto it directly as distances.
struct Ray {
    float mfOx, mfOy, mfDx, mfDy;
};

// Rays from the left of the field along +x through each row, and rays from
// below slanting up to the right; every one starts outside the field.
std::vector<Ray> Rays(uint32_t colliders) {
    // The field has 25 colliders to a row, so 100, 1000 and 5000 colliders give 4, 40 and 200
    // rows. The count must not be zero: fmod by zero rows would make the ray positions NaN.
    const float fRows = std::ceil(float(colliders) / 25.0f);
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        // Steps seven rows per ray and wraps round: with 40 rows, ray 6 goes to row 42 - 40 = 2.
        const float fRow = std::fmod(float(i) * 7.0f, fRows);
        if (i % 2 == 0) {
            rays.push_back({-100.0f, 100.0f * fRow + float(i % 5) * 4.0f - 8.0f, 1.0f, 0.0f});
        } else {
            // Measured from the +y axis, so sine goes to x and cosine to y. Odd i gives 0.22 to
            // 0.78 radians, and the direction comes out with unit length.
            const float fAngle = 0.2f + 0.02f * float(i % 30);
            rays.push_back({100.0f * float(i % 25), -100.0f, std::sin(fAngle), std::cos(fAngle)});
        }
    }
    return rays;
}

// ---- the baseline: the same shapes in plain arrays --------------------------------

struct PlainCircle {
    float mfX, mfY, mfRadius;
};
// One edge as its start point, the vector from there to its end point, and its normal.
struct PlainEdge {
    float mfPx, mfPy, mfEx, mfEy, mfNx, mfNy;
};
// Centre and a run of mnEdgeCount edges in PlainField::mEdges, beginning at mnFirstEdge.
struct PlainPolygon {
    float mfX, mfY;
    uint32_t mnFirstEdge, mnEdgeCount;
};
struct PlainField {
    std::vector<PlainCircle> mCircles;
    std::vector<PlainPolygon> mPolygons;
    std::vector<PlainEdge> mEdges;
};

// Takes a snapshot of the world-space shapes, which does not follow later changes to the scene.
// Each pool is read in its own order, so the baseline meets the shapes in the same sequence.
PlainField CopyField(Quorvane::CollisionSystem& collision) {
    PlainField field;
    // The qualified call says which ComponentDonor base is meant, as the collision system has one
    // pool for each shape type.
    for (const Quorvane::Convex& convex : collision.Quorvane::ComponentDonor<Quorvane::Convex>::GetComponentPool()) {
        const Math::Vector4 c = convex.GetGlobalPosition();
        // The first edge index is taken before this polygon's edges are appended. If the first
        // polygon adds four edges, the second one starts at index 4.
        PlainPolygon polygon{c[0], c[1], uint32_t(field.mEdges.size()), 0};
        for (const Quorvane::Edge& e : convex.GetConvexEdges()) {
            field.mEdges.push_back({e.mStart[0], e.mStart[1], e.mEdge[0], e.mEdge[1], e.mNormal[0], e.mNormal[1]});
            ++polygon.mnEdgeCount;
        }
        field.mPolygons.push_back(polygon);
    }
    for (const Quorvane::Circle& circle : collision.Quorvane::ComponentDonor<Quorvane::Circle>::GetComponentPool()) {
        const Math::Vector4 c = circle.GetGlobalPosition();
        field.mCircles.push_back({c[0], c[1], circle.GetRadius()});
    }
    return field;
}

// The ray-circle test, improving *distance only.
inline bool PlainCircleHit(const Ray& r, const PlainCircle& c, float& distance) {
    const float lx = c.mfX - r.mfOx, ly = c.mfY - r.mfOy;
    // Distance along the ray to the point nearest the centre. A negative value means the centre
    // lies behind the start, and the circle is dropped.
    const float tca = r.mfDx * lx + r.mfDy * ly;
    if (tca < 0.0f) return false;
    const float qx = tca * r.mfDx - lx, qy = tca * r.mfDy - ly;
    const float d2 = qx * qx + qy * qy;
    const float rr = c.mfRadius * c.mfRadius;
    if (d2 > rr) return false;
    // Steps back from the nearest point to where the ray enters. From (-100, 0) along +x, a circle
    // of radius 50 at the origin gives tca 100, d2 0 and t 50. The ray must start outside the
    // circle for t to be a distance ahead.
    const float t = tca - std::sqrt(rr - d2);
    if (!(t < distance)) return false;
    distance = t;
    return true;
}

// Lowers distance to the nearest edge hit that beats it and returns whether there was one;
// otherwise distance is left alone. The polygon is dropped at once if its centre lies behind the
// ray's start.
inline bool PlainPolygonHit(const Ray& r, const PlainPolygon& polygon, const PlainEdge* edges, float& distance) {
    if ((polygon.mfX - r.mfOx) * r.mfDx + (polygon.mfY - r.mfOy) * r.mfDy < 0.0f) return false;
    bool bHit = false;
    for (uint32_t i = 0; i < polygon.mnEdgeCount; ++i) {
        const PlainEdge& e = edges[polygon.mnFirstEdge + i];
        const float ox = r.mfOx - e.mfPx, oy = r.mfOy - e.mfPy;
        const float side = ox * e.mfNx + oy * e.mfNy;
        const float facing = e.mfNx * r.mfDx + e.mfNy * r.mfDy;
        // Goes on just when the ray heads towards the edge's line. A parallel ray or a start on
        // the line gives zero and is skipped, which also keeps facing from being zero in the
        // division below.
        if (!(side * facing < 0.0f)) continue;
        const float la = std::sqrt(ox * ox + oy * oy);
        const float bx = r.mfOx - (e.mfPx + e.mfEx), by = r.mfOy - (e.mfPy + e.mfEy);
        const float lb = std::sqrt(bx * bx + by * by);
        // A start exactly on an end point would divide by zero in the next two tests.
        if (la == 0.0f || lb == 0.0f) continue;
        // Sine of the angle between the ray and the line to the edge's start point; the next test
        // does the same for the end point. Together they require the ray to pass between the two,
        // with a little slack so that rounding does not lose a ray through a corner.
        if ((oy * r.mfDx - ox * r.mfDy) / la > 0.00014f) continue;
        if ((-by * r.mfDx + bx * r.mfDy) / lb > 0.00014f) continue;
        // The normal's length cancels out. From (-100, 0) along +x, the left edge of a 100 unit
        // square at the origin, with normal (-1, 0), has side 50 and facing -1, so t is 50. The
        // right edge, with normal (1, 0), has side -150 and facing 1, so t is -150; the check for
        // t >= 0 refuses it, though it would pass as less than distance.
        const float t = std::fabs(side) / -facing;
        if (!(t < distance) || !(t >= 0.0f)) continue;
        distance = t;
        bHit = true;
    }
    return bHit;
}

// ---- the cases --------------------------------------------------------------------

struct Result {
    double mdNsPerRay = 0.0;
    double mdHits = 0.0;
};
// case name -> side -> result.
std::map<std::string, std::map<std::string, Result>>& Results() {
    static std::map<std::string, std::map<std::string, Result>> sResults;
    return sResults;
}

// Set-up shared by the four cases, built before their timed loops. The baseline cases build the
// engine too, as their plain arrays are copied from its colliders.
struct Field {
    explicit Field(uint32_t count) {
        mpEngine = std::make_unique<ObjectsEngine>(Folder().mPath, Folder().mPath + "/User");
        Quorvane::LoggerSystem::GetInstance()->SetOutput(nullptr);
        QuorvaneTest::BuildScene(mpEngine->Scenes().GetCurrentScene(), QuorvaneTest::RaycastFieldSpecs(count));
        mpCollision = mpEngine->Engine().GetSystem<Quorvane::CollisionSystem>();
        // Must come after BuildScene, since it copies the colliders the pools hold at this moment.
        mPlain = CopyField(*mpCollision);
        mRays = Rays(count);
    }
    std::unique_ptr<ObjectsEngine> mpEngine;
    // Points into the engine that mpEngine owns, so it must not be used after that is gone.
    Quorvane::CollisionSystem* mpCollision = nullptr;
    PlainField mPlain;
    std::vector<Ray> mRays;
};

using Clock = std::chrono::steady_clock;

// Turns totals over all iterations into time per ray and hits per pass of kRays rays. For example,
// 0.0064 s over 1000 iterations is 64000 rays, or 100 ns each.
void Record(benchmark::State& state, const std::string& name, const char* side, double seconds, double hits) {
    Result result;
    const double rays = double(state.iterations()) * kRays;
    result.mdNsPerRay = 1e9 * seconds / rays;
    result.mdHits = hits / double(state.iterations());
    // The library may call a case several times while it settles the iteration count; each call
    // overwrites the last, so the final run is the one in the table.
    Results()[name][side] = result;
    state.counters["hits"] = result.mdHits;
    state.counters["ns_per_ray"] = result.mdNsPerRay;
}

void BM_EngineFirstHit(benchmark::State& state, uint32_t count) {
    Field field(count);
    double hits = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Ray& r : field.mRays) {
            Quorvane::CollisionEvent nearest;
            // Directions carry w = 0 and points w = 1. The result is summed as a number, so a ray
            // adds at most one hit.
            hits += field.mpCollision->RaycastFirstHit(Math::Vector4(r.mfDx, r.mfDy, 0, 0),
                                                       Math::Vector4(r.mfOx, r.mfOy, 0, 1), &nearest, 0.0f, kLayer,
                                                       false);
            benchmark::DoNotOptimize(nearest);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Record(state, "FirstHit/" + std::to_string(count), "engine", seconds, hits);
}

void BM_PlainFirstHit(benchmark::State& state, uint32_t count) {
    Field field(count);
    const PlainField& plain = field.mPlain;
    double hits = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Ray& r : field.mRays) {
            // Shared by all the shapes of this ray, so a later shape counts just when it is nearer
            // than those before it.
            float distance = 999999.9f;
            bool bHit = false;
            // The test stands left of the || so that it runs for every shape. The other way round,
            // the first hit would short-circuit the rest, leaving distance too large and the
            // baseline with less work.
            for (const PlainPolygon& p : plain.mPolygons) bHit = PlainPolygonHit(r, p, plain.mEdges.data(), distance) || bHit;
            for (const PlainCircle& c : plain.mCircles) bHit = PlainCircleHit(r, c, distance) || bHit;
            hits += bHit;
            benchmark::DoNotOptimize(distance);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Record(state, "FirstHit/" + std::to_string(count), "baseline", seconds, hits);
}

void BM_EngineAllHits(benchmark::State& state, uint32_t count) {
    Field field(count);
    double hits = 0.0;
    AutoArray<Quorvane::CollisionEvent> events;
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Ray& r : field.mRays) {
            // Emptied for each ray, so that size() below counts this ray's hits alone.
            events.clear();
            field.mpCollision->RaycastAllHits(Math::Vector4(r.mfDx, r.mfDy, 0, 0), Math::Vector4(r.mfOx, r.mfOy, 0, 1),
                                              events, 0.0f, kLayer);
            hits += double(events.size());
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Record(state, "AllHits/" + std::to_string(count), "engine", seconds, hits);
}

void BM_PlainAllHits(benchmark::State& state, uint32_t count) {
    Field field(count);
    const PlainField& plain = field.mPlain;
    double hits = 0.0;
    std::vector<float> found;
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Ray& r : field.mRays) {
            // Keeps its capacity, so once the vector has grown to the largest result the loop
            // allocates no more.
            found.clear();
            for (const PlainPolygon& p : plain.mPolygons) {
                // Starts afresh for each shape, unlike in the first-hit case, so a shape behind
                // another is still found. A polygon adds one entry however many of its edges pass.
                float distance = 999999.9f;
                if (PlainPolygonHit(r, p, plain.mEdges.data(), distance)) found.push_back(distance);
            }
            for (const PlainCircle& c : plain.mCircles) {
                float distance = 999999.9f;
                if (PlainCircleHit(r, c, distance)) found.push_back(distance);
            }
            hits += double(found.size());
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Record(state, "AllHits/" + std::to_string(count), "baseline", seconds, hits);
}

// No iteration count is fixed here, so the library picks one for each case. The two sides may
// therefore run different numbers of passes, which the averages in Record even out.
void Register() {
    for (uint32_t count : {100u, 1000u, 5000u}) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("FirstHit/" + n + "/engine").c_str(), BM_EngineFirstHit, count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FirstHit/" + n + "/baseline").c_str(), BM_PlainFirstHit, count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("AllHits/" + n + "/engine").c_str(), BM_EngineAllHits, count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("AllHits/" + n + "/baseline").c_str(), BM_PlainAllHits, count)
            ->Unit(benchmark::kMicrosecond);
    }
}

void PrintRatios() {
    std::printf("\n%-16s %14s %10s %14s %10s %10s\n", "case", "engine ns/ray", "hits", "bare ns/ray", "hits", "ratio");
    for (const auto& [name, sides] : Results()) {
        const auto e = sides.find("engine");
        const auto b = sides.find("baseline");
        // A case filtered out on the command line leaves one side without a result, and then there
        // is no ratio to print.
        if (e == sides.end() || b == sides.end()) continue;
        std::printf("%-16s %14.1f %10.1f %14.1f %10.1f %10.2f%s\n", name.c_str(), e->second.mdNsPerRay, e->second.mdHits,
                    b->second.mdNsPerRay, b->second.mdHits, e->second.mdNsPerRay / b->second.mdNsPerRay,
                    e->second.mdHits == b->second.mdHits ? "" : "  (hit counts differ)");
    }
}

} // namespace

// The cases must be registered before the run, and the ratios printed after it, when Results has
// been filled. An unknown argument ends the program with 1 before anything is timed.
int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
