// The game's prefabs that its enemies, bosses and props instantiate, built from
// pooled components and behaviours the way the prefab reader makes them and
// written by PrefabWriter: the marks and numbers "SlashInd.qobj", "DamageCounter.qobj",
// "Exclamation.qobj" and "UI_Rally.qobj" (each removed by its own Fader), the
// reinforcement packs "GoblinPack.qobj" and "GoblinPack_Ice.qobj", the Salamander's
// "Boss_Flame_Relay.qobj", the worm's "WormSpit.qobj", the drop shadow
// "Kemu_Shadow.qobj" and the ice burst "IceExplosionSmall.qobj". Sprite sheets come
// from the per-texture tables in scripts/sheets/, so a prefab shows the frames its
// texture holds. Every object and component gets a fixed id, so the same build
// gives the same bytes. World units: the hero is 100 wide and 200 tall. Header-only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/Blackboard.h"
#include "game/GameLayers.h"
#include "game/bosses/WormSpitProjectile.h"
#include "game/enemies/Flocker.h"
#include "game/enemies/GoblinAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/Fader.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/eSoundType.h"
#include "support/ComponentText.h"
#include "game/support/HeroEngine.h"
#include "support/PrefabWriter.h"
#include "Content/ParticleKit.h"
#include "Content/SkillPrefabs.h"

namespace QuorvaneTest {

// Seconds each mark or number takes to fade out and remove itself.
inline constexpr float kSlashFadeSeconds = 0.3f;
inline constexpr float kDamageCounterFadeSeconds = 1.0f;
inline constexpr float kExclamationFadeSeconds = 1.0f;
inline constexpr float kRallyFadeSeconds = 1.2f;

// Goblins in one reinforcement pack.
inline constexpr int kPackGoblins = 2;
// A pack goblin's mass: only the knock-backs it takes depend on it (the hero's
// force blast throws it at 800 units a second).
inline constexpr float kPackGoblinMass = 100.0f;
// A pack goblin's horizontal damping: 1 - (1 - 35 / 250)^50, so that its walk
// levels off near 250 units a second.
inline constexpr float kGoblinDamping = 0.99947f;
// The damage number's throw (1200 up) comes back down within its 1 s fade.
inline constexpr float kCounterGravityScale = 6.0f;

// The font of the damage numbers and taunts, under Resource/Fonts/.
inline constexpr const char* kCounterFont = "NotoSansMono-Regular.ttf";

struct GamePrefab {
    const char* mpFileName;
    // Builds the prefab in the current scene; returns the root. sourceDir: the
    // repository, for its sheet tables and the files the prefab names.
    Quorvane::GameObject* (*mpBuild)(HeroEngine& engine, const std::string& sourceDir);
};

namespace GamePrefabDetail {

using SkillPrefabDetail::Attach;
using SkillPrefabDetail::AttachBehaviour;
using SkillPrefabDetail::Ids;
using SkillPrefabDetail::Make;

// One sheet of a texture's table: name, atlas section, grid, loop, first and last cell.
struct SheetRow {
    std::string mName;
    int mnSection = 0, mnColumns = 1, mnRows = 1;
    bool mbLoop = false;
    int mnStart = 0, mnEnd = 0;
};

inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// The sheets of a texture, in the order of its table; empty when no table has it.
inline std::vector<SheetRow> SheetsOf(const std::string& sourceDir, const std::string& texture) {
    namespace fs = std::filesystem;
    std::vector<fs::path> tables;
    for (const auto& item : fs::directory_iterator(fs::path(sourceDir) / "scripts" / "sheets"))
        if (item.path().extension() == ".tsv") tables.push_back(item.path());
    std::sort(tables.begin(), tables.end());
    for (const fs::path& table : tables) {
        std::ifstream in(table);
        std::string line;
        bool bInTexture = false;
        std::vector<SheetRow> sheets;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> f = SplitTabs(line);
            if (!f.empty() && f[0] == "texture") {
                if (bInTexture) return sheets;
                bInTexture = f.size() > 1 && f[1] == texture;
            } else if (bInTexture && f.size() >= 7) {
                sheets.push_back({f[0], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4] == "1",
                                  std::stoi(f[5]), std::stoi(f[6])});
            }
        }
        if (bInTexture) return sheets;
    }
    return {};
}

