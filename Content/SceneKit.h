// The tool that builds the game's scenes in code and saves them through the scene
// writer: a running engine on the fake platform (no window, no test behaviours, an
// empty temporary working folder, so every file is stored by its name and nothing
// is loaded), deterministic ids, and helpers for objects, pooled components,
// behaviours made by the behaviour system by class name, sprite sheets taken from
// the art tables (scripts/sheets/*.tsv), bodies, colliders, ground and walls.
// A scene's builder (Scene<Name>.cpp) calls Begin, makes its objects, and the
// caller saves: the same build gives the same bytes.
//
// Placement: every x, y, scale given to the kit is in world units and world
// placement, also for children (a child keeps the world placement given here
// under its parent, as the scene file stores it). The cameras show 1920 x 1080
// world units around their object, +y up: on the interface layer +540 is the top
// of the screen and -540 the bottom.
//
// Draw order (the graphics system's): the opaque pass draws renderers, then
// sprites, then texts, each sorted far to near by z; the transparent pass then
// draws the transparent ones in the order they were made, unsorted; the depth
// test holds in both, also for fully transparent pixels. So give overlapping
// parts distinct z (larger is nearer), keep texts in front of the sprites they
// sit on, and keep the transparent flag for full-screen fades made last.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourSystem.h"
#include "Content/ParticleKit.h"
#include "game/GameLayers.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"

namespace Quorvane {
class AudioSource;
class Camera;
class Circle;
class Convex;
class ParticleEmitter;
class Renderer;
class RigidBody;
class SpriteRenderer;
class TextRenderer;
class VideoRenderer;
} // namespace Quorvane

namespace QuorvaneTest {

// One sheet of an art table row: the sprite renderer's own sheet record.
struct SheetEntry {
    std::string mStrName;
    int32_t mnSection = 0;
    int32_t mnColumns = 1;
    int32_t mnRows = 1;
    bool mbLoop = true;
    int32_t mnStart = 0;
    int32_t mnEnd = 1;
};

struct SpriteOptions {
    // Sheet names of the texture's table to list, in this order; empty: all of
    // them in table order (the hero's list is its table order).
    std::vector<std::string> maSheets;
    float mfSecondsPerFrame = 0.1f;
    // Tint (white) and its alpha.
    float mfRed = 1.0f, mfGreen = 1.0f, mfBlue = 1.0f;
    float mfAlpha = 1.0f;
    // Drawn in the transparent pass, after every opaque object and unsorted:
    // for full-screen fades over everything (see the draw order above).
    bool mbTransparent = false;
    bool mbPlayOnStart = true;
    int32_t mnStartSheet = 0;
    std::string mStrShader = "Default Shader";
};

struct TextOptions {
    std::string mStrFont = "NotoSansMono-Regular.ttf";
    float mfRed = 1.0f, mfGreen = 1.0f, mfBlue = 1.0f, mfAlpha = 1.0f;
    // 0 left / bottom, 1 centre, 2 right / top (the text renderer's own numbers).
    int32_t mnHorizontal = 1;
    int32_t mnVertical = 1;
    // Colours of the four text states (0 normal, 1 highlighted, 2, 3); a menu
    // button's highlight shows state 1.
    float maStateColours[4][4] = {{1, 1, 1, 1}, {1.0f, 0.82f, 0.38f, 1}, {0.6f, 0.6f, 0.6f, 1}, {1, 1, 1, 1}};
    // Texts are drawn with the font shader only in the opaque pass.
    bool mbTransparent = false;
};

class SceneKit {
public:
    // sourceDir: the repository (its scripts/sheets/*.tsv art tables, and the table
    // of the pictures that hold words, scripts/words/Words.tsv).
    explicit SceneKit(const std::string& sourceDir);
    ~SceneKit();
    SceneKit(const SceneKit&) = delete;
    SceneKit& operator=(const SceneKit&) = delete;

