/*
 * Builds game scenes in code inside a running test engine and saves them as scene files. The
 * constructor loads the sheet tables; Begin then starts a fresh engine, the object and component
 * helpers fill its current scene, and Save numbers the components and writes the file. Sprite,
 * Quad, Text and Audio compose a record in the engine's own text form and let the component read
 * it, while the other helpers use setters. Everything they return belongs to the running engine
 * and is gone after the next Begin or StopEngine. The free functions at the end assemble larger
 * pieces from the same helpers.
 */
#include "Content/SceneKit.h"

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "behaviours/AISystem.h"
#include "game/GameStartup.h"
#include "game/interface/BossUI.h"
#include "game/interface/Fader.h"
#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "graphics/VideoSystem.h"
#include "objects/AudioSource.h"
#include "objects/DatabaseSystem.h"
#include "physics/Circle.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "platform/fake/PlatformFake.h"
#include "platform/fake/PlatformFakeAudio.h"
#include "runtime/EventSystem.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"
#include "support/ComponentText.h"
#include "support/TempDir.h"
#include "game/support/GameTestWorld.h"
#include "game/support/GameTestWorldOptions.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

// A component's identity is taken over through the base's assignment, which
// copies id, flags and owner: the stamp carries the new id and the rest as is.
class IdStamp : public Component {
public:
    IdStamp(uint64_t id, const Component& original) {
        mnID = id;
        mnFlags = original.GetFlags();
        mpOwner = original.GetOwner();
    }
};

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b" and the text cannot end
// its field early. Other characters, line breaks included, pass through unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Nine significant digits are enough to bring any float back to the same bits, so 0.1f is written
// as 0.100000001. Fewer digits could change a value between building a scene and loading it.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// An empty field between two tabs is kept, which holds the later columns in place, but one after a
// final tab is dropped: "a", tab, tab, "b" gives three fields and "a", tab gives one.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// All bits set, written in the owner field of the text records because they are read before their
// component is added to an object.
constexpr uint64_t kNoOwner = ~uint64_t{0};

} // namespace

struct SceneKit::Impl {
    std::unique_ptr<GameTestWorld> mpWorld;
};

// Only the tables are read here. Helpers that reach the engine go through mpImpl, so Begin has to
// run before any of them.
SceneKit::SceneKit(const std::string& sourceDir) { ReadArtTables(sourceDir); }

SceneKit::~SceneKit() { StopEngine(); }

// A row "texture", name opens a texture, and the rows after it with at least seven fields are its
// sheets. Blank lines, lines starting with # and shorter rows are skipped, as are sheet rows
// before the first texture row. A number that cannot be parsed makes std::stoi throw, which leaves
// the constructor.
void SceneKit::ReadArtTables(const std::string& sourceDir) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(sourceDir) / "scripts" / "sheets";
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".tsv") files.push_back(entry.path());
    // A missing folder and a folder without tables end the same way. The words table is looked for
    // later and cannot stand in for them.
    if (files.empty()) throw std::runtime_error("SceneKit: no art tables in " + folder.string());
    // A directory is listed in no particular order. Sorting fixes the order in which sheets are
    // appended, and with it which sheet is a texture's first, the one TileSheet falls back to.
    std::sort(files.begin(), files.end());
    // The pictures that hold words have their own table, written with them by
    // scripts/generate_words.py.
    const fs::path words = fs::path(sourceDir) / "scripts" / "words" / "Words.tsv";
    if (fs::is_regular_file(words)) files.push_back(words);
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        // Reset for each file, so rows at the top of one table cannot land under the last texture
        // of the table before it.
        std::vector<SheetEntry>* current = nullptr;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> f = SplitTabs(line);
            if (f.size() >= 2 && f[0] == "texture") {
                // A texture named again, here or in a later file, goes on with the list it already
                // has; its new sheets are added at the end.
                current = &mSheets[f[1]];
                continue;
            }
            if (!current || f.size() < 7) continue;
            SheetEntry sheet;
            sheet.mStrName = f[0];
            sheet.mnSection = std::stoi(f[1]);
            sheet.mnColumns = std::stoi(f[2]);
            sheet.mnRows = std::stoi(f[3]);
            sheet.mbLoop = std::stoi(f[4]) != 0;
            sheet.mnStart = std::stoi(f[5]);
            sheet.mnEnd = std::stoi(f[6]);
            current->push_back(sheet);
        }
    }
}

