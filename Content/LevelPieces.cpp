#include "Content/LevelPieces.h"

#include <algorithm>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "game/enemies/BatAI.h"
#include "game/enemies/ChargerAi.h"
#include "game/enemies/Flocker.h"
#include "game/enemies/GoblinAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/BossUI.h"
#include "game/interface/Fader.h"
#include "game/interface/SpeechBubbleTrigger.h"
#include "game/level/CheckPoint.h"
#include "game/level/FallingPillar.h"
#include "game/level/IcePillar.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

SpriteOptions EnemySprite() {
    SpriteOptions options;
    options.mStrShader = "Enemy Flash";
    return options;
}

SpriteOptions FadedSprite(float alpha, const std::vector<std::string>& sheets = {}) {
    SpriteOptions options;
    options.maSheets = sheets;
    options.mfAlpha = alpha;
    options.mbTransparent = true;
    return options;
}

// The enemies' masses: only the knock-backs they take depend on them (their own
// pushes are multiples of their mass).
constexpr float kGoblinMass = 100.0f;
constexpr float kChargerMass = 150.0f;
constexpr float kBatMass = 60.0f;
// A flyer's damping on both axes: its flight levels off, and its dive (2000)
// carries it a few hundred units.
constexpr float kFlyerDamping = 0.99f;

// A walker's horizontal damping: 1 - (1 - 35 / 250)^50, so that a walk adding its
// speed (35) every 20 ms step levels off near 250 units a second, and a knock-back
// dies out within a few hundred units. None vertically: it falls freely.
constexpr float kWalkerDamping = 0.99947f;

// The body every enemy moves by: pulled down by gravity, never asleep, no spin.
// Its mass makes the hero's force blast (80 x the health's force factor 1000)
// throw it at a few hundred units a second rather than at the speed limit.
RigidBody& EnemyBody(SceneKit& kit, GameObject& object, float mass, float dampingX = kWalkerDamping,
                     float dampingY = 0.0f) {
    RigidBody& body = kit.DynamicBody(object, mass);
    body.SetMaySleep(false);
    body.SetLinearDamping(Math::Vector2(dampingX, dampingY), false);
    return body;
}

// An enemy's two boxes over its scale: first the trigger on the enemy layer, which
// the hero's body and hit boxes, the flock sensors and the contact damage meet,
// then the solid box on the enemies' ground layer, which stands on the level's
// ground and stops at its walls but lets the hero and the other enemies through.
void EnemyBoxes(SceneKit& kit, GameObject& object) {
    kit.Trigger(object, kEnemyLayer);
    kit.Box(object, kEnemyGroundLayer);
}

// An enemy's health and damage: hit points, contact damage, knock-back.
PrimativeEnemy& EnemyHealth(SceneKit& kit, GameObject& object, float health, float damage) {
    auto& enemy = kit.Behaviour<PrimativeEnemy>(object);
    enemy.mfMaximumHealth = health;
    enemy.mfCurrentHealth = health;
    enemy.mfAttackDamage = damage;
    enemy.mfFlashDuration = 0.2f;
    return enemy;
}

// A trigger circle of that radius (world units) on a child covering it.
GameObject& SensorChild(SceneKit& kit, const char* name, GameObject& parent, float x, float y, float radius) {
    GameObject& sensor = kit.Object(name, &parent, x, y, 2.0f * radius, 2.0f * radius);
    kit.CircleCollider(sensor, 0.5f, kEnemyLayer, true);
    return sensor;
}

} // namespace