    // Starts a scene: a fresh engine with an empty scene, ids from the start.
    void Begin(const std::string& name);
    // Gives every pooled component its fixed id (in object order, then list order)
    // and writes the scene through SceneSystem::SaveScene. False when not stored.
    bool Save(const std::string& path);
    const std::string& GetName() const { return mStrName; }

    Quorvane::EngineCore& Engine();
    Quorvane::SceneSystem& Scenes();
    Quorvane::Scene& CurrentScene() { return Scenes().GetCurrentScene(); }
    // The first object of that name made so far, or null.
    Quorvane::GameObject* Find(const char* name);

    // ---- objects ----
    // An active object at a world position and scale (world units; z 0), under
    // parent when given. A root is drawn by the game camera; a child takes its
    // parent's render layer.
    Quorvane::GameObject& Object(const char* name, Quorvane::GameObject* parent = nullptr, float x = 0.0f,
                                 float y = 0.0f, float sx = 1.0f, float sy = 1.0f);
    // The same on the interface layer (drawn by "UI Camera"), also as a root.
    Quorvane::GameObject& UiObject(const char* name, Quorvane::GameObject* parent = nullptr, float x = 0.0f,
                                   float y = 0.0f, float sx = 1.0f, float sy = 1.0f);
    // Draw order: larger z is nearer the camera (world units).
    static void Depth(Quorvane::GameObject& object, float z);
    // Switched off as the scene starts, as GameObject::SetActive(false) does it:
    // the object, its components and behaviours and all its descendants. Call it
    // once the object's components and children are made.
    static void Inactive(Quorvane::GameObject& object);
    static void Tag(Quorvane::GameObject& object, const char* tag) { object.AddTag(tag); }

    // ---- components ----
    // A pooled component, active, attached; set it through its setters.
    template <typename T>
    T& Attach(Quorvane::GameObject& object) {
        T* component = Quorvane::ComponentDonor<T>::GetDonor()->CreateComponent();
        component->SetFlags(Quorvane::eObjFlag_Active);
        object.AddComponent(component);
        return *component;
    }
    // A behaviour made by the behaviour system under its class name and attached;
    // set its reflected fields on the returned object. B is the game's class.
    template <typename B>
    B& Behaviour(Quorvane::GameObject& object) {
        return *static_cast<B*>(BehaviourNamed(object, B::kBehaviourName));
    }
    // The same by class name; aborts the build (throws) on an unknown name.
    Quorvane::Behaviour* BehaviourNamed(Quorvane::GameObject& object, const char* className);

    // A sprite of a texture of the art tables (file name, "Kemu.png"), its sheets
    // from the table; a texture or sheet name outside the tables throws.
    Quorvane::SpriteRenderer& Sprite(Quorvane::GameObject& object, const std::string& texture,
                                     const SpriteOptions& options = SpriteOptions());
    // A plain renderer (the object's quad, no texture) with a shader of the
    // shader list: the quad a video on the same object is drawn on when the
    // object also has a sprite (the video takes the first renderer).
    Quorvane::Renderer& Quad(Quorvane::GameObject& object, const std::string& shader = "Default Shader",
                             bool transparent = false);
    // A text in a font (below Resource/Fonts), on the interface layer's quad.
    Quorvane::TextRenderer& Text(Quorvane::GameObject& object, const std::string& text,
                                 const TextOptions& options = TextOptions());
    // A sound source holding the file name (below Resource/Audio); silent until
    // played unless playOnStart. volume 0..1.
    Quorvane::AudioSource& Audio(Quorvane::GameObject& object, const std::string& file = std::string(),
                                 bool playOnStart = false, bool loop = false, float volume = 1.0f);
    // A video (below Resource/Video) drawn as the object's quad.
    Quorvane::VideoRenderer& Video(Quorvane::GameObject& object, const std::string& file, bool playOnStart = true,
                                   bool loop = false);
    // A particle emitter holding one emitter of each look (ParticleKit.h), in this
    // order: the order the behaviours index them by. switchedOff: the component
    // starts inactive, for an effect its behaviour lights by switching it on.
    Quorvane::ParticleEmitter& Particles(Quorvane::GameObject& object, std::initializer_list<ParticleLook> looks,
                                         bool switchedOff = false);
    // An orthographic camera of 1920 x 1080 world units into a surface
    // (kGameSurface or kUiSurface), active from the start.
    Quorvane::Camera& CameraOn(Quorvane::GameObject& object, int surface);
    // Bodies: static (mass 0) or dynamic with a mass; a dynamic body may sleep.
    Quorvane::RigidBody& StaticBody(Quorvane::GameObject& object);
    Quorvane::RigidBody& DynamicBody(Quorvane::GameObject& object, float mass, bool fixedRotation = true);
    // A box collider covering the object's scale (a polygon, which follows its
    // transform every step), on the given layer bits, solid or a trigger.
    Quorvane::Convex& Box(Quorvane::GameObject& object, uint32_t layer, bool trigger = false);
    Quorvane::Convex& Trigger(Quorvane::GameObject& object, uint32_t layer = Quorvane::kGroundLayer) {
        return Box(object, layer, true);
    }
    // A circle collider; radius as a fraction of the object's x scale (0.5 fills
    // the object), offset likewise.
    Quorvane::Circle& CircleCollider(Quorvane::GameObject& object, float radius, uint32_t layer, bool trigger = false,
                                     float offsetX = 0.0f, float offsetY = 0.0f);