// Copies a file of the repository's Resource/ (found by name) into the engine's
// resource folder, so that a reader that resolves names keeps it.
inline void CopyResource(const HeroEngine& engine, const std::string& sourceDir, const std::string& name) {
    namespace fs = std::filesystem;
    for (const auto& item : fs::recursive_directory_iterator(fs::path(sourceDir) / "Resource")) {
        if (!item.is_regular_file() || item.path().filename() != name) continue;
        const fs::path target = engine.Dir().Path() / fs::relative(item.path(), sourceDir);
        fs::create_directories(target.parent_path());
        fs::copy_file(item.path(), target, fs::copy_options::overwrite_existing);
        return;
    }
}

// A sprite renderer showing the texture's sheets (the first current) through the
// shader; seconds per cell as given.
inline Quorvane::SpriteRenderer* AttachSheets(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object,
                                              const std::string& sourceDir, const std::string& texture,
                                              const char* shader, float secondsPerCell, bool playOnStart) {
    Quorvane::SpriteRenderer* sprite = Attach<Quorvane::SpriteRenderer>(engine, ids, object);
    const std::vector<SheetRow> sheets = SheetsOf(sourceDir, texture);
    std::string values = std::to_string(secondsPerCell) + "," + std::to_string(sheets.size()) + ",";
    for (const SheetRow& s : sheets)
        values += std::to_string(s.mnSection) + ",\"" + s.mName + "\"," + std::to_string(s.mnColumns) + "," +
                  std::to_string(s.mnRows) + "," + (s.mbLoop ? "1," : "0,") + std::to_string(s.mnStart) + "," +
                  std::to_string(s.mnEnd) + ",";
    values += std::string("0,") + (playOnStart ? "1," : "0,") + "1,1,1,1,";
    ReadComponentText(engine.Dir(), *sprite,
                      "[START_Renderer]\n" + std::to_string(sprite->GetID()) + "," +
                          std::to_string(sprite->GetFlags()) + "," + std::to_string(object.GetID()) +
                          ",\"SENTRY\",\"" + shader + "\",1,\"" + texture +
                          "\",\n[END_RENDERER_BASE]\n[START_OVERRIDE]\n0,\n[END_Renderer]\n"
                          "[START_Sprite Renderer]\n" +
                          values + "\n[END_Sprite Renderer]\n");
    return sprite;
}

// A fader that takes its object from full alpha to nothing over the given seconds
// from the start and then removes it: the only thing that ends marks and numbers.
inline Quorvane::Fader* AttachSelfRemovingFader(HeroEngine& engine, Quorvane::GameObject& object, float seconds) {
    Quorvane::Fader* fader = AttachBehaviour<Quorvane::Fader>(engine, object, Quorvane::Fader::kBehaviourName);
    if (!fader) return nullptr;
    fader->FadeFrom = 1.0f;
    fader->FadeTowards = 0.0f;
    fader->FadeDuration = seconds;
    fader->StartFadeOut = true; // from FadeFrom towards FadeTowards
    fader->Bounce = false;
    fader->DestroyOnceComplete = true;
    fader->StartAwake = true;
    return fader;
}

// A dynamic body under gravity (times gravityScale) that never sleeps and does not
// turn; horizontal damping as given (the share of its speed lost per second), none
// vertically.
inline Quorvane::RigidBody* AttachBody(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object, float mass,
                                       float gravityScale = 1.0f, float dampingX = 0.0f) {
    Quorvane::RigidBody* body = Attach<Quorvane::RigidBody>(engine, ids, object);
    body->SetMass(mass);
    body->Set_ToggleGravity(true);
    body->SetGravityScale(gravityScale);
    body->SetFixedRotation(true);
    body->SetMaySleep(false);
    body->SetLinearDamping(Math::Vector2(dampingX, 0.0f), false);
    body->SetRestitution(0.0f);
    return body;
}

