// "CastleFinal": the castle's outer hall, a short flat walk to the right from the
// worm's portal to the Salamander's tower. The hero arrives at (0, -66.37) (the
// exits' spawn for this level) on the hall floor, whose top is y = -166.37, and
// walks right to the exit at x = 4800, which loads "BossBattle" (level 8).
//
// Walk for the replay: spawn (0, -66.37), facing right; hold right. On the way,
// all on the floor and none blocking: a speech bubble at x = 600 (fades in), an
// ice encasing at x = 1500 (a trigger block the hero walks through; hits crack
// it), a checkpoint at x = 2600 (holds the hero and the camera for 1 s, then lets
// go), a bat hanging at x = 3400, y = 300 (it dives at the hero; god mode or a
// jump passes it). The exit trigger spans x 4650..4950; from its entry the fade
// takes half a second. Behind the spawn, at x = -1000, stands an ice pillar that
// only an enemy can shatter (the hero's hits make it shake and taunt); the hall
// ends in walls at x = -1650 and x = 5250.
#include "behaviours/AiController.h"
#include "game/enemies/BatAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/SpeechBubbleTrigger.h"
#include "game/level/CheckPoint.h"
#include "game/level/IceEncasing.h"
#include "game/level/IcePillar.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

constexpr float kSpawnX = 0.0f;
constexpr float kSpawnY = -66.37f;
constexpr float kFloorTop = kSpawnY - 100.0f;
constexpr const char* kTiles = "Tiles_Castle.png";

SpriteOptions Shaking() {
    SpriteOptions options;
    options.mStrShader = "Prop Shake";
    return options;
}

SpriteOptions Hidden(const std::vector<std::string>& sheets = {}) {
    SpriteOptions options;
    options.maSheets = sheets;
    options.mfAlpha = 0.0f;
    options.mbTransparent = true;
    return options;
}

// Only an enemy running into it breaks it, so it stands where the hero does not
// need to pass: a solid block on the floor.
void IcePillarBehindTheSpawn(SceneKit& kit) {
    GameObject& pillar = kit.Object("IcePillar", nullptr, -1000.0f, kFloorTop + 240.0f, 160.0f, 480.0f);
    SceneKit::Tag(pillar, "Interactable");
    kit.Sprite(pillar, "Ice_Pillar.png", Shaking());
    kit.StaticBody(pillar);
    kit.Box(pillar, kGroundLayer);
    kit.Audio(pillar);
    auto& behaviour = kit.Behaviour<IcePillar>(pillar);
    behaviour.mfDeathDelay = 1.0f;
    behaviour.mfShakeDuration = 0.3f;
    behaviour.mfShakeIntensity = 8.0f;
    behaviour.mfFrequency = 10.0f;
    // The shatter's particles: the pillar's first child.
    GameObject& burst = kit.Object("IcePillarShatter", &pillar, -1000.0f, kFloorTop + 240.0f);
    kit.Particles(burst, {IceShatter()}, true);
}

void HintBubble(SceneKit& kit, float x) {
    GameObject& bubble = kit.Object("SpeechBubble", nullptr, x, kFloorTop + 420.0f, 360.0f, 240.0f);
    SceneKit::Depth(bubble, 8.0f);
    kit.Trigger(bubble, kTriggerZoneLayer);
    kit.Sprite(bubble, "Settings_Panel.png", Hidden());
    kit.Behaviour<SpeechBubbleTrigger>(bubble).mfDuration = 1.0f;
    // The content: the attack key, a hint for the ice ahead.
    GameObject& content = kit.Object("SpeechBubbleContent", &bubble, x, kFloorTop + 420.0f, 96.0f, 96.0f);
    SceneKit::Depth(content, 9.0f);
    kit.Sprite(content, "Tutorial_Icons.png", Hidden({"Attack"}));
}

void IceBlock(SceneKit& kit, float x) {
    GameObject& ice = kit.Object("IceEncasing", nullptr, x, kFloorTop + 110.0f, 220.0f, 220.0f);
    SceneKit::Tag(ice, "Interactable");
    // The four stages: intact, cracked twice, broken.
    kit.Sprite(ice, "Ice_Encasing.png", Shaking());
    kit.Trigger(ice);
    kit.Audio(ice);
    kit.Behaviour<IceEncasing>(ice);
}