    // ---- level building ----
    // A strip of ground from x0 to x1 (world units) whose top is topY: a static
    // body, a box on the ground layer and a tile sprite of the given tile texture.
    Quorvane::GameObject& Ground(const char* name, float x0, float x1, float topY,
                                 const std::string& tiles = "Tiles_Forest.png", float thickness = 200.0f);
    // A one-way platform from x0 to x1 whose top is topY, on the passable layer: the
    // hero jumps up through it, stands on it and drops through it (down and jump);
    // the enemies' ground rays find it, and an enemy drops with the hero.
    Quorvane::GameObject& Platform(const char* name, float x0, float x1, float topY,
                                   const std::string& tiles = "Tiles_Forest.png", float thickness = 60.0f);
    // A wall from bottomY to topY at x (its centre), width w.
    Quorvane::GameObject& Wall(const char* name, float x, float bottomY, float topY, float w = 100.0f,
                               const std::string& tiles = "Tiles_Forest.png");

    // ---- art tables ----
    // The sheets of a texture (file name such as "Kemu.png"); empty when unknown.
    const std::vector<SheetEntry>& SheetsOf(const std::string& texture) const;

private:
    void ReadArtTables(const std::string& sourceDir);
    void StartEngine();
    void StopEngine();
    Quorvane::GameObject& MakeObject(const char* name, Quorvane::GameObject* parent, float x, float y, float sx,
                                     float sy, uint32_t renderLayer);