GameObject& Bat(SceneKit& kit, float x, float y, float alertRadius) {
    GameObject& proxy = kit.Object("BatProxy", nullptr, x, y, 1.0f, 1.0f);
    // The idle radius: the proxy's circle, 400 units.
    kit.CircleCollider(proxy, 400.0f, kEnemyLayer, true);
    GameObject& bat = kit.Object("Bat", &proxy, x, y, 120.0f, 120.0f);
    SceneKit::Tag(bat, "Enemy");
    SceneKit::Depth(bat, 4.0f);
    kit.Sprite(bat, "Bat.png", EnemySprite());
    // Its polygon meets the ground alone, a trigger while it flies: its death makes
    // it solid, and the body falls onto the ground without blocking the hero.
    kit.Trigger(bat, kEnemyGroundLayer);
    // The bite and the contact damage: a trigger circle on the enemy layer.
    kit.CircleCollider(bat, 0.5f, kEnemyLayer, true);
    // Keeps the flying bat out of the ground and the walls it dives at.
    kit.CircleCollider(bat, 0.4f, kEnemyGroundLayer, false);
    // The wing beat lifts it; gravity pulls it back between beats, and the damping
    // bounds its flight and its dive.
    EnemyBody(kit, bat, kBatMass, kFlyerDamping, kFlyerDamping);
    kit.Audio(bat);
    kit.Attach<AiController>(bat);
    EnemyHealth(kit, bat, 20.0f, 5.0f);
    auto& ai = kit.Behaviour<BatAI>(bat);
    ai.mfAttackDamage = 5.0f;
    ai.mfMoveSpeed = 30.0f;
    ai.mfMeleeRange = 250.0f;
    ai.mfRangedRange = 0.0f;
    ai.mfIdleRadius = 400.0f;
    SensorChild(kit, "AlertRadius", bat, x, y, alertRadius);
    return proxy;
}

GameObject& Goblin(SceneKit& kit, float x, float x0, float x1, float groundY, bool ice, int rallies) {
    const float y = groundY + 60.0f;
    GameObject& proxy = kit.Object(ice ? "GoblinProxy_" : "GoblinProxy", nullptr, x, y);
    kit.Object("Point_1", &proxy, x0, y);
    kit.Object("Point_2", &proxy, x1, y);
    GameObject& goblin = kit.Object("Goblin", &proxy, x, y, 120.0f, 120.0f);
    SceneKit::Tag(goblin, "Enemy");
    SceneKit::Depth(goblin, 4.0f);
    kit.Sprite(goblin, ice ? "Goblin_Ice.png" : "Goblin.png", EnemySprite());
    EnemyBoxes(kit, goblin);
    EnemyBody(kit, goblin, kGoblinMass);
    kit.Audio(goblin);
    kit.Attach<AiController>(goblin);
    EnemyHealth(kit, goblin, 30.0f, 4.0f);
    auto& ai = kit.Behaviour<GoblinAI>(goblin);
    ai.IsIceVariant = ice;
    ai.RallyCount = rallies;
    ai.moveSpeed = 35.0f;
    SensorChild(kit, "AlertRadius", goblin, x, y, 450.0f);
    GameObject& flock = SensorChild(kit, "FlockSensor", goblin, x, y, 300.0f);
    kit.Behaviour<Flocker>(flock);
    return proxy;
}

GameObject& Charger(SceneKit& kit, float x, float groundY, float alertDistance) {
    // A positive x scale: it starts facing -x, toward a hero coming from the left.
    GameObject& charger = kit.Object("Charger", nullptr, x, groundY + 80.0f, 160.0f, 160.0f);
    SceneKit::Tag(charger, "Enemy");
    SceneKit::Depth(charger, 4.0f);
    kit.Sprite(charger, "Charger.png", EnemySprite());
    EnemyBoxes(kit, charger);
    EnemyBody(kit, charger, kChargerMass);
    kit.Audio(charger);
    kit.Attach<AiController>(charger);
    // Its health first: the charger reads "AttackDamage" at its own start.
    EnemyHealth(kit, charger, 40.0f, 8.0f);
    auto& ai = kit.Behaviour<ChargerAi>(charger);
    ai.AlertDistance = alertDistance;
    ai.ChargeSpeed = 60.0f;
    ai.ChargeCooldown = 3.0f;
    return charger;
}

GameObject& SpeechBubble(SceneKit& kit, float x, float y, float w, float h, const std::string& lines,
                         const std::string& key) {
    GameObject& bubble = kit.Object("SpeechBubble", nullptr, x, y, w, h);
    SceneKit::Depth(bubble, 6.0f);
    kit.Sprite(bubble, lines, FadedSprite(0.0f));
    kit.Trigger(bubble, kTriggerZoneLayer);
    kit.Behaviour<SpeechBubbleTrigger>(bubble).mfDuration = 0.5f;
    // Under the lines, above the bubble's tail.
    GameObject& content = kit.Object("SpeechContent", &bubble, x, y - 0.04f * h, 0.4f * h, 0.4f * h);
    SceneKit::Depth(content, 6.5f);
    kit.Sprite(content, key, FadedSprite(0.0f));
    return bubble;
}