inline Quorvane::Circle* AttachCircleTrigger(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object,
                                             float diameterOfScale) {
    Quorvane::Circle* circle = Attach<Quorvane::Circle>(engine, ids, object);
    circle->SetRadius(diameterOfScale); // across: this times the object's scale
    circle->ResetColLayer();
    circle->SetColLayer(Quorvane::kEnemyLayer);
    circle->SetTrigger(true);
    return circle;
}

// What a burst of particles is made of, in world units and seconds.
struct BurstSpec {
    const char* mpTexture;
    uint16_t mnCount;
    float mfMinLife, mfMaxLife;
    float mfMinVX, mfMaxVX, mfMinVY, mfMaxVY;
    float mfGravity; // downward acceleration
    float mfMinSize, mfMaxSize;
    uint16_t maColour[4];
};

// A particle emitter that throws one burst when it starts and whose particles fade
// to nothing as they age.
inline Quorvane::ParticleEmitter* AttachBurst(HeroEngine& engine, Ids& ids, Quorvane::GameObject& object,
                                              const BurstSpec& spec) {
    Quorvane::ParticleEmitter* emitter = Attach<Quorvane::ParticleEmitter>(engine, ids, object);
    ParticleLook look;
    look.mStrTexture = spec.mpTexture;
    look.mnBurst = spec.mnCount;
    look.mfMinLife = spec.mfMinLife;
    look.mfMaxLife = spec.mfMaxLife;
    look.mfMinVX = spec.mfMinVX;
    look.mfMaxVX = spec.mfMaxVX;
    look.mfMinVY = spec.mfMinVY;
    look.mfMaxVY = spec.mfMaxVY;
    look.mfGravity = spec.mfGravity;
    look.mfMinSize = spec.mfMinSize;
    look.mfMaxSize = spec.mfMaxSize;
    look.mfSpin = 6.0f;
    for (size_t c = 0; c < 4; ++c) {
        look.maColour[c] = spec.maColour[c];
        look.maFadeTo[c] = c < 3 ? spec.maColour[c] : uint16_t{0}; // transparent at the end of its life
    }
    AddEmitter(*emitter, look);
    return emitter;
}

// A mark: a sprite showing the texture's first sheet from the start, faded out.
inline Quorvane::GameObject* BuildMark(HeroEngine& engine, const std::string& sourceDir, uint64_t base,
                                       const char* name, const char* texture, float width, float height,
                                       float secondsPerCell, float fadeSeconds) {
    Ids ids(base);
    Quorvane::GameObject& mark = Make(engine, ids, name, 0.0f, 0.0f, 0.0f, width, height);
    AttachSheets(engine, ids, mark, sourceDir, texture, "Default Shader", secondsPerCell, true);
    AttachSelfRemovingFader(engine, mark, fadeSeconds);
    return &mark;
}