    // The running engine: a game test world, one per scene.
    struct Impl;
    std::unique_ptr<Impl> mpImpl;
    std::map<std::string, std::vector<SheetEntry>> mSheets;
    std::string mStrName;
    uint64_t mnNextObjectID = 1000;
};

// Ids: objects from 1000 in the order made; pooled components from this base.
inline constexpr uint64_t kFirstComponentID = 1000000;

// What the common kit made, for the builder to add to.
struct CommonKitObjects {
    Quorvane::GameObject* mpHero = nullptr;        // "CharacterController"
    Quorvane::GameObject* mpMainCamera = nullptr;  // "Main Camera"
    Quorvane::GameObject* mpCameraAI = nullptr;    // "CameraAI"
    Quorvane::GameObject* mpUICamera = nullptr;    // "UI Camera"
    Quorvane::GameObject* mpFader = nullptr;       // "Fader" under "UI Camera"
    Quorvane::GameObject* mpWhiteFader = nullptr;  // "White_Fader" under "UI Camera"
    Quorvane::GameObject* mpPlayerUI = nullptr;    // "PlayerUI"
    Quorvane::GameObject* mpPauseMenu = nullptr;   // "PauseMenu", the pause menu's root
    Quorvane::GameObject* mpAiDirector = nullptr;  // "AiDirector"
};

struct CommonKitOptions {
    // The hero faces +x at the start.
    bool mbFaceRight = true;
    // Level music on "Main Camera" (played from the start, looping); "" none.
    std::string mStrMusic;
};

// The common kit of every playable level, the hero standing at (spawnX, spawnY)
// (its centre: the hero is 100 wide and 200 tall, so ground at spawnY - 100):
// "CharacterController" (tag "Player") with its children "CastPivot",
// "CharacterHitBox", "CharacterHitBox2", "TremorFX" and "Glove"; "Main Camera"
// (camera and shake), "CameraAI" (CamAi with "HeroFollow", "FocusArea",
// "CenterY", "PanicZone"); "UI Camera" with "Fader" (the scene's only object of
// that name: FadeFrom 1, FadeTowards 0, no bounce, not awake) and "White_Fader";
// "PlayerUI" with "Health", "Mode", "Stamina", "Combat Counter", "UI_Hit_Impact";
// the pause menu root "PauseMenu" with "Menu", "Howtoplay", "Settings" and
// "QuitBG", all inactive; "AiDirector".
CommonKitObjects CommonKit(SceneKit& kit, float spawnX, float spawnY,
                           const CommonKitOptions& options = CommonKitOptions());

// A level exit: a trigger w x h centred at (x, y) carrying ChangeLevel with the
// level table's index (0..11). Named "LevelExit" unless a name is given.
Quorvane::GameObject& Exit(SceneKit& kit, int levelIndex, float x, float y, float w, float h,
                           const char* name = "LevelExit");
// The exit at the end of a walk, seen from afar: a level exit named "LevelExit"
// (a 400 x 600 trigger standing on the ground whose top is groundTop at x) and, on
// its child "ExitPortal", the portal the hero walks into.
Quorvane::GameObject& MarkedExit(SceneKit& kit, int levelIndex, float x, float groundTop);

// The settings panel "Settings" (sprite, rows "Sound_Btn", "SoundFx_Btn",
// "Vibrate_Btn", "VSync_Btn", knob "GammaPointer", row selector "Setting_select"
// with a sound source, "Slider_Begin", "Slider_End"), inactive, on the interface
// layer, centred at (x, y). withFader: the main menu's variant, whose fader runs
// transparent to opaque on "StartFadeReverse".
Quorvane::GameObject& SettingsPanel(SceneKit& kit, Quorvane::GameObject* parent, float x, float y, bool withFader);

// A fader on part (a sprite or a text) that hides it at the start and fades it
// in on "StartFadeReverse" (0 to 1 in half a second) and out on "StartFade".
void FadesInOnRequest(SceneKit& kit, Quorvane::GameObject& part);

// The boss bar "BossUI" centred at (x, y) on the interface layer (by default along
// the bottom of the screen, clear of the heads-up display at the top left) with
// its bar "B_Health" (drawn by the bar's own shader), the frame "B_UI_BG" and the
// name "B_Name" (and "B_Name_2" between bar and name when a second line is
// given), the names above a bar in the lower half and below one in the upper.
// Each of the parts is hidden at the start and carries a Fader that fades it in
// on "StartFadeReverse" and out again on "StartFade".
Quorvane::GameObject& BossBar(SceneKit& kit, const char* bossName, const char* secondLine = nullptr, float x = 0.0f,
                             float y = -440.0f);

// A wall without friction (SceneKit::Wall with both frictions 0): the hero that
// runs off a floor into it, still pushing, slides down it instead of sticking
// (the hero runs fast and falls slowly, so a drop needs one to land near its
// edge). Its bottom left above a lower floor lets the hero walk on under it.
Quorvane::GameObject& SlideWall(SceneKit& kit, const char* name, float x, float bottomY, float topY,
                                const std::string& tiles = "Tiles_Forest.png", float w = 100.0f);

} // namespace QuorvaneTest
