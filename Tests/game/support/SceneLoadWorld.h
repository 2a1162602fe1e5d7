// An engine that loads one committed scene from the repository's own game data: a
// GameTestWorld whose working folder is the repository (its Resource/ tree, only
// read), with the committed settings and the frame fixed at one 20 ms step, a fresh
// per-user folder, the game's behaviour table alone and no gamepad. It keeps the
// lines of the logger's error kind (the only kind it enables) and runs frames
// through the engine's own loop. One world at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/NeuralTreeComposite.h"
#include "game/GameRandom.h"
#include "game/support/GameTestWorld.h"
#include "game/support/GameTestWorldOptions.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"

namespace QuorvaneTest {

class SceneLoadWorld {
public:
    // sourceDir: the repository. appDataFloats: floats written into the
    // application-data sheet before anything loads (the worm's points, a spawn).
    explicit SceneLoadWorld(const std::string& sourceDir,
                            const std::vector<std::pair<std::string, float>>& appDataFloats = {});
    ~SceneLoadWorld();
    SceneLoadWorld(const SceneLoadWorld&) = delete;
    SceneLoadWorld& operator=(const SceneLoadWorld&) = delete;

    // Asks for "<name>.qscene" and runs the frame in which the change happens.
    void Load(const std::string& name);
    // The same for a scene file anywhere (full path).
    void LoadFile(const std::string& path);
    // Whole frames of the engine loop (system messages, fixed steps, Update,
    // PostUpdate), 20 ms each.
    void Frames(int count);

    // Keys (Windows virtual-key codes) go down or up before the next frame.
    void PressKey(uint16_t virtualKey);
    void ReleaseKey(uint16_t virtualKey);
    // Frames until pred holds after one (at most limit); the number run, or -1.
    template <typename Pred>
    int FramesUntil(Pred pred, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (pred()) return i;
        }
        return -1;
    }
    // The file name of the scene last asked for ("" none), and a float of the
    // application-data sheet as stored (0 when missing).
    std::string RequestedScene();
    float AppDataFloat(const char* name);

    Quorvane::EngineCore& Engine() { return mpWorld->Engine(); }
    GameTestWorld& World() { return *mpWorld; }
    Quorvane::SceneSystem& Scenes();
    // The first object of that name in the current scene, or null.
    Quorvane::GameObject* Find(const char* name);
    // Every object of the current scene, in pool order.
    std::vector<Quorvane::GameObject*> Objects();

    // Lines of the logger's error kind since the world started.
    const std::vector<std::string>& ErrorLines() const { return mpWorld->Logs(); }

    // The world's set-up for the repository at sourceDir.
    static GameTestWorldOptions Options(const std::string& sourceDir);

private:
    // The enemies' and props' own random engines start from a fixed seed while
    // this world lives (unless the test fixed them already): a play of a
    // committed scene goes the same way on every run.
    Quorvane::GameRandom::SeedSource mpPreviousSeedSource = nullptr;
    Quorvane::NeuralTree::Composite::SeedSource mpPreviousShuffleSource = nullptr;
    std::unique_ptr<GameTestWorld> mpWorld;
};

} // namespace QuorvaneTest