// One goblin of a pack, with what its behaviours use: the body's polygon on the
// enemies' ground layer (it lands on the level's ground and stops at its walls,
// but never blocks the hero) and a wider contact trigger on the enemy layer
// (through which its health behaviour pushes the hero off and the hero's hits
// find it), the body, the sheets with the hit-flash shader, a sound source,
// the controller whose tree GoblinAI builds, then PrimativeEnemy before GoblinAI
// (GoblinAI's Init reads the damage that PrimativeEnemy's Init publishes). Its
// children: the sight circle "AlertRadius" and the flock sensor "FlockRadius".
inline Quorvane::GameObject& MakePackGoblin(HeroEngine& engine, Ids& ids, const std::string& sourceDir,
                                            Quorvane::GameObject& pack, const char* name, float x, bool bIce) {
    using namespace Quorvane;
    GameObject& goblin = Make(engine, ids, name, x, 0.0f, 0.0f, 140.0f, 140.0f, &pack);
    goblin.AddTag("Enemy");
    Convex* solid = Attach<Convex>(engine, ids, goblin);
    solid->ResetColLayer();
    solid->SetColLayer(kEnemyGroundLayer);
    Convex* contact = Attach<Convex>(engine, ids, goblin);
    contact->ResetColLayer();
    contact->SetColLayer(kEnemyLayer);
    contact->SetTrigger(true);
    contact->SetScale(Math::Vector4(1.3f, 1.0f, 1.0f, 0.0f));
    // The walk adds its speed (35) every 20 ms step: this damping holds it near 250
    // units a second, about 2.5 hero widths.
    AttachBody(engine, ids, goblin, kPackGoblinMass, 1.0f, kGoblinDamping);
    AttachSheets(engine, ids, goblin, sourceDir, bIce ? "Goblin_Ice.png" : "Goblin.png", "Enemy Flash", 0.1f, true);
    // Its sounds are one-shots that the tasks choose; it starts with none.
    AudioSource* sound = Attach<AudioSource>(engine, ids, goblin);
    sound->SetPlayOnStart(false);
    sound->SetFileName("");
    sound->SetSoundType(eSoundType_FX);
    AiController* controller = Attach<AiController>(engine, ids, goblin);
    AttachBehaviour<PrimativeEnemy>(engine, goblin, PrimativeEnemy::kBehaviourName);
    if (auto* ai = AttachBehaviour<GoblinAI>(engine, goblin, GoblinAI::kBehaviourName)) {
        ai->RallyCount = 0; // a pack that summoned packs would never end
        ai->IsIceVariant = bIce;
    }
    // Attaching woke GoblinAI, which filled the board; the goblin fills it anew when
    // it starts, so the file keeps none of it.
    if (controller->GetBlackboard()) controller->GetBlackboard()->ClearAll();
    // Seen within 600 units, followed to 1200 once alert (the alert scale is 8).
    GameObject& alert = Make(engine, ids, "AlertRadius", x, 0.0f, 0.0f, 300.0f, 300.0f, &goblin);
    AttachCircleTrigger(engine, ids, alert, 4.0f);
    GameObject& flock = Make(engine, ids, "FlockRadius", x, 0.0f, 0.0f, 500.0f, 500.0f, &goblin);
    AttachCircleTrigger(engine, ids, flock, 1.0f);
    AttachBehaviour<Flocker>(engine, flock, Flocker::kBehaviourName);
    return goblin;
}

// The pack root, named as the goblins' death looks for it, with its goblins side
// by side and no waypoints (they follow their flock leader).
inline Quorvane::GameObject* BuildPack(HeroEngine& engine, const std::string& sourceDir, uint64_t base,
                                       const char* name, bool bIce) {
    Ids ids(base);
    Quorvane::GameObject& pack = Make(engine, ids, name, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < kPackGoblins; ++i) {
        const std::string goblin = "Goblin_" + std::to_string(i + 1);
        MakePackGoblin(engine, ids, sourceDir, pack, goblin.c_str(), (i - 0.5f * (kPackGoblins - 1)) * 180.0f, bIce);
    }
    return &pack;
}

} // namespace GamePrefabDetail

// The white slash shown where a hit lands.
inline Quorvane::GameObject* BuildSlashInd(HeroEngine& engine, const std::string& sourceDir) {
    return GamePrefabDetail::BuildMark(engine, sourceDir, 6000, "SlashInd", "Slash_Indicator.png", 160.0f, 160.0f,
                                       0.05f, kSlashFadeSeconds);
}

// The warning mark over an enemy that has noticed the hero.
inline Quorvane::GameObject* BuildExclamation(HeroEngine& engine, const std::string& sourceDir) {
    return GamePrefabDetail::BuildMark(engine, sourceDir, 8000, "Exclamation", "Exclamation.png", 48.0f, 96.0f,
                                       0.06f, kExclamationFadeSeconds);
}