GameObject& CheckPointAt(SceneKit& kit, float x, float groundY) {
    const float y = groundY + 160.0f;
    GameObject& point = kit.Object("CheckPoint", nullptr, x, y, 160.0f, 320.0f);
    SceneKit::Depth(point, 1.0f);
    kit.Sprite(point, "Checkpoint.png", FadedSprite(1.0f, {"Idle"}));
    kit.Trigger(point, kTriggerZoneLayer);
    auto& behaviour = kit.Behaviour<CheckPoint>(point);
    behaviour.mfDuration = 1.0f;
    behaviour.mfIntervals = 1.0f;
    SpriteOptions ring = FadedSprite(1.0f);
    ring.mStrShader = "Checkpoint Ring";
    GameObject& glow = kit.Object("Ring_Glow", &point, x, y + 60.0f, 220.0f, 220.0f);
    SceneKit::Depth(glow, 1.5f);
    kit.Sprite(glow, "Ring.png", ring);
    GameObject& particles = kit.Object("Particles", &point, x, y + 60.0f);
    kit.Particles(particles, {CheckpointGlow()});
    GameObject& red = kit.Object("GlyphRed", &point, x - 40.0f, y + 60.0f, 60.0f, 60.0f);
    SceneKit::Depth(red, 2.0f);
    kit.Sprite(red, "Glow.png", [] {
        SpriteOptions o = FadedSprite(0.0f);
        o.mfGreen = 0.3f;
        o.mfBlue = 0.3f;
        return o;
    }());
    GameObject& blue = kit.Object("GlyphBlue", &point, x + 40.0f, y + 60.0f, 60.0f, 60.0f);
    SceneKit::Depth(blue, 2.0f);
    kit.Sprite(blue, "Glow.png", [] {
        SpriteOptions o = FadedSprite(0.0f);
        o.mfRed = 0.3f;
        o.mfGreen = 0.5f;
        return o;
    }());
    return point;
}

GameObject& ToppledPillar(SceneKit& kit, float x, float groundY, float stopperX, float height) {
    GameObject& base = kit.Object("PillarBase", nullptr, x, groundY, 1.0f, 1.0f);
    // Turned by the blast about the foot, never pulled down, awake to take the push.
    RigidBody& body = kit.DynamicBody(base, 50.0f, false);
    body.Set_ToggleGravity(false);
    body.SetMaySleep(false);
    GameObject& top = kit.Object("FallingPillar", &base, x, groundY + 0.5f * height, 120.0f, height);
    SceneKit::Tag(top, "Interactable");
    SceneKit::Tag(top, "BlastInteractable");
    SceneKit::Depth(top, 3.0f);
    SpriteOptions shake;
    shake.mStrShader = "Prop Shake";
    kit.Sprite(top, "Falling_Pillar.png", shake);
    kit.Box(top, kGroundLayer);
    RigidBody& carried = kit.Attach<RigidBody>(top);
    carried.SetBodyType(RigidBody::eBodyType_Kinematic);
    carried.SetMass(0.0f);
    kit.Behaviour<FallingPillar>(top);
    GameObject& stone = kit.Object("PillarStone", nullptr, stopperX + 80.0f, groundY + 70.0f, 160.0f, 140.0f);
    SceneKit::Tag(stone, "PillarStopper");
    SceneKit::Depth(stone, 3.0f);
    kit.Sprite(stone, "Rock.png");
    kit.Box(stone, kGroundLayer);
    kit.StaticBody(stone);
    return base;
}