// An unknown texture gives an empty list rather than an error, and the static makes it possible to
// return that by reference. Sprite is where the empty list becomes an exception.
const std::vector<SheetEntry>& SceneKit::SheetsOf(const std::string& texture) const {
    static const std::vector<SheetEntry> sNone;
    const auto found = mSheets.find(texture);
    return found == mSheets.end() ? sNone : found->second;
}

// ---- the engine ---------------------------------------------------------------------

void SceneKit::StartEngine() {
    GameTestWorldOptions options;
    // No settings file: every system takes its defaults, the time system's too.
    options.mfFrameSeconds = 0.0f;
    // Only the game's own behaviour table is registered, so a saved scene names no
    // other class.
    options.meTestBehaviours = GameTestWorldOptions::eTestBehaviours_None;
    // The build's own log is not kept: with an empty working folder every sound and
    // font it names is missing there, by design.
    options.mbKeepLog = false;
    options.mbGamepad = false;
    options.mbEmptySceneFile = false;
    mpImpl = std::make_unique<Impl>();
    mpImpl->mpWorld = std::make_unique<GameTestWorld>(options);
}

// Does nothing when no engine is running, so Begin and the destructor can call it without asking
// first.
void SceneKit::StopEngine() { mpImpl.reset(); }

EngineCore& SceneKit::Engine() { return mpImpl->mpWorld->Engine(); }

// Each scene gets its own engine, with object ids counted from 1000 again and the scene id back at
// 1, so the ids in a scene do not depend on which scenes were built before it. References kept
// from the previous scene are dead after this.
void SceneKit::Begin(const std::string& name) {
    StopEngine();
    StartEngine();
    mStrName = name;
    mnNextObjectID = 1000;
    CurrentScene().SetID(1);
}

bool SceneKit::Save(const std::string& path) {
    // Components are renumbered from kFirstComponentID, object by object, so the ids follow the
    // scene's contents and not how many components were created along the way. The qualified
    // assignment below touches only the base part and leaves a derived class's fields alone.
    // Component ids noted before Save no longer hold afterwards.
    uint64_t nextID = kFirstComponentID;
    for (GameObject& object : CurrentScene().GetAllObjects())
        for (Component* component : object.GetAllComponents())
            component->Component::operator=(IdStamp(nextID++, *component));
    return Scenes().SaveScene(path, mStrName);
}

SceneSystem& SceneKit::Scenes() { return mpImpl->mpWorld->Scenes(); }

GameObject* SceneKit::Find(const char* name) { return Scenes().FindGameObject(OString(name)); }

// ---- objects ------------------------------------------------------------------------

GameObject& SceneKit::MakeObject(const char* name, GameObject* parent, float x, float y, float sx, float sy,
                                 uint32_t renderLayer) {
    // Ids follow the order of creation: an object inserted in the middle of a builder shifts the
    // ids of all objects made after it in the saved scene.
    GameObject& object = *CurrentScene().CreateGameObject(mnNextObjectID++);
    object.SetName(OString(name));
    object.SetFlag(eObjFlag_Active | renderLayer);
    object.GetTransform().SetPosition(x, y, 0.0f);
    object.GetTransform().SetScale(sx, sy, 1.0f);
    // Parenting keeps the world placement just set.
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    return object;
}

GameObject& SceneKit::Object(const char* name, GameObject* parent, float x, float y, float sx, float sy) {
    // A child takes over its parent's render layer, so parts of an interface object stay on the
    // interface. A parent with neither layer bit leaves 0, which the last line replaces with the
    // game layer. Position and scale are world values even with a parent.
    const uint32_t layer = parent ? (parent->GetFlags() & (kGameRenderLayer | kUiRenderLayer)) : kGameRenderLayer;
    return MakeObject(name, parent, x, y, sx, sy, layer ? layer : kGameRenderLayer);
}

