// Pieces of the enemy and drop-shadow tests' small scenes, on the game test world:
// the 15-bit draw and the fresh engines held at fixed values for a test's length;
// the prefab stand-ins the enemies and the shadows instantiate ("SlashInd.qobj",
// "DamageCounter.qobj", "Exclamation.qobj", "Kemu_Shadow.qobj"), built as objects and
// written through the engine's writers; sprites with named sheets; polygon floors,
// walls and bodies; the sounds the enemies play. Header-only.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/BehaviourTree.h"
#include "behaviours/NeuralTreeComposite.h"
#include "behaviours/NeuralTreeDecorator.h"
#include "behaviours/NeuralTreeNode.h"
#include "foundation/Quaternion.h"
#include "foundation/Radians.h"
#include "game/GameRandom.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "support/ComponentText.h"
#include "game/support/GameTestWorld.h"
#include "support/PrefabWriter.h"
#include "support/WavFile.h"

namespace QuorvaneTest {

// Holds every 15-bit draw at one value (0 to 32767) and seeds every fresh engine
// with 7 while it lives.
class FixedDraws {
public:
    explicit FixedDraws(int value) {
        Value() = value;
        mpPreviousDraw = Quorvane::GameRandom::SetDrawSource(&Draw);
        mpPreviousSeed = Quorvane::GameRandom::SetSeedSource(&Seed);
    }
    ~FixedDraws() {
        Quorvane::GameRandom::SetDrawSource(mpPreviousDraw);
        Quorvane::GameRandom::SetSeedSource(mpPreviousSeed);
    }
    FixedDraws(const FixedDraws&) = delete;
    FixedDraws& operator=(const FixedDraws&) = delete;
    void Set(int value) { Value() = value; }
    // Draws taken since the last Set or construction.
    static int& Count() {
        static int sCount = 0;
        return sCount;
    }

private:
    static int& Value() {
        static int sValue = 0;
        return sValue;
    }
    static int Draw() {
        ++Count();
        return Value();
    }
    static uint32_t Seed() { return 7u; }
    Quorvane::GameRandom::DrawSource mpPreviousDraw = nullptr;
    Quorvane::GameRandom::SeedSource mpPreviousSeed = nullptr;
};

// One named sheet of a sprite: a grid of columns x rows, cells start..end.
struct SheetSpec {
    const char* mpName;
    int mnColumns = 1;
    int mnRows = 1;
    int mnStart = 0;
    int mnEnd = 0;
    bool mbLoop = true;
};

// A sprite renderer with these sheets (the first current), seconds per cell as given.
inline Quorvane::SpriteRenderer& AttachSheets(GameTestWorld& world, Quorvane::GameObject& object,
                                              const std::vector<SheetSpec>& sheets, float secondsPerCell = 0.1f) {
    Quorvane::SpriteRenderer& sprite = world.AttachSprite(object);
    std::string values = std::to_string(secondsPerCell) + "," + std::to_string(sheets.size()) + ",";
    for (const SheetSpec& s : sheets)
        values += "0,\"" + std::string(s.mpName) + "\"," + std::to_string(s.mnColumns) + "," +
                  std::to_string(s.mnRows) + "," + (s.mbLoop ? "1," : "0,") + std::to_string(s.mnStart) + "," +
                  std::to_string(s.mnEnd) + ",";
    values += "0,0,1,1,1,1,";
    ReadComponentText(world.Dir(), sprite,
                      "[START_Renderer]\n1,1,18446744073709551615,\"SENTRY\",\"Default Shader\",\n[END_RENDERER_BASE]\n"
                      "[START_OVERRIDE]\n0,\n[END_Renderer]\n[START_Sprite Renderer]\n" +
                          values + "\n[END_Sprite Renderer]\n");
    sprite.SetFlags(Quorvane::eObjFlag_Active);
    return sprite;
}

// A polygon of the given size centred at (x, y), turned by degrees, on layers; a
// solid one gets a static body (the collision system turns a collider without a
// body into a trigger).
inline Quorvane::GameObject& MakeBlock(GameTestWorld& world, const char* name, float x, float y, float width,
                                       float height, uint32_t layers, float degrees = 0.0f, bool trigger = false) {
    Quorvane::GameObject& block = world.MakeObject(name, nullptr, x, y);
    block.GetTransform().SetScale(width, height, 1.0f);
    if (degrees != 0.0f)
        block.GetTransform().SetRotation(Math::Quaternion::FromEuler(
            Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(degrees * 3.14159265f / 180.0f)));
    Quorvane::Convex& polygon = world.Attach<Quorvane::Convex>(block);
    polygon.SetColLayer(layers);
    polygon.SetTrigger(trigger);
    polygon.Init();
    if (!trigger) {
        Quorvane::RigidBody& body = world.Attach<Quorvane::RigidBody>(block);
        body.SetMass(0.0f);
        body.Set_ToggleGravity(false);
    }
    return block;
}

// A dynamic body of that mass on the object, gravity as asked, no damping.
inline Quorvane::RigidBody& AttachBody(GameTestWorld& world, Quorvane::GameObject& object, float mass,
                                       bool gravity) {
    Quorvane::RigidBody& body = world.Attach<Quorvane::RigidBody>(object);
    body.SetMass(mass);
    body.Set_ToggleGravity(gravity);
    body.SetMaySleep(false);
    body.SetLinearDamping(Math::Vector2(0.0f, 0.0f), false);
    return body;
}

// An audio source that does not play on its own.
inline Quorvane::AudioSource& AttachAudio(GameTestWorld& world, Quorvane::GameObject& object) {
    Quorvane::AudioSource& source = world.Attach<Quorvane::AudioSource>(object);
    source.SetPlayOnStart(false);
    return source;
}

// Short silent sounds under "Resource/Audio/" with these names.
inline void WriteSounds(const GameTestWorld& world, const std::vector<std::string>& names) {
    for (const std::string& name : names) world.WriteResource("Audio/" + name, WavFile::Constant16(8000, 1, 80, 0));
}

// The stand-ins of the prefabs the enemies and the shadows make, under
// "Resource/Prefabs/": a slash mark and a warning mark with a sprite; a damage
// number 10 units high with a text and a 2-unit body without gravity; a shadow
// 4 x 2 units with a sprite (alpha 1). Built in the scene, written, removed again
// (a frame runs).
inline void WriteEnemyPrefabs(GameTestWorld& world) {
    auto write = [&](Quorvane::GameObject& object, const char* file) {
        const std::string path = world.WriteResource(std::string("Prefabs/") + file, "");
        WritePrefab(object, path);
        object.Destroy();
    };
    Quorvane::GameObject& slash = world.MakeObject("SlashInd");
    world.AttachSprite(slash);
    write(slash, "SlashInd.qobj");

    Quorvane::GameObject& counter = world.MakeObject("DamageCounter");
    counter.GetTransform().SetScale(10.0f, 10.0f, 1.0f);
    world.AttachText(counter);
    AttachBody(world, counter, 2.0f, false);
    write(counter, "DamageCounter.qobj");

    Quorvane::GameObject& mark = world.MakeObject("Exclamation");
    world.AttachSprite(mark);
    write(mark, "Exclamation.qobj");

    Quorvane::GameObject& shadow = world.MakeObject("Kemu_Shadow");
    shadow.GetTransform().SetScale(4.0f, 2.0f, 1.0f);
    world.AttachSprite(shadow);
    write(shadow, "Kemu_Shadow.qobj");
    world.Frame();
}

// Every object of the current scene with that name (removed ones included).
inline std::vector<Quorvane::GameObject*> ObjectsNamed(GameTestWorld& world, const char* name) {
    std::vector<Quorvane::GameObject*> found;
    for (Quorvane::GameObject& object : world.CurrentScene().GetAllObjects())
        if (object.GetName() == OString(name)) found.push_back(&object);
    return found;
}

// A tree as text by editor names: "Selector[Death, Idle, Until Failure[...]]".
inline std::string TreeOutline(const Quorvane::NeuralTree::Node& node) {
    using namespace Quorvane::NeuralTree;
    if (const auto* tree = dynamic_cast<const BehaviourTree*>(&node))
        return tree->GetRoot() ? TreeOutline(*tree->GetRoot()) : std::string();
    std::string text = node.GetEditorName().c_str();
    if (const auto* composite = dynamic_cast<const Composite*>(&node)) {
        text += "[";
        bool bFirst = true;
        for (const auto& child : composite->GetChildren()) {
            text += (bFirst ? "" : ", ") + TreeOutline(*child);
            bFirst = false;
        }
        text += "]";
    } else if (const auto* decorator = dynamic_cast<const Decorator*>(&node)) {
        text += "[";
        if (decorator->GetChild()) text += TreeOutline(*decorator->GetChild());
        text += "]";
    }
    return text;
}

// Every task node of a tree, depth first.
inline void CollectTasks(const Quorvane::NeuralTree::Node& node, std::vector<const Quorvane::NeuralTree::Node*>& out) {
    using namespace Quorvane::NeuralTree;
    if (const auto* tree = dynamic_cast<const BehaviourTree*>(&node)) {
        if (tree->GetRoot()) CollectTasks(*tree->GetRoot(), out);
    } else if (const auto* composite = dynamic_cast<const Composite*>(&node)) {
        for (const auto& child : composite->GetChildren()) CollectTasks(*child, out);
    } else if (const auto* decorator = dynamic_cast<const Decorator*>(&node)) {
        if (decorator->GetChild()) CollectTasks(*decorator->GetChild(), out);
    } else if (node.GetNodeType() == Node::kTask) {
        out.push_back(&node);
    }
}

// The editor name of the task that is running; "" when none is.
inline std::string RunningTask(const Quorvane::NeuralTree::Node& tree) {
    std::vector<const Quorvane::NeuralTree::Node*> tasks;
    CollectTasks(tree, tasks);
    for (const auto* task : tasks)
        if (task->GetStatus() == Quorvane::NeuralTree::eStatus::Running) return task->GetEditorName().c_str();
    return std::string();
}

} // namespace QuorvaneTest