GameObject& WormBossBar(SceneKit& kit, GameObject& uiCamera, const std::string& bossName) {
    // Bottom of the screen, in front of the heads-up display. The parts are drawn
    // in the opaque pass (sorted by depth; their alpha still blends): in the
    // transparent pass they would lie behind the screen faders' depth.
    GameObject& bar = kit.UiObject("BossUI", &uiCamera, 0.0f, -430.0f);
    SceneKit::Depth(bar, 11.0f);
    kit.Behaviour<BossUI>(bar).mfSpeed = 1.0f;
    SpriteOptions hidden;
    hidden.mfAlpha = 0.0f;
    GameObject& frame = kit.UiObject("B_UI_BG", &bar, 0.0f, -430.0f, 1040.0f, 56.0f);
    SceneKit::Depth(frame, 11.0f);
    kit.Sprite(frame, "Bar_Frame.png", hidden);
    FadesInOnRequest(kit, frame);
    SpriteOptions health = hidden;
    health.mStrShader = "Health Bar";
    GameObject& fill = kit.UiObject("B_Health", &bar, 0.0f, -430.0f, 1000.0f, 40.0f);
    SceneKit::Depth(fill, 11.5f);
    kit.Sprite(fill, "Health_Bar.png", health);
    FadesInOnRequest(kit, fill);
    // Above the bar, its glyphs clear of the frame (404..456 from the bottom).
    GameObject& name = kit.UiObject("B_Name", &bar, 0.0f, -370.0f, 40.0f, 40.0f);
    SceneKit::Depth(name, 12.0f);
    TextOptions text;
    text.mfAlpha = 0.0f;
    kit.Text(name, bossName, text);
    FadesInOnRequest(kit, name);
    return bar;
}

GameObject& IcePillarAt(SceneKit& kit, float x, float groundY, bool chargeBreaks) {
    const float y = groundY + 250.0f;
    GameObject& pillar = kit.Object("IcePillar", nullptr, x, y, 160.0f, 500.0f);
    SceneKit::Tag(pillar, "Interactable");
    if (chargeBreaks) SceneKit::Tag(pillar, "WormChargeInteractable");
    SceneKit::Depth(pillar, 1.0f);
    SpriteOptions sprite;
    sprite.mStrShader = "Prop Shake";
    kit.Sprite(pillar, "Ice_Pillar.png", sprite);
    kit.Box(pillar, kGroundLayer);
    kit.StaticBody(pillar);
    kit.Audio(pillar);
    auto& ice = kit.Behaviour<IcePillar>(pillar);
    ice.mfDeathDelay = 1.0f;
    ice.mfShakeDuration = 0.2f;
    ice.mfShakeIntensity = 5.0f;
    ice.mfFrequency = 10.0f;
    GameObject& shatter = kit.Object("IceShatter", &pillar, x, y);
    kit.Particles(shatter, {IceShatter()}, true);
    return pillar;
}

GameObject& SlabFloor(SceneKit& kit, const char* name, float x0, float x1, float top, float bottom,
                      const std::string& tiles) {
    constexpr float kSlab = 400.0f;
    const auto slippery = [](GameObject& box) {
        if (RigidBody* body = box.GetComponent<RigidBody>()) {
            body->SetStaticFriction(0.0f);
            body->SetKineticFriction(0.0f);
        }
    };
    GameObject& floor = kit.Ground(name, x0, x1, top, tiles, std::min(kSlab, top - bottom));
    slippery(floor);
    for (float y = top - kSlab; y > bottom + 1.0f; y -= kSlab)
        slippery(kit.Ground("GroundFill", x0, x1, y, tiles, std::min(kSlab, y - bottom)));
    return floor;
}

void SlideBlock(SceneKit& kit, const char* name, float x0, float x1, float floorTop, float topY,
                const std::string& tiles) {
    kit.Ground(name, x0, x1, topY, tiles, topY - floorTop + 100.0f);
    const std::string face = std::string(name) + "Face";
    SlideWall(kit, (face + "L").c_str(), x0 + 10.0f, floorTop, topY - 5.0f, tiles, 20.0f);
    SlideWall(kit, (face + "R").c_str(), x1 - 10.0f, floorTop, topY - 5.0f, tiles, 20.0f);
}

void SlideFloorWithPit(SceneKit& kit, const char* name, float x0, float x1, float top, float p0, float p1,
                       const std::string& tiles) {
    const std::string base(name);
    kit.Ground((base + "W").c_str(), x0, p0, top, tiles);
    kit.Ground((base + "Pit").c_str(), p0, p1, top - 300.0f, tiles);
    SlideWall(kit, (base + "PitSideL").c_str(), p0 + 10.0f, top - 300.0f, top - 5.0f, tiles, 20.0f);
    SlideWall(kit, (base + "PitSideR").c_str(), p1 - 10.0f, top - 300.0f, top - 5.0f, tiles, 20.0f);
    kit.Ground((base + "E").c_str(), p1, x1, top, tiles);
}

} // namespace QuorvaneTest