GameObject& SceneKit::UiObject(const char* name, GameObject* parent, float x, float y, float sx, float sy) {
    return MakeObject(name, parent, x, y, sx, sy, kUiRenderLayer);
}

void SceneKit::Depth(GameObject& object, float z) {
    // Reads and writes the global position, so z is the final depth whatever the parent's depth
    // is; x and y stay as they were.
    Math::Vector4 p = object.GetTransform().GetGlobalPosition();
    object.GetTransform().SetGlobalPosition(p[0], p[1], z);
}

void SceneKit::Inactive(GameObject& object) { object.SetActive(false); }

Quorvane::Behaviour* SceneKit::BehaviourNamed(GameObject& object, const char* className) {
    // The class is looked up by name at run time, so a misspelt one shows up only here, as a null
    // result. Throwing stops the build before a scene without its behaviour can be saved.
    Quorvane::Behaviour* behaviour = Engine().GetSystem<BehaviourSystem>()->RequestBehaviour(object.GetID(), className);
    if (!behaviour) throw std::runtime_error(std::string("SceneKit: no behaviour class ") + className);
    object.AddComponent(behaviour, BehaviourTag{});
    return behaviour;
}

// ---- components ---------------------------------------------------------------------

SpriteRenderer& SceneKit::Sprite(GameObject& object, const std::string& texture, const SpriteOptions& options) {
    std::vector<SheetEntry> sheets;
    const std::vector<SheetEntry>& table = SheetsOf(texture);
    // Every texture is made from the art tables: a name outside them is a typo.
    if (table.empty()) throw std::runtime_error("SceneKit: no art table row for texture " + texture);
    // Without names the texture gets its whole table; with names, just those, in the order the
    // caller lists them and not in the table's order.
    if (options.maSheets.empty()) {
        sheets = table;
    } else {
        for (const std::string& name : options.maSheets) {
            bool bFound = false;
            for (const SheetEntry& entry : table)
                if (entry.mStrName == name) {
                    sheets.push_back(entry);
                    bFound = true;
                    // If the table has the same name twice, the first row is used.
                    break;
                }
            if (!bFound) throw std::runtime_error("SceneKit: texture " + texture + " has no sheet " + name);
        }
    }

    const uint32_t flags = eObjFlag_Active | (options.mbTransparent ? eObjFlag_Transparent : 0u);
    // The fields stand in the order the component's reader takes them, so nothing can be moved,
    // added or left out here without a matching change there. Strings go through Quoted and floats
    // through Number for the same reason.
    std::string text = "[START_Renderer]\n0," + std::to_string(flags) + "," + std::to_string(kNoOwner) +
                       ",\"SENTRY\"," + Quoted(options.mStrShader) + ",1," + Quoted(texture) +
                       ",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n[START_Sprite Renderer]\n" +
                       Number(options.mfSecondsPerFrame) + "," + std::to_string(sheets.size()) + ",";
    for (const SheetEntry& s : sheets)
        text += std::to_string(s.mnSection) + "," + Quoted(s.mStrName) + "," + std::to_string(s.mnColumns) + "," +
                std::to_string(s.mnRows) + "," + (s.mbLoop ? "1" : "0") + "," + std::to_string(s.mnStart) + "," +
                std::to_string(s.mnEnd) + ",";
    text += std::to_string(options.mnStartSheet) + "," + (options.mbPlayOnStart ? "1" : "0") + "," +
            Number(options.mfRed) + "," + Number(options.mfGreen) + "," + Number(options.mfBlue) + "," +
            Number(options.mfAlpha) + ",\n[END_Sprite Renderer]\n";
    SpriteRenderer* sprite = ComponentDonor<SpriteRenderer>::GetDonor()->CreateComponent();
    // Read before AddComponent: the record carries kNoOwner, and the object takes the component on
    // after that.
    ReadComponentText(mpImpl->mpWorld->Dir(), *sprite, text);
    object.AddComponent(sprite);
    return *sprite;
}

