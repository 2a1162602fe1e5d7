// The level props' test scene, built in code in a GameTestWorld: a static floor, the
// receivers the props talk to ("Main Camera", "CameraAI" and the hero stand-in
// "CharacterController", each with a message recorder), sprites with named sheets,
// the props' prefabs and sounds written into the world's resource folder, the sheet
// "Interactable", and readers of a renderer's float overrides. Header-only.
#pragma once

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/OString.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/ComponentDonor.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "physics/RigidBody.h"
#include "support/ComponentText.h"
#include "game/support/GameTestWorld.h"
#include "support/PrefabWriter.h"
#include "support/WavFile.h"

namespace QuorvaneTest {

// One sprite sheet of a test sprite: frames in one row, played once unless mbLoop.
struct SheetSpec {
    const char* mpName;
    int mnFrames = 4;
    bool mbLoop = false;
};

// A sprite renderer on the object with these sheets (sheet 0 current), 0.1 s a
// frame; read through the renderer's own block reader, then attached.
inline Quorvane::SpriteRenderer& AttachSheets(GameTestWorld& world, Quorvane::GameObject& object,
                                              const std::vector<SheetSpec>& sheets) {
    Quorvane::SpriteRenderer* sprite = Quorvane::ComponentDonor<Quorvane::SpriteRenderer>::GetDonor()->CreateComponent();
    std::string values = "0.1," + std::to_string(sheets.size()) + ",";
    for (const SheetSpec& sheet : sheets)
        values += "0,\"" + std::string(sheet.mpName) + "\"," + std::to_string(sheet.mnFrames) + ",1," +
                  (sheet.mbLoop ? "1," : "0,") + "0,0,";
    values += "0,0,1,1,1,1,";
    const std::string text = "[START_Renderer]\n" + std::to_string(sprite->GetID()) +
                             ",1,18446744073709551615,\"SENTRY\",\"Default Shader\",\n[END_RENDERER_BASE]\n"
                             "[START_OVERRIDE]\n0,\n[END_Renderer]\n[START_Sprite Renderer]\n" +
                             values + "\n[END_Sprite Renderer]\n";
    ReadComponentText(world.Dir(), *sprite, text);
    sprite->SetFlags(Quorvane::eObjFlag_Active);
    object.AddComponent(sprite);
    return *sprite;
}

// The float override of that name on the renderer; NaN when it has none.
inline float OverrideFloat(const Quorvane::Renderer& renderer, const char* name) {
    const ::OString key(name);
    for (const auto& entry : renderer.GetOverrides()) {
        if (!(entry.template Get<0>() == key)) continue;
        if (const float* value = entry.template Get<2>().template GetIf<float>()) return *value;
    }
    return std::numeric_limits<float>::quiet_NaN();
}
inline bool HasOverride(const Quorvane::Renderer& renderer, const char* name) {
    return !std::isnan(OverrideFloat(renderer, name));
}

// A file of the test program's data folder.
inline std::string ReadTestData(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sheet "Interactable" from the test data, registered and opened as the settings
// would do it.
inline void InstallInteractableSheet(GameTestWorld& world) {
    world.WriteResource("Interactable.qdata", ReadTestData("Interactable.qdata"));
    world.System<Quorvane::DatabaseSystem>().NewData(::OString("Interactable"));
}

// The ice props' prefabs below "Resource/", written by the prefab writer from model
// objects that are then destroyed: "IceExplosionSmall" (a bare object) and
// "DamageCounter" (a text renderer and a body, as the floating taunt needs).
inline void WriteIcePrefabs(GameTestWorld& world) {
    Quorvane::GameObject& burst = world.MakeObject("IceExplosionSmall");
    WritePrefab(burst, (world.Dir().Path() / "Resource/IceExplosionSmall.qobj").string());
    Quorvane::GameObject& counter = world.MakeObject("DamageCounter");
    world.AttachText(counter);
    world.Attach<Quorvane::RigidBody>(counter);
    WritePrefab(counter, (world.Dir().Path() / "Resource/DamageCounter.qobj").string());
    burst.Destroy();
    counter.Destroy();
}

// Short sounds of the given file names below "Resource/Audio/".
inline void WriteSounds(const GameTestWorld& world, const std::vector<std::string>& names) {
    const std::string wav = WavFile::Constant16(48000, 1, 64, 1000);
    for (const std::string& name : names) world.WriteResource("Audio/" + name, wav);
}

// A body that never moves (mass 0 makes it static when it starts), so that the
// object's colliders block and report collisions rather than triggers.
inline Quorvane::RigidBody& AttachStaticBody(GameTestWorld& world, Quorvane::GameObject& object) {
    Quorvane::RigidBody& body = world.Attach<Quorvane::RigidBody>(object);
    body.SetMass(0.0f);
    return body;
}

// The props' surroundings: a static floor whose top is at y = -1000, the camera
// receivers and the hero stand-in (at the given place, well away from the props).
struct PropsScene {
    explicit PropsScene(GameTestWorld& world, float heroX = -3000.0f, float heroY = 0.0f) : mWorld(world) {
        mpFloor = &world.MakeObject("Floor", nullptr, 0.0f, -1050.0f);
        mpFloor->GetTransform().SetScale(20000.0f, 100.0f, 1.0f);
        world.AttachBox(*mpFloor, false);
        AttachStaticBody(world, *mpFloor);
        mpCamera = &world.MakeObject("Main Camera");
        world.AttachRecorder(*mpCamera);
        mpCameraAI = &world.MakeObject("CameraAI");
        world.AttachRecorder(*mpCameraAI);
        mpHero = &world.MakeHero(heroX, heroY);
    }
    std::vector<std::string> CameraLog() const { return GameTestWorld::MessageLogFor(*mpCamera); }
    std::vector<std::string> CameraAILog() const { return GameTestWorld::MessageLogFor(*mpCameraAI); }
    std::vector<std::string> HeroLog() const { return GameTestWorld::MessageLogFor(*mpHero); }

    GameTestWorld& mWorld;
    Quorvane::GameObject* mpFloor = nullptr;
    Quorvane::GameObject* mpCamera = nullptr;
    Quorvane::GameObject* mpCameraAI = nullptr;
    Quorvane::GameObject* mpHero = nullptr;
};

} // namespace QuorvaneTest
