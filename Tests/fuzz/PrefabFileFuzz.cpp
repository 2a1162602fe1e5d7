// Fuzz target of the prefab reader: the input is a ".qobj" file, instantiated by
// SceneSystem::Instantiate into an engine with the game's systems and behaviour
// classes on the fake platform (one engine for the whole run, as a level spawns
// prefab after prefab). After the instantiation every object lists only
// components and behaviours it owns and none marked for removal; then one fixed
// step, one frame and its end run the game's behaviours on what was made, and a
// change to an empty scene clears everything for the next input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "behaviours/BehaviourSystem.h"
#include "foundation/OString.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameStartup.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "support/ObjectsEngine.h"

using Quorvane::GameObject;
using QuorvaneTest::ObjectsEngine;

namespace {

ObjectsEngine& Engine() {
    static std::unique_ptr<ObjectsEngine> spEngine = [] {
        QuorvaneFuzz::WriteInput("Resource/Placeholder.txt", std::string());
        const std::string folder = QuorvaneFuzz::ScratchFolder().string();
        return std::make_unique<ObjectsEngine>(folder, folder + "/User", Quorvane::GetGameStartup());
    }();
    return *spEngine;
}

const std::string& EmptyScene() {
    static const std::string sPath = QuorvaneFuzz::WriteInput(
        "Resource/Empty.qscene", QuorvaneFuzz::ReadFile(QUORVANE_SOURCE_DIR "/Tests/fuzz/seeds/SceneFile/EmptyScene.qscene"));
    return sPath;
}

void CheckLists(Quorvane::Scene& scene) {
    for (GameObject& object : scene.GetAllObjects()) {
        const bool bMarked = (object.GetFlags() & Quorvane::eObjFlag_Remove) != 0;
        for (Quorvane::Component* component : object.GetAllComponents()) {
            QUORVANE_FUZZ_CHECK(component != nullptr && component->GetOwner() == &object);
            QUORVANE_FUZZ_CHECK(bMarked || !(component->GetFlags() & Quorvane::eObjFlag_Remove));
        }
        // A marked object has had its lists emptied.
        if (bMarked) QUORVANE_FUZZ_CHECK(object.GetAllComponents().IsEmpty() && object.GetAllBehaviours().IsEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjectsEngine& engine = Engine();
    QuorvaneFuzz::SilenceLogger();
    QuorvaneFuzz::WriteInput("Resource/Fuzz.qobj", data, size);
    Quorvane::SceneSystem& scenes = engine.Scenes();
    GameObject* root = scenes.Instantiate(OString("Fuzz"), Math::Vector4(10.0f, 20.0f, 0.0f, 1.0f));
    if (root) QUORVANE_FUZZ_CHECK(!(root->GetFlags() & Quorvane::eObjFlag_Remove));
    CheckLists(scenes.GetCurrentScene());
    Quorvane::BehaviourSystem& behaviours = *engine.Engine().GetSystem<Quorvane::BehaviourSystem>();
    behaviours.FixedUpdate(0.02f);
    behaviours.Update(0.02f);
    engine.EndFrame();
    CheckLists(scenes.GetCurrentScene());
    // A change to an empty scene frees every pool, as a level exit does.
    scenes.LoadScene(EmptyScene());
    engine.EndFrame();
    return 0;
}