// A plain renderer with a shader but no texture, written with the base part of the record that
// Sprite also begins with; a change of that format concerns both.
Renderer& SceneKit::Quad(GameObject& object, const std::string& shader, bool transparent) {
    const uint32_t flags = eObjFlag_Active | (transparent ? eObjFlag_Transparent : 0u);
    const std::string text = "[START_Renderer]\n0," + std::to_string(flags) + "," + std::to_string(kNoOwner) +
                             ",\"SENTRY\"," + Quoted(shader) +
                             ",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n";
    Renderer* renderer = ComponentDonor<Renderer>::GetDonor()->CreateComponent();
    ReadComponentText(mpImpl->mpWorld->Dir(), *renderer, text);
    object.AddComponent(renderer);
    return *renderer;
}

TextRenderer& SceneKit::Text(GameObject& object, const std::string& text, const TextOptions& options) {
    const uint32_t flags = eObjFlag_Active | (options.mbTransparent ? eObjFlag_Transparent : 0u);
    std::string record = "0," + std::to_string(flags) + "," + std::to_string(kNoOwner) + "," +
                         Quoted(options.mStrFont) + "," + Quoted(text) + "," + Number(options.mfRed) + "," +
                         Number(options.mfGreen) + "," + Number(options.mfBlue) + "," + Number(options.mfAlpha) + "," +
                         std::to_string(options.mnHorizontal) + "," + std::to_string(options.mnVertical) + ",0,0,";
    // The state colours follow one another with no count or separator of their own, so the reader
    // depends on their fixed number.
    for (const auto& colour : options.maStateColours)
        for (float c : colour) record += Number(c) + ",";
    record += "1,\n";
    TextRenderer* renderer = ComponentDonor<TextRenderer>::GetDonor()->CreateComponent();
    ReadComponentText(mpImpl->mpWorld->Dir(), *renderer, record);
    object.AddComponent(renderer);
    return *renderer;
}

AudioSource& SceneKit::Audio(GameObject& object, const std::string& file, bool playOnStart, bool loop, float volume) {
    // type 0 (music group when looping is the sound system's business), then the
    // source's own values: frequency 1, pitch 1, distances 0.1 to 10000.
    const std::string text = "[START_Audio]\n0,1," + std::to_string(kNoOwner) + ",0," + (playOnStart ? "1" : "0") +
                             "," + (loop ? "1" : "0") + "," + Quoted(file) + "," + Number(volume) +
                             ",1,1,0.1,10000,\n[END_Audio]\n";
    AudioSource* source = ComponentDonor<AudioSource>::GetDonor()->CreateComponent();
    ReadComponentText(mpImpl->mpWorld->Dir(), *source, text);
    object.AddComponent(source);
    return *source;
}

VideoRenderer& SceneKit::Video(GameObject& object, const std::string& file, bool playOnStart, bool loop) {
    VideoRenderer& video = Attach<VideoRenderer>(object);
    video.SetVideoName(OString(file.c_str()));
    video.PlayOnStart(playOnStart);
    video.SetLoop(loop);
    return video;
}

ParticleEmitter& SceneKit::Particles(GameObject& object, std::initializer_list<ParticleLook> looks, bool switchedOff) {
    ParticleEmitter& component = Attach<ParticleEmitter>(object);
    for (const ParticleLook& look : looks) AddEmitter(component, look);
    // Separate from a look's mbEmitting: the emitters keep their own state and only the component
    // is off. IceShatter is meant for this, being stored emitting and going off once its component
    // is switched on.
    if (switchedOff) component.SetActive(false);
    return component;
}

Camera& SceneKit::CameraOn(GameObject& object, int surface) {
    Camera& camera = Attach<Camera>(object);
    camera.SetSurfaceID(surface);
    camera.InitiallyActive(true);
    return camera;
}

RigidBody& SceneKit::StaticBody(GameObject& object) {
    RigidBody& body = Attach<RigidBody>(object);
    // Zero mass is what marks the body as static, so DynamicBody has to be given a mass above
    // zero.
    body.SetMass(0.0f);
    return body;
}

