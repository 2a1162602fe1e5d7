/*
 * Plays one scene for a test with its random draws fixed. The constructor builds the world, fixes
 * the seeds, then loads the scene, in that order, and runs frames until rays can meet the
 * colliders. After that, objects are looked up afresh by name in the current scene on each call.
 * To place the hero beside an object, its position gives the start of a downward ray, the ray
 * gives a floor height, and the hero is put just above that.
 */
#include "game/support/ScenePlay.h"

#include <cstdio>

#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "game/player/CharacterController.h"
#include "objects/Scene.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/RigidBody.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

// Every fresh engine of a play starts from this seed.
uint32_t gnEngineSeed = 1;
// Hands out the same number on each call, unlike the world's own source, which counts up. It reads
// a namespace variable because the source is a plain function without arguments.
uint32_t FixedEngineSeed() { return gnEngineSeed; }

} // namespace

ScenePlay::ScenePlay(const std::string& sourceDir, const std::string& scene, uint32_t seed,
                     const std::vector<std::pair<std::string, float>>& appDataFloats)
    : mWorld(sourceDir, appDataFloats), mStrScene(scene) {
    GameRandom::SetDrawSource(nullptr);
    GameRandom::Seed(seed);
    gnEngineSeed = seed;
    // Has to come before Load: an engine made while the scene loads would otherwise take its seed
    // from whichever source the world's constructor left in place.
    GameRandom::SetSeedSource(&FixedEngineSeed);
    mWorld.Load(scene);
    // The first fixed step comes in the second frame after the load: before it no
    // collider has its place in the world, and no ray meets one.
    mWorld.Frames(2);
}

// This body runs before mWorld is destroyed, so the world's destructor has the last word and puts
// back the source it found when it was made.
ScenePlay::~ScenePlay() { GameRandom::SetSeedSource(nullptr); }

bool ScenePlay::Loaded() { return mWorld.Scenes().GetCurrentScene().GetName() == OString(mStrScene.c_str()); }

GameObject* ScenePlay::Find(const char* name, size_t index) {
    const std::vector<GameObject*> all = FindAll(name);
    return index < all.size() ? all[index] : nullptr;
}

// The order is that of Objects(). The pointers are borrowed from the scene, so look them up again
// after frames in which an object may have gone.
std::vector<GameObject*> ScenePlay::FindAll(const char* name) {
    std::vector<GameObject*> found;
    const OString wanted(name);
    for (GameObject* object : mWorld.Objects())
        if (object->GetName() == wanted) found.push_back(object);
    return found;
}

CharacterController* ScenePlay::HeroController() { return FindBehaviour<CharacterController>(Hero()); }

std::optional<float> ScenePlay::FloorTopBelow(float x, float y, float length) {
    const CollisionSystem* collisions = mWorld.Engine().GetSystem<CollisionSystem>();
    if (!collisions) return std::nullopt;
    AutoArray<CollisionEvent> hits;
    const Math::Vector4 origin(x, y, 0.0f, 1.0f);
    collisions->RaycastAllHits(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f), origin, hits, length, kGroundRayLayer);
    std::optional<float> top;
    for (const CollisionEvent& hit : hits) {
        const GameObject* other = hit.mpOtherObject;
        // The level's floors: a solid first collider on the ground or platform layer.
        const Collider* collider = other ? other->GetComponent<Collider>() : nullptr;
        if (!collider || collider->IsTrigger()) continue;
        if ((collider->GetColLayer() & (kGroundLayer | kPassableLayer)) == 0) continue;
        // For a unit normal this keeps faces tilted less than about 26 degrees from level; walls
        // and undersides drop out.
        if (hit.mNormal[1] <= 0.9f) continue;
        const float fTop = y - hit.mfRayDistance;
        // No order of the hits is assumed. From y = 300, distances 450 and 120 give tops -150 and
        // 180, and 180 is kept.
        if (!top || fTop > *top) top = fTop;
    }
    return top;
}

// Keeps the hero's z and clears its velocity, so an earlier fall does not carry on. The godMode
// argument is written either way: a call with the default switches an earlier one off.
void ScenePlay::PutHero(float x, float y, bool godMode) {
    GameObject* hero = Hero();
    if (!hero) return;
    hero->GetTransform().SetGlobalPosition(Math::Vector4(x, y, hero->GetTransform().GetGlobalPosition()[2], 1.0f));
    if (RigidBody* body = hero->GetComponent<RigidBody>()) body->SetLinearVel(Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    if (CharacterController* controller = HeroController()) controller->GodMode = godMode;
}

bool ScenePlay::PutHeroBeside(const GameObject& object, float dx, bool godMode) {
    const Math::Vector4 at = PositionOf(object);
    const float x = at[0] + dx;
    // The ray starts 100 above the object's position. With the object at y = 50 over a floor at 0,
    // it starts at 150 and the hero's centre goes to 0 + 100 + 10 = 110.
    const std::optional<float> top = FloorTopBelow(x, at[1] + kHeroHalfHeight);
    if (!top) return false;
    PutHero(x, *top + kHeroHalfHeight + kDropGap, godMode);
    return true;
}

Math::Vector4 ScenePlay::PositionOf(const GameObject& object) { return object.GetTransform().GetGlobalPosition(); }

std::string ScenePlay::Describe(const GameObject* object) {
    if (!object) return "(gone)";
    const Math::Vector4 at = PositionOf(*object);
    char text[160];
    std::snprintf(text, sizeof(text), "%s at (%.0f, %.0f)", object->GetName().c_str(), at[0], at[1]);
    // Copied out here because the velocity text below reuses the same buffer. A long name is cut
    // at 159 characters, never overrun.
    std::string out = text;
    if (const RigidBody* body = object->GetComponent<RigidBody>()) {
        const Math::Vector4 v = body->GetLinearVelocity();
        std::snprintf(text, sizeof(text), " moving (%.0f, %.0f)", v[0], v[1]);
        out += text;
    }
    return out;
}

} // namespace QuorvaneTest
