// Scenes for the scene-drawing tests and benchmarks: cameras and sprites made the
// way the scene reader makes them (pooled components, their blocks read from text),
// so that the scene can be saved and read back through the engine's own files.
// Needs a running engine whose graphics and camera systems own the pools; with a GL
// context the textures named are loaded from the resource folder. Header-only.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "support/ComponentText.h"
#include "support/TempDir.h"

namespace QuorvaneTest {

struct SpriteDesc {
    const char* mpName;
    uint32_t mnLayer;       // eObjFlag_Layer1 (0x20, game) or eObjFlag_Layer2 (0x40, interface)
    float mfX, mfY, mfZ;    // world units
    float mfWidth, mfHeight; // world units (the owner's scale: the quad is 1 x 1)
    const char* mpTexture;  // file name below the resource folder
    float mTint[4];
    bool mbTransparent = false;
    // The "Sprite Renderer" values after the period and count; empty: no sheets.
    const char* mpSheets = "";
    const char* mpPeriod = "0.1";
    int mnSheets = 0;
};

inline Quorvane::GameObject& AddObject(Quorvane::Scene& scene, uint64_t id, const char* name, uint32_t layer,
                                       float x, float y, float z, float sx, float sy) {
    Quorvane::GameObject& object = *scene.CreateGameObject(id);
    object.SetName(OString(name));
    object.SetFlag(Quorvane::eObjFlag_Active | layer);
    object.GetTransform().SetPosition(x, y, z);
    object.GetTransform().SetScale(sx, sy, 1.0f);
    return object;
}

// A camera of the default 1920 x 1080 view on its own object at (x, y), drawing the
// objects of the layer into framebuffer `surface`.
inline Quorvane::Camera& AddCamera(Quorvane::Scene& scene, uint64_t id, const char* name, uint32_t layer, int surface,
                                   float x = 0.0f, float y = 0.0f) {
    Quorvane::GameObject& object = AddObject(scene, id, name, layer, x, y, 0.0f, 1.0f, 1.0f);
    Quorvane::Camera& camera = *Quorvane::ComponentDonor<Quorvane::Camera>::GetDonor()->CreateComponent();
    camera.SetSurfaceID(surface);
    camera.InitiallyActive(true);
    object.AddComponent(&camera);
    camera.Awake();
    camera.Init();
    return camera;
}

inline std::string SpriteBlockText(const SpriteDesc& d) {
    auto number = [](float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    std::string text = "[START_Renderer]\n1,1,18446744073709551615,\"SENTRY\",\"Default Shader\",1,\"" +
                       std::string(d.mpTexture) + "\",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n";
    text += "[START_Sprite Renderer]\n" + std::string(d.mpPeriod) + "," + std::to_string(d.mnSheets) + "," + d.mpSheets;
    text += std::string(d.mnSheets ? "0,1," : "0,0,") + number(d.mTint[0]) + "," + number(d.mTint[1]) + "," +
            number(d.mTint[2]) + "," + number(d.mTint[3]) + ",\n[END_Sprite Renderer]\n";
    return text;
}

inline Quorvane::SpriteRenderer& AddSprite(Quorvane::Scene& scene, const TempDir& dir, uint64_t id,
                                           const SpriteDesc& d) {
    Quorvane::GameObject& object = AddObject(scene, id, d.mpName, d.mnLayer, d.mfX, d.mfY, d.mfZ, d.mfWidth, d.mfHeight);
    Quorvane::SpriteRenderer& sprite = *Quorvane::ComponentDonor<Quorvane::SpriteRenderer>::GetDonor()->CreateComponent();
    ReadComponentText(dir, sprite, SpriteBlockText(d));
    sprite.SetTransparencyFlag(d.mbTransparent);
    object.AddComponent(&sprite);
    sprite.Init();
    return sprite;
}

// The screenshot scene: a game camera (layer 0x20, surface 0) and an interface
// camera (layer 0x40, surface 1) at the origin, and sprites 40 px wide at 320 x 180
// (6 world units a pixel). World y grows upwards on screen.
inline const SpriteDesc* ScreenshotSprites(size_t& count) {
    static const SpriteDesc sprites[] = {
        {"Quadrants", 0x20, -600, -240, 0, 240, 240, "Quadrants.png", {1, 1, 1, 1}},
        {"Sheet", 0x20, -120, -240, 0, 240, 240, "Strip.png", {1, 1, 1, 1}, false, "0,\"Cycle\",4,1,1,0,0,", "0.1", 1},
        {"Tinted", 0x20, 360, -240, 0, 240, 240, "White.png", {1, 0.25f, 0, 1}},
        // Near (z 5) before far (z -3) in pool order; they overlap by 180 units.
        {"Near", 0x20, -420, 240, 5, 360, 240, "White.png", {0, 1, 0, 1}},
        {"Far", 0x20, -690, 240, -3, 360, 240, "White.png", {1, 0, 0, 1}},
        {"Under", 0x20, 120, 240, -1, 240, 240, "White.png", {1, 0, 0, 1}},
        {"Glass", 0x20, 120, 240, 0, 240, 240, "White.png", {0, 0, 1, 0.5f}, true},
        {"Broken", 0x20, 600, 240, 0, 180, 180, "Broken.png", {1, 1, 1, 1}},
        {"Backing", 0x20, 660, -240, 0, 360, 360, "White.png", {0, 0, 1, 1}},
        {"Badge", 0x40, 660, -240, 0, 240, 240, "White.png", {1, 0.25f, 0, 1}},
    };
    count = sizeof(sprites) / sizeof(sprites[0]);
    return sprites;
}

inline void BuildScreenshotScene(Quorvane::Scene& scene, const TempDir& dir) {
    AddCamera(scene, 100, "Game Camera", 0x20, 0);
    AddCamera(scene, 101, "UI Camera", 0x40, 1);
    size_t count = 0;
    const SpriteDesc* sprites = ScreenshotSprites(count);
    for (size_t i = 0; i < count; ++i) AddSprite(scene, dir, 200 + i, sprites[i]);
}

// n sprites of one texture in a grid over the view of a game camera (and, with two
// cameras, a second game camera drawing the same objects into the spare target).
inline void BuildSpriteField(Quorvane::Scene& scene, const TempDir& dir, uint32_t count, uint32_t cameras,
                             const char* texture) {
    AddCamera(scene, 100, "Game Camera", 0x20, 0);
    if (cameras > 1) AddCamera(scene, 101, "Second Camera", 0x20, 2);
    const uint32_t columns = 100;
    for (uint32_t i = 0; i < count; ++i) {
        SpriteDesc d{"Sprite", 0x20, -900.0f + float(i % columns) * 18.0f, -500.0f + float(i / columns % 50) * 20.0f,
                     float(i % 7), 16.0f, 16.0f, texture, {1, 1, 1, 1}};
        AddSprite(scene, dir, 1000 + i, d);
    }
}

} // namespace QuorvaneTest