RigidBody& SceneKit::DynamicBody(GameObject& object, float mass, bool fixedRotation) {
    RigidBody& body = Attach<RigidBody>(object);
    body.SetMass(mass);
    body.SetRestitution(0.0f);
    body.SetFixedRotation(fixedRotation);
    return body;
}

Convex& SceneKit::Box(GameObject& object, uint32_t layer, bool trigger) {
    // No size is set here. Ground, Platform and Wall put theirs into the scale of the object that
    // carries the box.
    Convex& box = Attach<Convex>(object);
    box.SetColLayer(layer);
    box.SetTrigger(trigger);
    return box;
}

Circle& SceneKit::CircleCollider(GameObject& object, float radius, uint32_t layer, bool trigger, float offsetX,
                                 float offsetY) {
    Circle& circle = Attach<Circle>(object);
    circle.SetColLayer(layer);
    circle.SetTrigger(trigger);
    circle.SetRadius(radius);
    circle.SetOffSet(Math::Vector4(offsetX, offsetY, 0.0f, 0.0f));
    return circle;
}

// ---- level building -----------------------------------------------------------------

namespace {

// The named sheet when the tile texture has one, else its first.
SpriteOptions TileSheet(const SceneKit& kit, const std::string& tiles, const char* wanted) {
    // Tile textures do not all have the same sheets, so a missing name falls back instead of
    // throwing as Sprite would. For an unknown texture the options stay empty, and Sprite then
    // reports the texture.
    SpriteOptions options;
    for (const SheetEntry& entry : kit.SheetsOf(tiles))
        if (entry.mStrName == wanted) options.maSheets = {wanted};
    if (options.maSheets.empty() && !kit.SheetsOf(tiles).empty())
        options.maSheets = {kit.SheetsOf(tiles).front().mStrName};
    return options;
}

} // namespace

GameObject& SceneKit::Ground(const char* name, float x0, float x1, float topY, const std::string& tiles,
                             float thickness) {
    // The caller gives edges and the object needs a centre and a scale. From x0 = 0 to x1 = 400
    // with topY = 100 and thickness 40, the centre is (200, 80) and the scale 400 by 40, which
    // puts the top edge back at 100. x1 must be greater than x0, or the width is zero or negative.
    GameObject& ground = Object(name, nullptr, 0.5f * (x0 + x1), topY - 0.5f * thickness, x1 - x0, thickness);
    Sprite(ground, tiles, TileSheet(*this, tiles, "Ground"));
    StaticBody(ground);
    Box(ground, kGroundLayer);
    return ground;
}

GameObject& SceneKit::Platform(const char* name, float x0, float x1, float topY, const std::string& tiles,
                               float thickness) {
    GameObject& platform = Object(name, nullptr, 0.5f * (x0 + x1), topY - 0.5f * thickness, x1 - x0, thickness);
    Sprite(platform, tiles, TileSheet(*this, tiles, "Ground"));
    StaticBody(platform);
    // Apart from its layer a platform is built exactly like Ground; the layer is what tells the
    // two apart in collisions.
    Box(platform, kPassableLayer);
    return platform;
}

GameObject& SceneKit::Wall(const char* name, float x, float bottomY, float topY, float w, const std::string& tiles) {
    // Unlike in Ground, x is the middle of the wall and not an edge, while the vertical extent is
    // given by its two ends: 0 to 600 gives a centre at 300 and a height of 600.
    GameObject& wall = Object(name, nullptr, x, 0.5f * (bottomY + topY), w, topY - bottomY);
    Sprite(wall, tiles, TileSheet(*this, tiles, "Fill"));
    StaticBody(wall);
    Box(wall, kGroundLayer);
    return wall;
}

namespace {

// The boss bar's depth on the interface layer: in front of the heads-up display.
constexpr float kBossBarDepth = 13.0f;

} // namespace