// The horn over a goblin that rallies.
inline Quorvane::GameObject* BuildUIRally(HeroEngine& engine, const std::string& sourceDir) {
    return GamePrefabDetail::BuildMark(engine, sourceDir, 9000, "UI_Rally", "UI_Rally.png", 80.0f, 80.0f, 0.1f,
                                       kRallyFadeSeconds);
}

// The number thrown up from a hit: a centred text 60 units high (its user doubles
// the scale for a big hit), a body that a strong gravity brings down again within
// the fade (its user gives the throw), and the fader that removes it.
inline Quorvane::GameObject* BuildDamageCounter(HeroEngine& engine, const std::string& sourceDir) {
    using namespace Quorvane;
    using namespace GamePrefabDetail;
    Ids ids(7000);
    GameObject& counter = Make(engine, ids, "DamageCounter", 0.0f, 0.0f, 0.0f, 60.0f, 60.0f);
    CopyResource(engine, sourceDir, kCounterFont);
    TextRenderer* text = Attach<TextRenderer>(engine, ids, counter);
    text->SetHorizontalAlignment(1);
    text->SetVerticalAlignment(1);
    text->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    text->SetFont(kCounterFont);
    AttachBody(engine, ids, counter, 1.0f, kCounterGravityScale);
    AttachSelfRemovingFader(engine, counter, kDamageCounterFadeSeconds);
    return &counter;
}

inline Quorvane::GameObject* BuildGoblinPack(HeroEngine& engine, const std::string& sourceDir) {
    return GamePrefabDetail::BuildPack(engine, sourceDir, 10000, "GoblinPack", false);
}

inline Quorvane::GameObject* BuildGoblinPackIce(HeroEngine& engine, const std::string& sourceDir) {
    return GamePrefabDetail::BuildPack(engine, sourceDir, 11000, "GoblinPack_Ice", true);
}

// The Salamander's fire: the force flame relay's make-up on an object named
// "Boss_Flame", under a relay that removes itself after its lifespan.
inline Quorvane::GameObject* BuildBossFlameRelay(HeroEngine& engine, const std::string&) {
    return SkillPrefabDetail::BuildForceRelay(engine, 3000, "Boss_Flame_Relay", "Boss_Flame", "ForceFlame",
                                              "Force_Flame.png", 150.0f, 300.0f, 100.0f);
}

// The spit's gravity scale. The worm throws the spit to be over the hero after 2 s,
// then 2 x launch - gravity x scale above its mouth (launch 1000 at stage 2, 1200
// at stage 3; gravity 400); the hero, on the lower floor, is 215 to 415 below the
// mouth. Scales of about 5.3 to 5.5 bring both stages' spit down through the hero
// anywhere in their zones (the long stage-2 throw starts over the speed limit,
// which slows it a little); 5.4 is the middle.
inline constexpr float kSpitGravityScale = 5.4f;

// The worm's spit, 60 across: a body the launcher throws, a trigger circle on the
// enemies' layer (it meets the hero), its sprite, the behaviour that keeps it dormant
// until "Activate", and the inactive splash "SpitImpactVfx" it shows on a hit.
inline Quorvane::GameObject* BuildWormSpit(HeroEngine& engine, const std::string& sourceDir) {
    using namespace Quorvane;
    using namespace GamePrefabDetail;
    Ids ids(12000);
    GameObject& spit = Make(engine, ids, "WormSpit", 0.0f, 0.0f, 0.0f, 60.0f, 60.0f);
    AttachBody(engine, ids, spit, 1.0f, kSpitGravityScale);
    AttachCircleTrigger(engine, ids, spit, 1.0f);
    AttachSheets(engine, ids, spit, sourceDir, "Worm_Spit.png", "Default Shader", 0.1f, true);
    AttachBehaviour<WormSpitProjectile>(engine, spit, WormSpitProjectile::kBehaviourName);
    GameObject& splash = Make(engine, ids, "SpitImpactVfx", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &spit);
    AttachBurst(engine, ids, splash,
                {"Worm_Spit.png", 14, 0.3f, 0.6f, -250.0f, 250.0f, 50.0f, 350.0f, 900.0f, 10.0f, 22.0f,
                 {144, 255, 96, 255}});
    splash.SetActive(false);
    return &spit;
}