void HallCheckpoint(SceneKit& kit, float x) {
    const float y = kFloorTop + 160.0f;
    GameObject& point = kit.Object("CheckPoint", nullptr, x, y, 120.0f, 320.0f);
    kit.Sprite(point, "Checkpoint.png");
    kit.Trigger(point, kTriggerZoneLayer);
    auto& behaviour = kit.Behaviour<CheckPoint>(point);
    behaviour.mfDuration = 1.0f;
    behaviour.mfIntervals = 1.0f;
    SpriteOptions ring;
    ring.mStrShader = "Checkpoint Ring";
    ring.mbTransparent = true;
    kit.Sprite(kit.Object("Ring_Glow", &point, x, y + 220.0f, 160.0f, 160.0f), "Ring.png", ring);
    kit.Particles(kit.Object("Particles", &point, x, y), {CheckpointGlow()});
    SpriteOptions red = Hidden();
    red.mfGreen = 0.3f;
    red.mfBlue = 0.3f;
    kit.Sprite(kit.Object("GlyphRed", &point, x - 40.0f, y + 60.0f, 64.0f, 64.0f), "Glow.png", red);
    SpriteOptions blue = Hidden();
    blue.mfRed = 0.3f;
    blue.mfGreen = 0.5f;
    kit.Sprite(kit.Object("GlyphBlue", &point, x + 40.0f, y + 60.0f, 64.0f, 64.0f), "Glow.png", blue);
}

// A bat under the vault: it wakes when the hero comes near and dives.
void VaultBat(SceneKit& kit, float x, float y) {
    GameObject& bat = kit.Object("Bat", nullptr, x, y, 120.0f, 90.0f);
    SceneKit::Tag(bat, "Enemy");
    SceneKit::Tag(bat, "Tag_13");
    SceneKit::Depth(bat, 4.0f);
    SpriteOptions sprite;
    sprite.mStrShader = "Enemy Flash";
    kit.Sprite(bat, "Bat.png", sprite);
    kit.Attach<AiController>(bat);
    // A trigger: its bite and its contact damage come through trigger contacts,
    // and it never blocks the hero's way.
    RigidBody& body = kit.DynamicBody(bat, 2.0f);
    body.Set_ToggleGravity(false);
    kit.Trigger(bat, kEnemyLayer);
    kit.Audio(bat);
    auto& health = kit.Behaviour<PrimativeEnemy>(bat);
    health.mfMaximumHealth = 30.0f;
    health.mfAttackDamage = 5.0f;
    kit.Behaviour<BatAI>(bat);
    // The reach of its notice: the hero inside it starts the sight test.
    GameObject& alert = kit.Object("AlertRadius", &bat, x, y, 900.0f, 900.0f);
    kit.CircleCollider(alert, 0.5f, kEnemyLayer, true);
}

} // namespace

void BuildSceneCastleFinal(SceneKit& kit) {
    kit.Begin("CastleFinal");
    CommonKitOptions options;
    options.mStrMusic = "BGM_Castle.wav";
    CommonKit(kit, kSpawnX, kSpawnY, options);

    GameObject& backdrop = kit.Object("Backdrop", nullptr, 1800.0f, kFloorTop + 700.0f, 8000.0f, 4500.0f);
    SceneKit::Depth(backdrop, -50.0f);
    kit.Sprite(backdrop, "Backdrop_Castle.png");

    kit.Ground("Floor", -1700.0f, 5300.0f, kFloorTop, kTiles);
    kit.Wall("WallLeft", -1650.0f, kFloorTop, kFloorTop + 1500.0f, 100.0f, kTiles);
    kit.Wall("WallRight", 5250.0f, kFloorTop, kFloorTop + 1500.0f, 100.0f, kTiles);

    IcePillarBehindTheSpawn(kit);
    HintBubble(kit, 600.0f);
    IceBlock(kit, 1500.0f);
    HallCheckpoint(kit, 2600.0f);
    VaultBat(kit, 3400.0f, 300.0f);

    Exit(kit, 8, 4800.0f, kFloorTop + 300.0f, 300.0f, 600.0f);
}

} // namespace QuorvaneTest