// Hidden at the start; "StartFadeReverse" takes it from 0 to 1, "StartFade" back.
void FadesInOnRequest(SceneKit& kit, Quorvane::GameObject& part) {
    auto& fader = kit.Behaviour<Quorvane::Fader>(part);
    // The start value matches the zero alpha that BossBar gives its parts. A part that starts
    // visible would jump to 0 when its fade begins.
    fader.FadeFrom = 0.0f;
    fader.FadeTowards = 1.0f;
    fader.FadeDuration = 0.5f;
    fader.StartFadeOut = true;
    fader.Bounce = false;
    fader.StartAwake = false;
}

Quorvane::GameObject& BossBar(SceneKit& kit, const char* bossName, const char* secondLine, float x, float y) {
    // The bar (its frame 72 high) with the name on the side away from the screen's
    // edge and the second line between them, their glyphs apart: a text is drawn
    // from about 0.45 of its size below its point to 0.9 above it.
    const bool bNamesAbove = y < 0.0f;
    // A bar at y = -400 has its name at -250 and the second line at -320, or the name alone at
    // -310. A bar at y = 400 has the name at 308 either way and the second line below it at 250. A
    // y of exactly 0 counts as the upper case.
    const float fNameY = bNamesAbove ? y + (secondLine ? 150.0f : 90.0f) : y - 92.0f;
    const float fSecondY = bNamesAbove ? y + 80.0f : y - 150.0f;
    Quorvane::GameObject& bar = kit.UiObject("BossUI", nullptr, x, y);
    SceneKit::Depth(bar, kBossBarDepth);
    kit.Behaviour<Quorvane::BossUI>(bar);
    // In the opaque pass, sorted by depth with the display: the transparent pass is
    // drawn in pool order after it, behind the full-screen faders made before the
    // bar, whose depth hides whatever lies under them even while they are clear.
    SpriteOptions hidden;
    hidden.mfAlpha = 0.0f;
    Quorvane::GameObject& frame = kit.UiObject("B_UI_BG", &bar, x, y, 1040.0f, 72.0f);
    SceneKit::Depth(frame, kBossBarDepth);
    kit.Sprite(frame, "Bar_Frame.png", hidden);
    FadesInOnRequest(kit, frame);
    Quorvane::GameObject& health = kit.UiObject("B_Health", &bar, x, y, 1000.0f, 40.0f);
    // Frame, health and texts lie one unit of depth apart, so that the health is drawn over the
    // frame and the texts over both. UiObject leaves its objects at depth 0, so each part needs
    // its own call.
    SceneKit::Depth(health, kBossBarDepth + 1.0f);
    // Copied after the alpha was set to 0, so the health starts hidden like the frame and differs
    // only in its shader.
    SpriteOptions shaded = hidden;
    shaded.mStrShader = "Health Bar";
    kit.Sprite(health, "Health_Bar.png", shaded);
    FadesInOnRequest(kit, health);
    TextOptions text;
    text.mfAlpha = 0.0f;
    Quorvane::GameObject& name = kit.UiObject("B_Name", &bar, x, fNameY, 44.0f, 44.0f);
    SceneKit::Depth(name, kBossBarDepth + 2.0f);
    kit.Text(name, bossName, text);
    FadesInOnRequest(kit, name);
    // A null second line makes no object at all; above the bar the name has then already been
    // moved down from 150 to 90, so no gap is left.
    if (secondLine) {
        Quorvane::GameObject& second = kit.UiObject("B_Name_2", &bar, x, fSecondY, 32.0f, 32.0f);
        SceneKit::Depth(second, kBossBarDepth + 2.0f);
        kit.Text(second, secondLine, text);
        FadesInOnRequest(kit, second);
    }
    return bar;
}

Quorvane::GameObject& SlideWall(SceneKit& kit, const char* name, float x, float bottomY, float topY,
                                const std::string& tiles, float w) {
    Quorvane::GameObject& wall = kit.Wall(name, x, bottomY, topY, w, tiles);
    if (Quorvane::RigidBody* body = wall.GetComponent<Quorvane::RigidBody>()) {
        // Both coefficients are cleared: static friction alone could still hold a body at rest
        // against the wall, and kinetic friction would slow it as it slides.
        body->SetStaticFriction(0.0f);
        body->SetKineticFriction(0.0f);
    }
    return wall;
}

} // namespace QuorvaneTest