// The drop shadow under a character: a flat dark ellipse, sized by its user.
inline Quorvane::GameObject* BuildKemuShadow(HeroEngine& engine, const std::string& sourceDir) {
    using namespace GamePrefabDetail;
    Ids ids(13000);
    Quorvane::GameObject& shadow = Make(engine, ids, "Kemu_Shadow", 0.0f, 0.0f, 0.0f, 100.0f, 30.0f);
    AttachSheets(engine, ids, shadow, sourceDir, "Drop_Shadow.png", "Default Shader", 0.1f, true);
    return &shadow;
}

// The splinters of ice thrown off a hit; its users remove it after a few seconds.
// The prefab list passes the repository, which this one does not need.
inline Quorvane::GameObject* BuildIceExplosionSmall(HeroEngine& engine, const std::string& /*sourceDir*/) {
    using namespace GamePrefabDetail;
    Ids ids(14000);
    Quorvane::GameObject& burst = Make(engine, ids, "IceExplosionSmall", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    AttachBurst(engine, ids, burst,
                {"Ice_Shard.png", 16, 0.4f, 0.9f, -400.0f, 400.0f, 100.0f, 600.0f, 1500.0f, 14.0f, 26.0f,
                 {220, 240, 255, 255}});
    return &burst;
}

// The game's prefabs of this builder, by file name.
inline std::vector<GamePrefab> GameLevelPrefabs() {
    return {{"SlashInd.qobj", &BuildSlashInd},
            {"DamageCounter.qobj", &BuildDamageCounter},
            {"Exclamation.qobj", &BuildExclamation},
            {"UI_Rally.qobj", &BuildUIRally},
            {"GoblinPack.qobj", &BuildGoblinPack},
            {"GoblinPack_Ice.qobj", &BuildGoblinPackIce},
            {"Boss_Flame_Relay.qobj", &BuildBossFlameRelay},
            {"WormSpit.qobj", &BuildWormSpit},
            {"Kemu_Shadow.qobj", &BuildKemuShadow},
            {"IceExplosionSmall.qobj", &BuildIceExplosionSmall}};
}

// Builds the prefab, writes it to path and removes the built objects again (at
// the end of a frame's PostUpdate). False when the file could not be stored.
inline bool WriteGamePrefab(HeroEngine& engine, const GamePrefab& prefab, const std::string& sourceDir,
                            const std::string& path) {
    Quorvane::GameObject* root = prefab.mpBuild(engine, sourceDir);
    const bool bWritten = root && WritePrefab(*root, path);
    if (root) root->Destroy();
    engine.Engine().PostUpdate();
    return bWritten;
}

// Copies the repository's Resource/ (videos left out) into the engine's resource
// folder, so that prefabs instantiate there with every file they name.
inline void InstallGameResources(const HeroEngine& engine, const std::string& sourceDir) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(sourceDir) / "Resource";
    for (const auto& item : fs::recursive_directory_iterator(from)) {
        if (!item.is_regular_file() || item.path().extension() == ".webm") continue;
        // Glyphs a run left beside the font are made afresh there.
        const std::string name = item.path().filename().string();
        if (name.find(".ttf.") != std::string::npos) continue;
        const fs::path target = engine.Dir().Path() / "Resource" / fs::relative(item.path(), from);
        fs::create_directories(target.parent_path());
        fs::copy_file(item.path(), target, fs::copy_options::overwrite_existing);
    }
}

} // namespace QuorvaneTest
