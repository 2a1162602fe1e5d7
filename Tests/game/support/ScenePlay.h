// A committed scene played as the game plays it, for tests that watch what its
// objects do: a SceneLoadWorld with the scene loaded, the game's random draws and
// fresh engines fixed (GameRandom), and the hero put where a test wants it, on the
// floor beside a named object. Frames run 20 ms each until a condition holds or a
// time bound passes. One at a time (the world and the random sources are
// process-wide).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/Behaviour.h"
#include "foundation/Vector4.h"
#include "game/support/SceneLoadWorld.h"
#include "objects/GameObject.h"

namespace Quorvane {
class CharacterController;
class RigidBody;
} // namespace Quorvane

namespace QuorvaneTest {

class ScenePlay {
public:
    // The hero's half height (it is 100 wide and 200 tall).
    static constexpr float kHeroHalfHeight = 100.0f;
    // How far above a floor the hero is put: it drops onto it in its first steps.
    static constexpr float kDropGap = 10.0f;
    static constexpr float kFrameSeconds = 0.02f;

    // Loads "<scene>.qscene" from the repository at sourceDir, the draws fixed to
    // the seed; appDataFloats as SceneLoadWorld takes them (a spawn, for one).
    ScenePlay(const std::string& sourceDir, const std::string& scene, uint32_t seed = 1,
              const std::vector<std::pair<std::string, float>>& appDataFloats = {});
    ~ScenePlay();
    ScenePlay(const ScenePlay&) = delete;
    ScenePlay& operator=(const ScenePlay&) = delete;

    SceneLoadWorld& World() { return mWorld; }
    const std::string& SceneName() const { return mStrScene; }
    // Whether the scene asked for is the current one.
    bool Loaded();

    // Objects by name: the first, the index-th (0 first) in pool order, or all.
    Quorvane::GameObject* Find(const char* name, size_t index = 0);
    std::vector<Quorvane::GameObject*> FindAll(const char* name);
    Quorvane::GameObject* Hero() { return Find("CharacterController"); }
    Quorvane::CharacterController* HeroController();

    // The top of the nearest solid floor (a non-trigger collider of the level,
    // its face turned up) below (x, y); none when nothing is below within length.
    std::optional<float> FloorTopBelow(float x, float y, float length = 5000.0f);
    // The hero at (x, y), still; godMode: it takes no damage.
    void PutHero(float x, float y, bool godMode = false);
    // The hero on the floor under object's x + dx, just above it (kDropGap), facing
    // the object. False when the object has no floor below it.
    bool PutHeroBeside(const Quorvane::GameObject& object, float dx, bool godMode = false);

    // Frames until pred holds after one, at most seconds long; the seconds run,
    // or a negative number when pred never held. A change of scene (the hero
    // walked out of the level) ends the run before pred sees the scene's objects
    // gone, with a negative number.
    template <typename Pred>
    float RunUntil(Pred pred, float seconds) {
        const int limit = static_cast<int>(seconds / kFrameSeconds + 0.5f);
        const int frames = mWorld.FramesUntil([&] { return !Loaded() || pred(); }, limit);
        if (!Loaded()) return -1.0f;
        return frames < 0 ? -1.0f : static_cast<float>(frames) * kFrameSeconds;
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The first behaviour of type B on the object, or null.
    template <typename B>
    static B* FindBehaviour(const Quorvane::GameObject* object) {
        if (!object) return nullptr;
        for (Quorvane::Behaviour* behaviour : object->GetAllBehaviours())
            if (auto* found = dynamic_cast<B*>(behaviour)) return found;
        return nullptr;
    }

    // Text for failure messages: the object's name, position and velocity.
    static std::string Describe(const Quorvane::GameObject* object);
    static Math::Vector4 PositionOf(const Quorvane::GameObject& object);

private:
    SceneLoadWorld mWorld;
    std::string mStrScene;
};

} // namespace QuorvaneTest
