// Fuzz target of the scene file reader: the input is a ".qscene" file, loaded by
// SceneSystem::LoadScene into an engine with the object model's systems on the
// fake platform (one engine for the whole run, as scene changes follow each other
// in the game). A file whose opening is no scene's is refused and the running scene
// stays. After any load every attached component belongs to its object and
// every parent is an object of the scene; the scene then saves, loads and saves
// again to the same bytes, except for the placements of transforms: under an
// ancestor that is rotated and scaled unevenly (or whose rotation is not of unit
// length), a child's world placement is sheared, which scale, position and
// rotation cannot hold, and Matrix4::AffineInverse assumes no shear, so those
// values move a little with each load and save, and with them the angle a rigid
// body takes from its owner. The parent ids are still compared.
// Last, a few physics steps and rays through the loaded colliders stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "objects/Transform.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "support/ObjectsEngine.h"
#include "support/PhysicsScenes.h"

using Quorvane::GameObject;
using Quorvane::Scene;
using QuorvaneTest::ObjectsEngine;

namespace {

ObjectsEngine& Engine() {
    static std::unique_ptr<ObjectsEngine> spEngine = [] {
        QuorvaneFuzz::WriteInput("Resource/Placeholder.txt", std::string());
        const std::string folder = QuorvaneFuzz::ScratchFolder().string();
        return std::make_unique<ObjectsEngine>(folder, folder + "/User");
    }();
    return *spEngine;
}

// Requests the file and ends the frame, in which the change happens.
void Load(ObjectsEngine& engine, const std::string& path) {
    engine.Scenes().LoadScene(path);
    engine.EndFrame();
}

std::string Save(ObjectsEngine& engine, const char* file) {
    const std::string path = (QuorvaneFuzz::ScratchFolder() / file).string();
    QUORVANE_FUZZ_CHECK(engine.Scenes().SaveScene(path, "Fuzz"));
    return QuorvaneFuzz::ReadFile(path);
}

// The text with `count` values after each `opening` line, from the `skip`-th on,
// replaced by "#".
std::string Masked(const std::string& text, const std::string& opening, int skip, int count) {
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t found = text.find(opening, at);
        if (found == std::string::npos) break;
        size_t pos = found + opening.size();
        for (int field = 0; field < skip && pos < text.size() && text[pos] != '\n'; ++field) {
            const size_t comma = text.find_first_of(",\n", pos);
            if (comma == std::string::npos || text[comma] == '\n') break;
            pos = comma + 1;
        }
        out.append(text, at, pos - at);
        for (int field = 0; field < count && pos < text.size() && text[pos] != '\n'; ++field) {
            const size_t comma = text.find_first_of(",\n", pos);
            if (comma == std::string::npos || text[comma] == '\n') break;
            out += "#,";
            pos = comma + 1;
        }
        at = pos;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// The saved text without what follows the placements: the ten placement values of
// every transform line (scale, position, rotation), and the angle of every rigid
// body, which a body takes from its owner's placement when it wakes.
std::string WithoutPlacements(const std::string& text) {
    return Masked(Masked(text, "[START_Transform]\n", 0, 10), "[START_RigidBody]\n", 3, 1);
}

void CheckLinks(Scene& scene) {
    for (GameObject& object : scene.GetAllObjects()) {
        for (Quorvane::Component* component : object.GetAllComponents()) {
            QUORVANE_FUZZ_CHECK(component != nullptr);
            QUORVANE_FUZZ_CHECK(component->GetOwner() == &object);
        }
        if (const Quorvane::Transform* parent = object.GetTransform().GetParent()) {
            QUORVANE_FUZZ_CHECK(parent->GetOwner() != &object);
            QUORVANE_FUZZ_CHECK(scene.FindGameObject(parent->GetOwner()->GetID()) != nullptr);
        }
    }
}

// A few fixed steps of whatever bodies and colliders the file made: stored values
// are clamped on reading, so no body may end up at a NaN or infinite position.
void CheckPhysicsStaysFinite(ObjectsEngine& engine) {
    for (int step = 0; step < 3; ++step) QuorvaneTest::StepPhysics(engine.Engine());
    for (const Quorvane::RigidBody& body : engine.Engine().GetSystem<Quorvane::PhysicsSystem>()->GetComponentPool()) {
        const Math::Vector4 p = body.GetPosition();
        const Math::Vector4 v = body.GetLinearVelocity();
        for (unsigned i = 0; i < 4; ++i) {
            QUORVANE_FUZZ_CHECK(std::isfinite(p[i]));
            QUORVANE_FUZZ_CHECK(std::isfinite(v[i]));
        }
    }
}

bool IsFinite(const Math::Vector4& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}

// Rays through whatever circles and polygons the file made, on every layer: a
// hit, when there is one, has a finite distance, point and normal.
void CheckRaysStayFinite(ObjectsEngine& engine) {
    const Quorvane::CollisionSystem& collision = *engine.Engine().GetSystem<Quorvane::CollisionSystem>();
    const Math::Vector4 origins[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {-500.0f, 3.0f, 0.0f, 1.0f}};
    const Math::Vector4 directions[] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}};
    for (const Math::Vector4& origin : origins) {
        for (const Math::Vector4& direction : directions) {
            Quorvane::CollisionEvent nearest;
            if (collision.RaycastFirstHit(direction, origin, &nearest, 0.0f, Quorvane::kColLayerGlobal, false)) {
                QUORVANE_FUZZ_CHECK(std::isfinite(nearest.mfRayDistance));
                QUORVANE_FUZZ_CHECK(IsFinite(nearest.mNormal) && IsFinite(nearest.mContactPoint));
            }
            AutoArray<Quorvane::CollisionEvent> hits;
            collision.RaycastAllHits(direction, origin, hits, 0.0f, Quorvane::kColLayerGlobal);
            for (const Quorvane::CollisionEvent& hit : hits) {
                QUORVANE_FUZZ_CHECK(std::isfinite(hit.mfRayDistance));
                QUORVANE_FUZZ_CHECK(IsFinite(hit.mNormal) && IsFinite(hit.mContactPoint));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectsEngine& engine = Engine();
    QuorvaneFuzz::SilenceLogger();
    const std::string input = QuorvaneFuzz::WriteInput("Resource/Fuzz.qscene", data, size);
    Load(engine, input);
    CheckLinks(engine.Scenes().GetCurrentScene());
    // A file that is no scene is refused and the running scene goes on: there is
    // no new scene to save and read back.
    const OString& current = engine.Scenes().GetCurrentPath();
    if (current.length() == 0 || input != current.c_str()) return 0;
    const std::string first = Save(engine, "First.qscene");
    Load(engine, (QuorvaneFuzz::ScratchFolder() / "First.qscene").string());
    CheckLinks(engine.Scenes().GetCurrentScene());
    const std::string second = Save(engine, "Second.qscene");
    QUORVANE_FUZZ_CHECK(WithoutPlacements(second) == WithoutPlacements(first));
    CheckPhysicsStaysFinite(engine);
    CheckRaysStayFinite(engine);
    return 0;
}
