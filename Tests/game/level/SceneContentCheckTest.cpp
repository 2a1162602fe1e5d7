// The rules of the committed scenes that break play silently when broken, checked
// on each scene of the list (Content/GameScenes.cpp) as the game
// loads it: every object a behaviour looks up by name is there, once, with what
// the behaviour uses of it and in the state it must start in; the enemy health
// behaviour's values reach the AI behaviours that read them in their Init; each
// stage relay is a direct child of its boss; the level fader reaches full black;
// every exit names a level of the exits' table (the one its scene leads to); and
// every playable level carries the common kit. The rules are tables: a scene's
// builder adds its lines to kNameRules (and kExitRules) below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourSystem.h"
#include "game/bosses/BossAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/interface/Fader.h"
#include "game/level/ChangeLevel.h"
#include "graphics/SpriteRenderer.h"
#include "foundation/Vector4.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "support/TempDir.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;

// ---- the tables -------------------------------------------------------------------

// What an object must carry: pooled component kinds by these names, or behaviour
// classes by their class names.
enum class eStart { Any, Active, Inactive };

// One row of the name table, checked by NamesLookedUp. A playable scene is held to the rows with a
// null scene and also to the rows that bear its own name; a scene that is not playable is held to
// its own rows only. The members from maCarries on can be left out, and then demand nothing.
struct NameRule {
    const char* mpScene; // null: every playable level (the common kit)
    const char* mpName;  // looked up by name: present exactly once
    // Each entry must be found by Carries, in any order. An empty list asks only that the object
    // is there once, with the state and parent the row names.
    std::vector<const char*> maCarries;
    // Compared with IsActive() on the object as loaded. Any skips the check, for objects whose
    // starting state does not matter or that a behaviour switches as it starts.
    eStart meStart = eStart::Any;
    // The object must be a direct child of the object of this name ("" none).
    const char* mpParent = "";
};

// A row makes its name unique in the whole scene, not just under the parent it gives, so a name
// that a scene rightly uses twice cannot be listed here. The scene string must equal the mpName of
// a scene in the list to the letter, since a row whose scene matches none is never picked by
// RulesOf. The order of rows only sets the order in which faults are printed.
const std::vector<NameRule> kNameRules = {
    // ---- the common kit of every playable level ----
    {nullptr, "CharacterController", {"RigidBody", "SpriteRenderer", "Convex", "Circle", "AudioSource",
                                      "CharacterController"}, eStart::Active},
    {nullptr, "CastPivot", {}, eStart::Any, "CharacterController"},
    {nullptr, "CharacterHitBox", {"Convex", "AudioSource", "CharacterHitBox"}, eStart::Any, "CharacterController"},
    {nullptr, "CharacterHitBox2", {"Convex", "CharacterHitBox"}, eStart::Any, "CharacterController"},
    {nullptr, "TremorFX", {"ParticleEmitter"}, eStart::Any, "CharacterController"},
    {nullptr, "Glove", {"GauntletFollow"}, eStart::Any, "CharacterController"},
    {nullptr, "Main Camera", {"Camera", "CamShake"}, eStart::Active},
    {nullptr, "CameraAI", {"CamAi"}, eStart::Active},
    {nullptr, "HeroFollow", {}},
    {nullptr, "FocusArea", {}},
    {nullptr, "CenterY", {}},
    {nullptr, "PanicZone", {}},
    {nullptr, "UI Camera", {"Camera"}, eStart::Active},
    {nullptr, "Fader", {"SpriteRenderer", "Fader"}, eStart::Active, "UI Camera"},
    {nullptr, "White_Fader", {"SpriteRenderer", "Fader"}, eStart::Active, "UI Camera"},
    {nullptr, "PlayerUI", {"PlayerUIController"}, eStart::Active},
    {nullptr, "Health", {"SpriteRenderer"}, eStart::Active, "PlayerUI"},
    {nullptr, "Mode", {"SpriteRenderer"}, eStart::Active, "PlayerUI"},
    {nullptr, "Stamina", {"SpriteRenderer"}, eStart::Active, "PlayerUI"},
    {nullptr, "Combat Counter", {"TextRenderer", "CamShake"}, eStart::Active, "PlayerUI"},
    {nullptr, "UI_Hit_Impact", {"SpriteRenderer"}, eStart::Active, "PlayerUI"},
    {nullptr, "PauseMenu", {"PauseMenu"}, eStart::Active},
    {nullptr, "Menu", {}, eStart::Inactive, "PauseMenu"},
    {nullptr, "ResumeButton", {"TextRenderer"}},
    {nullptr, "HowtoplayButton", {"TextRenderer"}},
    {nullptr, "SettingsButton", {"TextRenderer"}},
    {nullptr, "MainmenuButton", {"TextRenderer"}},
    {nullptr, "QuitButton", {"TextRenderer"}},
    {nullptr, "Selector", {}},
    {nullptr, "Howtoplay", {"SpriteRenderer"}, eStart::Inactive, "PauseMenu"},
    {nullptr, "Settings", {"SpriteRenderer"}, eStart::Inactive, "PauseMenu"},
    {nullptr, "QuitBG", {}, eStart::Inactive, "PauseMenu"},
    {nullptr, "QuitYesBtn", {}},
    {nullptr, "QuitNoBtn", {}},
    {nullptr, "QuitSelector", {}},
    {nullptr, "Sound_Btn", {}},
    {nullptr, "SoundFx_Btn", {}},
    {nullptr, "Vibrate_Btn", {}},
    {nullptr, "VSync_Btn", {}},
    {nullptr, "GammaPointer", {}},
    {nullptr, "Setting_select", {}},
    {nullptr, "Slider_Begin", {}},
    {nullptr, "Slider_End", {}},
    {nullptr, "AiDirector", {"AiDirector"}, eStart::Active},

    // ---- SplashScreen ----
    {"SplashScreen", "TrellanLogo", {"SpriteRenderer", "Fader"}, eStart::Active},
    {"SplashScreen", "EngineSplash", {"SpriteRenderer", "Fader"}, eStart::Inactive},
    {"SplashScreen", "SplashScreen", {"VideoRenderer"}, eStart::Inactive},
    {"SplashScreen", "Black", {"SpriteRenderer", "Fader"}, eStart::Active},
    {"SplashScreen", "SplashManager", {"SplashManager"}, eStart::Active},

    // ---- MainMenuFinal ----
    {"MainMenuFinal", "MainMenu", {"MainMenu"}, eStart::Active},
    {"MainMenuFinal", "Play_Button", {"TextRenderer"}, eStart::Active},
    {"MainMenuFinal", "Settings_Button", {"TextRenderer"}, eStart::Active},
    {"MainMenuFinal", "Howtoplay_Button", {"TextRenderer"}, eStart::Active},
    {"MainMenuFinal", "Credits_Button", {"TextRenderer"}, eStart::Active},
    {"MainMenuFinal", "Quit_Button", {"TextRenderer"}, eStart::Active},
    {"MainMenuFinal", "Selector", {"AudioSource"}, eStart::Active},
    {"MainMenuFinal", "Howtoplay", {"SpriteRenderer"}, eStart::Inactive},
    {"MainMenuFinal", "Credits", {"SpriteRenderer"}, eStart::Inactive},
    {"MainMenuFinal", "BlackScreen", {}},
    {"MainMenuFinal", "Settings", {"SpriteRenderer", "Fader"}, eStart::Inactive},
    {"MainMenuFinal", "Sound_Btn", {}},
    {"MainMenuFinal", "SoundFx_Btn", {}},
    {"MainMenuFinal", "Vibrate_Btn", {}},
    {"MainMenuFinal", "VSync_Btn", {}},
    {"MainMenuFinal", "GammaPointer", {}},
    {"MainMenuFinal", "Setting_select", {"AudioSource"}},
    {"MainMenuFinal", "Slider_Begin", {}},
    {"MainMenuFinal", "Slider_End", {}},

    // ---- IntroCutScene ----
    {"IntroCutScene", "IntroController", {"VideoRenderer", "SpriteRenderer", "AudioSource", "IntroductionScene"},
     eStart::Active},
    {"IntroCutScene", "HoldSkip", {"SpriteRenderer"}, eStart::Active},
    {"IntroCutScene", "HoldSkipRing", {"SpriteRenderer"}, eStart::Active},

    // ---- Tutorial ----
    {"Tutorial", "TutorialManager", {"SpriteRenderer", "TutorialManager"}, eStart::Active},
    {"Tutorial", "TutorialText", {"TextRenderer"}, eStart::Active},
    {"Tutorial", "GlowPart", {"SpriteRenderer", "AudioSource"}, eStart::Active},
    // The manager switches the first icon on as it starts.
    {"Tutorial", "FirstIcon", {"SpriteRenderer"}, eStart::Any, "TutorialManager"},
    {"Tutorial", "SecondIcon", {"SpriteRenderer"}, eStart::Inactive, "TutorialManager"},
    {"Tutorial", "ThirdIcon", {"SpriteRenderer"}, eStart::Inactive, "TutorialManager"},
    {"Tutorial", "FourthIcon", {"SpriteRenderer"}, eStart::Inactive, "TutorialManager"},
    {"Tutorial", "FifthIcon", {"SpriteRenderer"}, eStart::Inactive, "TutorialManager"},
    {"Tutorial", "SixthIcon", {"SpriteRenderer"}, eStart::Inactive, "TutorialManager"},
    {"Tutorial", "SeventhIcon", {"SpriteRenderer"}, eStart::Inactive, "TutorialManager"},

    // ---- ForestFinal ----
    {"ForestFinal", "SpeechBubble", {"SpriteRenderer", "Convex", "SpeechBubbleTrigger"}, eStart::Active},
    {"ForestFinal", "SpeechContent", {"SpriteRenderer"}, eStart::Active, "SpeechBubble"},
    {"ForestFinal", "CheckPoint", {"Convex", "CheckPoint"}, eStart::Active},
    {"ForestFinal", "Ring_Glow", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"ForestFinal", "Particles", {"ParticleEmitter"}, eStart::Any, "CheckPoint"},
    {"ForestFinal", "GlyphRed", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"ForestFinal", "GlyphBlue", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"ForestFinal", "Bat", {"SpriteRenderer", "RigidBody", "AiController", "PrimativeEnemy", "BatAI"},
     eStart::Active, "BatProxy"},
    {"ForestFinal", "TallGrass", {"SpriteRenderer", "Convex", "EnvironmentalResponse"}, eStart::Active},
    {"ForestFinal", "ForegroundBush", {"SpriteRenderer", "Convex", "Fader", "ForegroundPasser"}, eStart::Active},

    // ---- Town ----
    {"Town", "SpeechBubble", {"SpriteRenderer", "Convex", "SpeechBubbleTrigger"}, eStart::Active},
    {"Town", "CheckPoint", {"Convex", "CheckPoint"}, eStart::Active},
    {"Town", "Ring_Glow", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"Town", "Particles", {"ParticleEmitter"}, eStart::Any, "CheckPoint"},
    {"Town", "GlyphRed", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"Town", "GlyphBlue", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"Town", "Charger", {"SpriteRenderer", "RigidBody", "AudioSource", "AiController", "PrimativeEnemy", "ChargerAi"},
     eStart::Active},
    {"Town", "VinesPlatform", {"SpriteRenderer", "VinesPlatform"}, eStart::Active},
    {"Town", "Vines", {"SpriteRenderer"}, eStart::Active, "VinesPlatform"},
    {"Town", "Platform", {"SpriteRenderer", "Convex", "RigidBody"}, eStart::Active, "VinesPlatform"},
    {"Town", "PillarBase", {"RigidBody"}, eStart::Active},
    {"Town", "FallingPillar", {"SpriteRenderer", "Convex", "FallingPillar"}, eStart::Active, "PillarBase"},

    // ---- Cave ----
    {"Cave", "Worm", {"SpriteRenderer", "AudioSource", "Convex", "WormCave"}, eStart::Active},
    {"Cave", "BiteTrigger", {"Convex"}, eStart::Any, "Worm"},
    {"Cave", "AudioSource1", {"AudioSource"}, eStart::Active, "Worm"},
    {"Cave", "AudioSource2", {"AudioSource"}, eStart::Active, "Worm"},
    {"Cave", "Stage1Zone", {"Convex", "StageRelay"}, eStart::Active, "Worm"},
    {"Cave", "Stage2", {"Convex", "StageRelay"}, eStart::Inactive, "Worm"},
    {"Cave", "ZupIntro", {"VideoRenderer", "AudioSource"}, eStart::Inactive},
    {"Cave", "CinematicWaypoint1", {}},
    {"Cave", "CinematicWaypoint2", {}},
    {"Cave", "BossUI", {"BossUI"}, eStart::Active},
    {"Cave", "B_Health", {"SpriteRenderer", "Fader"}, eStart::Active, "BossUI"},
    {"Cave", "B_UI_BG", {"SpriteRenderer", "Fader"}, eStart::Active},
    {"Cave", "B_Name", {"TextRenderer", "Fader"}, eStart::Active},
    {"Cave", "RockFallController", {"RandomRockFall"}, eStart::Active},
    {"Cave", "BlanketFall", {"ParticleEmitter"}, eStart::Active},
    {"Cave", "WormStopper", {"Convex"}, eStart::Active},
    {"Cave", "IcicleZone", {"Convex", "IcicleZone"}, eStart::Active},
    {"Cave", "IcePillar", {"SpriteRenderer", "Convex", "IcePillar"}, eStart::Active},

    // ---- ChargingArea ----
    {"ChargingArea", "WormCharger", {"AudioSource", "WormHorizontalCharge"}, eStart::Active},
    {"ChargingArea", "StageRelay1", {"Convex", "StageRelay"}, eStart::Active, "WormCharger"},
    {"ChargingArea", "StageRelay2", {"Convex", "StageRelay"}, eStart::Active, "WormCharger"},
    {"ChargingArea", "StageRelay3", {"Convex", "StageRelay"}, eStart::Active, "WormCharger"},
    {"ChargingArea", "Worm", {"SpriteRenderer", "AudioSource", "Convex", "WormHitBox"}, eStart::Active},
    {"ChargingArea", "WormShadow", {"AudioSource", "WormShadow"}, eStart::Active},
    {"ChargingArea", "WormShadowB", {"SpriteRenderer"}, eStart::Active, "WormShadow"},
    {"ChargingArea", "WormShadowF", {"SpriteRenderer"}, eStart::Active, "WormShadow"},
    {"ChargingArea", "BossUI", {"BossUI"}, eStart::Active},
    {"ChargingArea", "B_Health", {"SpriteRenderer", "Fader"}, eStart::Active, "BossUI"},
    {"ChargingArea", "B_UI_BG", {"SpriteRenderer", "Fader"}, eStart::Active},
    {"ChargingArea", "B_Name", {"TextRenderer", "Fader"}, eStart::Active},

    // ---- ChargingAreaTwo ----
    {"ChargingAreaTwo", "WormCharge", {"AudioSource", "WormHorizontalCharge"}, eStart::Active},
    {"ChargingAreaTwo", "StageRelay4", {"Convex", "StageRelay"}, eStart::Active, "WormCharge"},
    {"ChargingAreaTwo", "StageRelay5", {"Convex", "StageRelay"}, eStart::Active, "WormCharge"},
    {"ChargingAreaTwo", "Worm", {"SpriteRenderer", "Convex", "AudioSource", "WormHitBox"}, eStart::Active},
    {"ChargingAreaTwo", "WormShadow", {"AudioSource", "WormShadow"}, eStart::Active},
    {"ChargingAreaTwo", "WormShadowB", {"SpriteRenderer"}, eStart::Active, "WormShadow"},
    {"ChargingAreaTwo", "WormShadowF", {"SpriteRenderer"}, eStart::Active, "WormShadow"},
    {"ChargingAreaTwo", "BossUI", {"BossUI"}, eStart::Active},
    {"ChargingAreaTwo", "B_Health", {"SpriteRenderer", "Fader"}, eStart::Active, "BossUI"},
    {"ChargingAreaTwo", "B_UI_BG", {"SpriteRenderer", "Fader"}, eStart::Active},
    {"ChargingAreaTwo", "B_Name", {"TextRenderer", "Fader"}, eStart::Active},

    // ---- BossFinal ----
    {"BossFinal", "WormController", {"AudioSource", "WormFinalShowdown"}, eStart::Active},
    {"BossFinal", "StageRelay0", {"Convex", "StageRelay"}, eStart::Active, "WormController"},
    {"BossFinal", "StageRelay1", {"Convex", "StageRelay"}, eStart::Active, "WormController"},
    {"BossFinal", "StageRelay2", {"Convex", "StageRelay"}, eStart::Active, "WormController"},
    {"BossFinal", "StageRelay3", {"Convex", "StageRelay"}, eStart::Active, "WormController"},
    {"BossFinal", "StageRelay4", {"Convex", "StageRelay"}, eStart::Active, "WormController"},
    {"BossFinal", "WormBody", {"SpriteRenderer", "Convex", "AudioSource", "WormHitBox"}, eStart::Active},
    {"BossFinal", "WormShadow", {"SpriteRenderer", "AudioSource"}, eStart::Active},
    {"BossFinal", "StunIconUnique", {"SpriteRenderer", "AudioSource"}, eStart::Inactive},
    {"BossFinal", "Fisherman", {"SpriteRenderer"}, eStart::Active},
    {"BossFinal", "FishEncasement", {"SpriteRenderer"}, eStart::Active},
    {"BossFinal", "EndWormPortal", {"Convex", "ChangeLevel", "SpriteRenderer"}, eStart::Inactive},
    {"BossFinal", "BossUI", {"BossUI"}, eStart::Active},
    {"BossFinal", "B_Health", {"SpriteRenderer", "Fader"}, eStart::Active, "BossUI"},
    {"BossFinal", "B_UI_BG", {"SpriteRenderer", "Fader"}, eStart::Active},
    {"BossFinal", "B_Name", {"TextRenderer", "Fader"}, eStart::Active},
    {"BossFinal", "VineMass", {"SpriteRenderer", "RigidBody", "Convex", "AudioSource", "CaveVines"}, eStart::Active,
     "Vines"},
    {"BossFinal", "Particles", {"ParticleEmitter"}, eStart::Inactive, "VineMass"},
    {"BossFinal", "IciclePack", {"IciclePackManager"}, eStart::Active},

    // ---- CastleFinal ----
    {"CastleFinal", "IcePillar", {"SpriteRenderer", "RigidBody", "Convex", "AudioSource", "IcePillar"}, eStart::Active},
    {"CastleFinal", "SpeechBubble", {"SpriteRenderer", "Convex", "SpeechBubbleTrigger"}, eStart::Active},
    {"CastleFinal", "IceEncasing", {"SpriteRenderer", "Convex", "AudioSource", "IceEncasing"}, eStart::Active},
    {"CastleFinal", "CheckPoint", {"Convex", "CheckPoint"}, eStart::Active},
    {"CastleFinal", "Ring_Glow", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"CastleFinal", "Particles", {"ParticleEmitter"}, eStart::Inactive, "CheckPoint"},
    {"CastleFinal", "GlyphRed", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"CastleFinal", "GlyphBlue", {"SpriteRenderer"}, eStart::Active, "CheckPoint"},
    {"CastleFinal", "Bat", {"AiController", "RigidBody", "PrimativeEnemy", "BatAI"}, eStart::Active},
    // The hall's goblins carry an "AlertRadius" of their own too, so the bat's is
    // checked among its children in CastleBossesInPlayTest.

    // ---- BossBattle ----
    {"BossBattle", "Salamander", {"AiController", "RigidBody", "Convex", "Circle", "AudioSource", "PrimativeEnemy",
                                  "BossAI"}, eStart::Active},
    {"BossBattle", "S_Walk", {"SpriteRenderer"}, eStart::Active, "Salamander"},
    {"BossBattle", "S_Slash", {"SpriteRenderer"}, eStart::Inactive, "Salamander"},
    {"BossBattle", "S_Fire", {"SpriteRenderer"}, eStart::Inactive, "Salamander"},
    {"BossBattle", "Slash_Hitbox", {"Convex"}, eStart::Active, "Salamander"},
    {"BossBattle", "Fire_Hitbox", {"Convex"}, eStart::Active, "Salamander"},
    {"BossBattle", "DefenceSphere", {"Circle"}, eStart::Active, "Salamander"},
    {"BossBattle", "ExplosionVfx", {"ParticleEmitter"}, eStart::Inactive, "Salamander"},
    {"BossBattle", "BossUI", {"BossUI"}, eStart::Active},
    {"BossBattle", "B_Health", {"SpriteRenderer", "Fader"}, eStart::Any, "BossUI"},
    {"BossBattle", "B_UI_BG", {"SpriteRenderer", "Fader"}},
    {"BossBattle", "B_Name", {"TextRenderer", "Fader"}},
    {"BossBattle", "B_Name_2", {"TextRenderer", "Fader"}},
    {"BossBattle", "Camera Zoom", {"Convex", "CameraZoomPoint"}, eStart::Active},
    {"BossBattle", "BossBarrier_left", {"RigidBody", "Convex"}, eStart::Active},
    {"BossBattle", "BossBarrier_right", {"RigidBody", "Convex"}, eStart::Active},
    {"BossBattle", "BossIntro", {"Convex", "AudioSource", "Renderer", "VideoRenderer", "BossIntro"},
     eStart::Active},
    {"BossBattle", "RuneSwitch", {"SpriteRenderer", "Convex", "RuneSwitch"}, eStart::Active},
    {"BossBattle", "SwitchRockParticle", {"ParticleEmitter"}, eStart::Inactive, "RuneSwitch"},
    {"BossBattle", "SwitchWall", {"SpriteRenderer", "RigidBody", "Convex", "RuneWall"}, eStart::Active},
    {"BossBattle", "Switch1", {"SpriteRenderer", "RuneAnim"}, eStart::Active},

    // ---- Ending ----
    {"Ending", "EndingController", {"VideoRenderer", "AudioSource", "EndingMessage"}, eStart::Active},
    {"Ending", "EndGameBGImage", {"SpriteRenderer"}, eStart::Active},
    {"Ending", "EndGameText", {"TextRenderer"}, eStart::Active},
    {"Ending", "EndGameText2", {"TextRenderer"}, eStart::Active},
    {"Ending", "EndGameText3", {"TextRenderer"}, eStart::Active},
};

// The level index every exit of a scene names (the exits' table of ChangeLevel).
struct ExitRule {
    // Must equal the scene's mpName exactly, as Exits compares the two as strings.
    const char* mpScene;
    // The same index that ChangeLevel::mnNextLevelID holds. An exit in ForestFinal with 4, for
    // example, is reported as naming level 4, not 3.
    int mnLevel;
};
// A row binds every exit of its scene, so a scene whose exits lead to different levels cannot be
// described here: a second row with another level would make each exit break one of the two. The
// exits of a scene without a row are only checked to lie inside the table.
const std::vector<ExitRule> kExitRules = {
    {"ForestFinal", 3}, {"Town", 4},  {"Cave", 5},        {"ChargingArea", 6},
    {"ChargingAreaTwo", 10}, {"BossFinal", 11}, {"CastleFinal", 8},
};

// Where the hero starts in each playable level: the spawn written before the
// change to it (the introduction's, the tutorial's, the exits' table).
struct SpawnRule {
    // Matched against the scene's mpName. A scene without a row is not put through the spawn
    // check.
    const char* mpScene;
    // World coordinates, handed to the scene as the app data SpawnPositionX and SpawnPositionY and
    // then used as the point the hero has to stay near.
    float mfX;
    float mfY;
};
// These numbers repeat values that are written elsewhere before the level change, so a spawn that
// moves there has to be moved here as well, or the test goes on checking the old place.
const std::vector<SpawnRule> kSpawnRules = {
    {"Tutorial", 2500.0f, -1615.0f},      {"ForestFinal", -1100.0f, 410.0f}, {"Town", -5217.0f, -1216.0f},
    {"Cave", -500.0f, 400.0f},            {"ChargingArea", 2485.0f, -1575.0f},
    {"ChargingAreaTwo", -2153.0f, -1863.0f}, {"BossFinal", -2121.0f, -1681.0f}, {"CastleFinal", 0.0f, -66.37f},
    {"BossBattle", 20700.0f, 2211.0f},
};

// An AI behaviour whose Init reads what the object's enemy health behaviour
// writes in its Init. It gets the values when the health behaviour is
// initialised first, that is, listed first on the loaded object; or, failing
// that, when the controller's saved Blackboard already held them, which
// mpReceived tells from what the AI kept (null: only the order counts).
struct InitOrderRule {
    // Class name, as GetBehaviourName() returns it, of the behaviour that writes the values.
    const char* mpFirst;
    // Class name of the reader. Its presence on an object is what makes the rule apply, and from
    // then on the writer has to be there too.
    const char* mpLater;
    // Asked only when both behaviours are present and the writer comes second, so it decides
    // whether a wrong order is forgiven.
    bool (*mpReceived)(const GameObject& object);
};

// Goes by dynamic_cast, so unlike BehaviourIndex, which compares class names, it also finds a
// class derived from B. The first match in list order is returned, or null when there is none, and
// the behaviour still belongs to the object.
template <typename B>
const B* Find(const GameObject& object) {
    // The loop variable is a pointer to the plain behaviour, and the const of the result is added
    // by the cast, so callers can read through it but not change the scene.
    for (Behaviour* behaviour : object.GetAllBehaviours())
        if (const auto* found = dynamic_cast<const B*>(behaviour)) return found;
    return nullptr;
}

// Compares what the boss AI ended up with to what the health behaviour holds now, on the loaded
// object. The comparison is exact: with a maximum health of 1200 the AI must hold 1200 too, and a
// default it kept for itself counts as not received. Attack damage and knockback must agree in the
// same way.
bool BossReceivedHealthValues(const GameObject& object) {
    const PrimativeEnemy* health = Find<PrimativeEnemy>(object);
    const BossAI* boss = Find<BossAI>(object);
    // The two pointers are tested first, so an object that lacks either behaviour gives false and
    // nothing is read through null.
    return health && boss && boss->GetMaxHealth() == health->mfMaximumHealth &&
           boss->mfAttackDamage == health->mfAttackDamage && boss->mfAttackKnockback == health->mfAttackKnockback;
}

// For ChargerAi only the order counts, so listing it ahead of PrimativeEnemy is a fault whatever
// its Blackboard holds. BossAI may come first as long as BossReceivedHealthValues finds the three
// values in place.
const std::vector<InitOrderRule> kInitOrderRules = {
    {"PrimativeEnemy", "ChargerAi", nullptr},
    {"PrimativeEnemy", "BossAI", &BossReceivedHealthValues},
};

// Classes a stage relay's parent reports to ("Stage" messages).
const std::vector<std::string> kStageReceivers = {"WormCave", "WormHorizontalCharge", "WormFinalShowdown"};

// ---- helpers ----------------------------------------------------------------------

const char* const kComponentKinds[] = {"Camera",         "Renderer",     "RigidBody",    "AABB",
                                       "Convex",         "Circle",       "AudioSource",  "SpriteRenderer",
                                       "TextRenderer",   "AiController", "PointCollider", "RayCollider",
                                       "ParticleEmitter", "AudioListener", "VideoRenderer"};

// Component kinds and behaviour classes share one set of names here, so a row of the name table
// can mix both in one list. Matching is exact and case-sensitive, and a misspelled entry shows up
// as something the object does not carry.
bool Carries(const GameObject& object, const std::string& what) {
    for (const Component* component : object.GetAllComponents()) {
        // The number is used as an index into kComponentKinds, so that array has to stay in the
        // order of the engine's component types. With the present order 0 is "Camera" and 7 is
        // "SpriteRenderer". A kind inserted in the engine but not here would shift the names after
        // it and make the rules test for the wrong component.
        const uint32_t type = component->GetRealComponentType();
        // Each component answers to one name only: one of type 7 matches "SpriteRenderer" and does
        // not satisfy a row that asks for "Renderer". The bound comes first because a type past
        // the end of the array has no name to compare, and such a component is passed over.
        if (type < std::size(kComponentKinds) && what == kComponentKinds[type]) return true;
    }
    // Reached only when no component matched, which is how entries such as "Fader" or "BossUI" are
    // found.
    for (const Behaviour* behaviour : object.GetAllBehaviours())
        if (what == behaviour->GetBehaviourName()) return true;
    return false;
}

// The position in the object's behaviour list, which InitOrder takes as the order of
// initialisation. StageRelays uses it only to ask whether a class is present, by testing for 0 or
// more. If a class is attached twice, the first one counts.
int BehaviourIndex(const GameObject& object, const std::string& name) {
    const auto& behaviours = object.GetAllBehaviours();
    for (uint64_t i = 0; i < behaviours.size(); ++i)
        if (name == behaviours[i]->GetBehaviourName()) return static_cast<int>(i);
    // Below every real position, so callers have to test for it before comparing two indices: -1
    // would otherwise pass as "listed first".
    return -1;
}

// Null is allowed, so the result of ParentOf can be passed straight in. An object at the root then
// reads "(none)" both in the messages and in the parent comparison.
std::string NameOf(const GameObject* object) { return object ? object->GetName().c_str() : "(none)"; }

// One step up the Transform hierarchy and no further, which is what makes the parent rules ask for
// a direct child. Gives null for an object at the root.
const GameObject* ParentOf(const GameObject& object) {
    const Transform* parent = object.GetTransform().GetParent();
    return parent ? parent->GetOwner() : nullptr;
}

// Searches all objects of the world at any depth, not only those under one parent. The Inactive
// rows of the name table rely on world.Objects() listing inactive objects as well, since each of
// them must be counted once like the others.
std::vector<const GameObject*> Named(SceneLoadWorld& world, const char* name) {
    std::vector<const GameObject*> found;
    for (const GameObject* object : world.Objects())
        if (object->GetName() == OString(name)) found.push_back(object);
    return found;
}

// For a playable Town this gives the common kit followed by the Town rows, and for SplashScreen,
// if it is not playable, just its own rows.
std::vector<NameRule> RulesOf(const GameScene& scene) {
    std::vector<NameRule> rules;
    // The null test has to come before the string is built, because a std::string cannot be made
    // from a null pointer. A null scene then falls through to the question whether the level is
    // playable.
    for (const NameRule& rule : kNameRules)
        if (rule.mpScene ? std::string(rule.mpScene) == scene.mpName : scene.mbPlayable) rules.push_back(rule);
    return rules;
}

// ---- the rules: each gives the faults it finds in a loaded scene --------------------

using Faults = std::vector<std::string>;

// Collects faults instead of stopping at the first, so one run of the test shows everything that
// is wrong with a scene. It only reads the world and runs no frames, so the states it sees are
// those after loading.
Faults NamesLookedUp(SceneLoadWorld& world, const GameScene& scene) {
    Faults faults;
    for (const NameRule& rule : RulesOf(scene)) {
        const std::vector<const GameObject*> found = Named(world, rule.mpName);
        // Zero and two are both faults: a renamed object is reported as there 0 times, a
        // duplicated one as there 2 times. Without exactly one object it is not clear whose
        // components, state and parent to judge, so the rest of the row is skipped.
        if (found.size() != 1) {
            faults.push_back(std::string("\"") + rule.mpName + "\" is there " + std::to_string(found.size()) +
                             " times");
            continue;
        }
        const GameObject& object = *found.front();
        for (const char* what : rule.maCarries)
            if (!Carries(object, what)) faults.push_back(std::string("\"") + rule.mpName + "\" carries no " + what);
        if (rule.meStart != eStart::Any && object.IsActive() != (rule.meStart == eStart::Active))
            faults.push_back("\"" + std::string(rule.mpName) + "\" starts " +
                             (object.IsActive() ? "active" : "inactive"));
        // The dereference reads the first character, so an empty string means the row asks for no
        // parent. Parents are compared by name, and an object at the root compares as "(none)",
        // which differs from each parent named in the table.
        if (*rule.mpParent && NameOf(ParentOf(object)) != rule.mpParent)
            faults.push_back("the parent of \"" + std::string(rule.mpName) + "\" is \"" + NameOf(ParentOf(object)) +
                             "\", not \"" + rule.mpParent + "\"");
    }
    return faults;
}

// The scene argument is not needed, but the signature has to match the other rules so that they
// can be run through one function pointer type.
Faults InitOrder(SceneLoadWorld& world, const GameScene&) {
    Faults faults;
    for (const GameObject* object : world.Objects())
        for (const InitOrderRule& rule : kInitOrderRules) {
            const int later = BehaviourIndex(*object, rule.mpLater);
            // An object without the reading behaviour is not concerned, so enemies with some other
            // AI add nothing here.
            if (later < 0) continue;
            const int first = BehaviourIndex(*object, rule.mpFirst);
            // With no behaviour to write the values, order and Blackboard are beside the point, so
            // this is a fault of its own. It also keeps the -1 out of the comparison below.
            if (first < 0) {
                faults.push_back(NameOf(object) + " has " + rule.mpLater + " but no " + rule.mpFirst);
                continue;
            }
            // With PrimativeEnemy at 0 and BossAI at 1 the first test settles it. With the two
            // swapped, 1 < 0 fails and mpReceived is asked; where that is null, as for ChargerAi,
            // the swap is a fault at once.
            if (first < later || (rule.mpReceived && rule.mpReceived(*object))) continue;
            faults.push_back(NameOf(object) + ": " + rule.mpFirst + " is initialised after " + rule.mpLater +
                             ", which reads its values in Init" +
                             (rule.mpReceived ? ", and the saved Blackboard does not hold them" : ""));
        }
    return faults;
}

// Starts from the relays and looks upward, so it applies to any scene, and one without a relay
// gives no faults. Whether a particular relay is present at all is a matter for the name table.
Faults StageRelays(SceneLoadWorld& world, const GameScene&) {
    Faults faults;
    for (const GameObject* object : world.Objects()) {
        if (BehaviourIndex(*object, "StageRelay") < 0) continue;
        const GameObject* parent = ParentOf(*object);
        // A relay at the root has no parent and fails here without a lookup. A boss two levels up
        // does not help either, as only the direct parent is searched for one of the receiver
        // classes.
        const bool bBoss = parent && std::any_of(kStageReceivers.begin(), kStageReceivers.end(),
                                                 [&](const std::string& c) { return BehaviourIndex(*parent, c) >= 0; });
        if (!bBoss)
            faults.push_back("relay \"" + NameOf(object) + "\" reports to \"" + NameOf(parent) +
                             "\", which carries no boss that takes its stages");
    }
    return faults;
}

// Sends the level fader "StartFade", as an exit does, and runs the fade.
Faults LevelFader(SceneLoadWorld& world, const GameScene& scene) {
    // Gets the objects by name rather than by the Fader behaviour, because several others,
    // White_Fader among them, carry that behaviour too.
    const std::vector<const GameObject*> faders = Named(world, "Fader");
    // A scene that is not playable may do without a level fader, but if it has an object of this
    // name, that object is held to the same rules.
    if (!scene.mbPlayable && faders.empty()) return {};
    if (faders.size() != 1) return {"\"Fader\" is there " + std::to_string(faders.size()) + " times"};
    // Named gives pointers to const, while fetching the sprite for use here and sending the
    // message need the object itself. This rule does change the world: the fade really runs.
    GameObject* fader = const_cast<GameObject*>(faders.front());
    const Fader* behaviour = Find<Fader>(*fader);
    SpriteRenderer* sprite = fader->GetComponent<SpriteRenderer>();
    // Everything below reads both pointers, so the rule ends here if either is missing.
    if (!behaviour || !sprite) return {"\"Fader\" has no fader or no sprite"};
    Faults faults;
    // The settings are judged apart from the fade itself, so a wrong one is reported even if the
    // sprite still reaches black. The run below goes ahead in either case and can add a second
    // fault.
    if (behaviour->FadeFrom != 1.0f || behaviour->FadeTowards != 0.0f || behaviour->Bounce || behaviour->StartAwake)
        faults.push_back("\"Fader\" is not FadeFrom 1, FadeTowards 0, no bounce, not awake");
    // Has to be read before the message is sent, as the fade changes the same tint. At 0 the
    // sprite hides nothing when the level begins.
    if (sprite->GetTintPerc() != 0.0f) faults.push_back("the level starts under the fader");
    world.Engine().GetSystem<BehaviourSystem>()->SendMessage(fader, "StartFade");
    // The fade's length in frames of 0.02 seconds, with three to spare for the message to arrive
    // and the last step to be taken. A FadeDuration of 0.5 gives 25 + 3 = 28 frames. A negative
    // duration is taken as 0, which still leaves 3 frames.
    const int frames = static_cast<int>(std::max(behaviour->FadeDuration, 0.0f) / 0.02f) + 3;
    world.Frames(frames);
    // Anything short of 1 is a fault, since the level would still show through while it is being
    // changed.
    if (sprite->GetTintPerc() < 1.0f)
        faults.push_back("\"Fader\" is at alpha " + std::to_string(sprite->GetTintPerc()) + " " +
                         std::to_string(frames) + " frames after \"StartFade\"");
    return faults;
}

// Finds exits by their ChangeLevel behaviour, whatever the object is called. A scene that has none
// yields no faults.
Faults Exits(SceneLoadWorld& world, const GameScene& scene) {
    Faults faults;
    for (const GameObject* object : world.Objects())
        for (Behaviour* behaviour : object->GetAllBehaviours()) {
            const auto* exit = dynamic_cast<const ChangeLevel*>(behaviour);
            if (!exit) continue;
            // GetLevel tells whether the index has an entry in the exits' table. This check needs
            // no row in kExitRules, so it also works for the kit level, where 12 is used as an
            // index outside the table.
            if (!ChangeLevel::GetLevel(exit->mnNextLevelID))
                faults.push_back("exit \"" + NameOf(object) + "\" names level " + std::to_string(exit->mnNextLevelID) +
                                 " outside the table");
            // Done in addition to the range check, so one exit can give two faults: an index
            // outside the table in a scene with a row breaks both rules.
            for (const ExitRule& rule : kExitRules)
                if (std::string(rule.mpScene) == scene.mpName && exit->mnNextLevelID != rule.mnLevel)
                    faults.push_back("exit \"" + NameOf(object) + "\" names level " +
                                     std::to_string(exit->mnNextLevelID) + ", not " + std::to_string(rule.mnLevel));
        }
    return faults;
}

// Scenes that are not playable are let through, as they need no hero. In the others the tag must
// sit on an object named CharacterController. Two objects of that name would both pass here, and
// it is NamesLookedUp that reports them.
Faults PlayerTag(SceneLoadWorld& world, const GameScene& scene) {
    if (!scene.mbPlayable) return {};
    Faults faults;
    int count = 0;
    for (const GameObject* object : world.Objects())
        if (object->HasTag("Player")) {
            ++count;
            if (NameOf(object) != "CharacterController") faults.push_back(NameOf(object) + " is tagged \"Player\"");
        }
    // The loop can only complain about objects it meets, so a level where the tag is missing
    // altogether needs this separate count.
    if (count == 0) faults.push_back("nothing is tagged \"Player\"");
    return faults;
}

// Seconds of play after which the hero must stand where it spawned.
constexpr int kSettleFrames = 100;

// The hero, placed at the spawn by its Init, stands there: on ground, not
// falling, not pushed away.
Faults StandsAtSpawn(SceneLoadWorld& world, float x, float y) {
    // The hero must already have been placed by its Init when this is called, so the spawn has to
    // be given to the world before the scene is loaded.
    GameObject* hero = world.Find("CharacterController");
    if (!hero) return {"no \"CharacterController\""};
    // Lets the drop from the spawn to the ground finish first, so that the second position, ten
    // frames later, tells a hero at rest from one that keeps falling.
    world.Frames(kSettleFrames);
    const Math::Vector4 settled = hero->GetTransform().GetGlobalPosition();
    world.Frames(10);
    const Math::Vector4 after = hero->GetTransform().GetGlobalPosition();
    // Two faults are possible and are judged apart. The first compares the settled place with the
    // spawn, with 20 units allowed sideways and 60 up or down: from a spawn at y 100, settling at
    // 45 is accepted (55 off) and at 30 is not (70 off). The second looks only at movement after
    // that.
    Faults faults;
    // The feet may settle a little onto the ground, never far below the spawn.
    if (std::abs(settled[0] - x) > 20.0f || std::abs(settled[1] - y) > 60.0f)
        faults.push_back("the hero spawned at (" + std::to_string(x) + ", " + std::to_string(y) + ") is at (" +
                         std::to_string(settled[0]) + ", " + std::to_string(settled[1]) + ") after " +
                         std::to_string(kSettleFrames) + " frames");
    // A hero that has landed may tremble by up to one unit in these ten frames. Sideways movement
    // is not looked at here, only in the comparison with the spawn.
    if (std::abs(after[1] - settled[1]) > 1.0f)
        faults.push_back("the hero is still moving (" + std::to_string(settled[1]) + " to " +
                         std::to_string(after[1]) + "): no ground under the spawn");
    return faults;
}

// One fault per line, for the message of a failed expectation. No faults give an empty string.
std::string Joined(const Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += fault + "\n";
    return text;
}

// The scene as the game has it after the frame that loads it.
class SceneContentCheck : public ::testing::TestWithParam<GameScene> {
protected:
    // Runs before each test, so every rule gets a newly loaded scene, and the frames LevelFader
    // runs cannot disturb another test.
    void SetUp() override {
        std::vector<std::pair<std::string, float>> appData;
        // Scenes marked this way need the worm's health points in the app data before they load,
        // so the values go to the world's constructor. Maximum and current are equal: 300 of 300.
        if (GetParam().mbNeedsWormPoints) appData = {{"WormMaxHP", 300.0f}, {"WormCurHP", 300.0f}};
        mpWorld = std::make_unique<SceneLoadWorld>(QUORVANE_SOURCE_DIR, appData);
        mpWorld->Load(GetParam().mpName);
        // A fatal check, so the test body does not run if loading left another scene current. The
        // rules would otherwise report faults of the wrong scene.
        ASSERT_EQ(mpWorld->Scenes().GetCurrentScene().GetName(), OString(GetParam().mpName));
    }
    // Takes any rule with the shared signature and applies it to the world that SetUp loaded.
    Faults Run(Faults (*rule)(SceneLoadWorld&, const GameScene&)) { return rule(*mpWorld, GetParam()); }
    // Owned by the fixture and gone after each test. The spawn test replaces it with a world of
    // its own.
    std::unique_ptr<SceneLoadWorld> mpWorld;
};

// Like the other tests of this suite it runs once per scene of the list and prints all the faults
// of that scene together, one per line.
TEST_P(SceneContentCheck, EveryNameLookedUpIsThereOnceWithWhatItsUsersNeed) {
    const Faults faults = Run(&NamesLookedUp);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Depends on the load having initialised the behaviours already, since the Blackboard case is
// judged by what the AI holds after its Init.
TEST_P(SceneContentCheck, EnemyHealthValuesReachTheAiBehavioursThatReadThemInInit) {
    const Faults faults = Run(&InitOrder);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_P(SceneContentCheck, EveryStageRelayIsADirectChildOfItsBoss) {
    const Faults faults = Run(&StageRelays);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Runs the fade in the loaded scene itself, with whatever else that scene does in those frames.
TEST_P(SceneContentCheck, TheLevelFaderReachesFullBlack) {
    const Faults faults = Run(&LevelFader);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_P(SceneContentCheck, EveryExitNamesTheLevelItsSceneLeadsTo) {
    const Faults faults = Run(&Exits);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_P(SceneContentCheck, ThePlayerIsTheOneObjectTaggedPlayer) {
    const Faults faults = Run(&PlayerTag);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Cannot use the world from SetUp, which was loaded without a spawn point. It builds another with
// the scene's own coordinates, so the hero's Init finds them.
TEST_P(SceneContentCheck, TheHeroStandsOnGroundAtItsSpawn) {
    for (const SpawnRule& rule : kSpawnRules) {
        // Scenes without a row in kSpawnRules run through the loop without a match and pass.
        if (std::string(rule.mpScene) != GetParam().mpName) continue;
        std::vector<std::pair<std::string, float>> appData = {{"SpawnPositionX", rule.mfX},
                                                               {"SpawnPositionY", rule.mfY}};
        // The new world knows only the app data it is given here, so the worm's points from SetUp
        // have to be passed again.
        if (GetParam().mbNeedsWormPoints) {
            appData.push_back({"WormMaxHP", 300.0f});
            appData.push_back({"WormCurHP", 300.0f});
        }
        // Drops the old world before the next is built. With the assignment alone, the new world
        // would be constructed first and the two would exist side by side for a while.
        mpWorld.reset();
        mpWorld = std::make_unique<SceneLoadWorld>(QUORVANE_SOURCE_DIR, appData);
        mpWorld->Load(GetParam().mpName);
        const Faults faults = StandsAtSpawn(*mpWorld, rule.mfX, rule.mfY);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
}

// GoogleTest wants parameter names that are not empty, differ from one another and consist of
// ASCII letters and digits, so the scene names in the list have to keep to that.
std::string SceneName(const ::testing::TestParamInfo<GameScene>& info) { return info.param.mpName; }

// Each scene of the list gets all the tests of the suite, so a scene added there is checked
// without a change here, though only by the general rules until it has rows in the tables.
INSTANTIATE_TEST_SUITE_P(Game, SceneContentCheck, ::testing::ValuesIn(GameSceneList()), SceneName);

// ---- the rules catch what they are for: a kit level with one fault each ----------

struct FaultCase {
    // Shown when the expectation fails, since the test's own name is just a number.
    const char* mpFault;
    // Called on the finished kit level before it is saved, so the fault travels through the scene
    // file. It is a plain function pointer, which means that the lambdas in the table cannot
    // capture anything.
    void (*mpBreak)(SceneKit& kit, CommonKitObjects& made);
    // Null: every rule.
    Faults (*mpRule)(SceneLoadWorld&, const GameScene&);
    // True expects at least one fault and false expects none at all. Only the cases that must pass
    // have to write it.
    bool mbFaulty = true;
};

// Leaves the kit level as built, for the cases that need an unbroken one.
void Healthy(SceneKit&, CommonKitObjects&) {}

// The kit level's hero at its spawn (0, 100) above the ground's top at 0.
Faults KitSpawn(SceneLoadWorld& world, const GameScene&) { return StandsAtSpawn(world, 0.0f, 100.0f); }

// A boss object as the Salamander's scene has it: body, controller, the health
// behaviour and the boss AI (stored class by class, so the AI loads first).
GameObject& MakeBoss(SceneKit& kit) {
    // The boss stands at x 600, well away from the hero's spawn at 0.
    GameObject& boss = kit.Object("Salamander", nullptr, 600.0f, 150.0f, 300.0f, 300.0f);
    SceneKit::Tag(boss, "Enemy");
    kit.DynamicBody(boss, 100.0f);
    kit.Box(boss, kEnemyLayer);
    kit.Attach<AiController>(boss);
    // The Blackboard case writes the same 1200 as MaxHealth. The two numbers have to change
    // together, or that case would no longer pass.
    kit.Behaviour<PrimativeEnemy>(boss).mfMaximumHealth = 1200.0f;
    // Attached after PrimativeEnemy, yet after saving and loading it is listed before it. That is
    // what makes this object a test of InitOrder, which would accept the order of these two lines.
    kit.Behaviour<BossAI>(boss);
    return boss;
}

// The first row guards against rules that complain about everything: such a rule would pass all
// the faulty cases but fail this one. A faulty case names the single rule that has to find it, so
// another rule that happens to object cannot hide a blind one. New cases are best added at the
// end, as a test is named after its position.
const FaultCase kFaultCases[] = {
    {"a healthy kit level passes every rule", &Healthy, nullptr, false},
    {"a second \"Fader\"",
     [](SceneKit& kit, CommonKitObjects&) { kit.UiObject("Fader"); }, &NamesLookedUp},
    {"a heads-up child renamed",
     [](SceneKit&, CommonKitObjects& made) {
         // Renaming rather than removing leaves the object and its sprite in place, so that only
         // the lookup by name fails and "Stamina" is there 0 times.
         for (Transform* child : made.mpPlayerUI->GetTransform().GetAllChild())
             if (child->GetOwner()->GetName() == OString("Stamina")) child->GetOwner()->SetName(OString("Stamina2"));
     },
     &NamesLookedUp},
    {"a pause menu part left active",
     [](SceneKit& kit, CommonKitObjects&) { kit.Find("QuitBG")->SetActive(true); }, &NamesLookedUp},
    {"an exit outside the table", [](SceneKit& kit, CommonKitObjects&) { Exit(kit, 12, 900.0f, 150.0f, 100.0f, 300.0f); },
     &Exits},
    {"a relay under an object that is no boss",
     [](SceneKit& kit, CommonKitObjects&) {
         // The relay is a proper direct child with a trigger, and the only thing wrong is that its
         // parent carries none of the classes in kStageReceivers.
         GameObject& holder = kit.Object("Stage_Holder");
         kit.Trigger(kit.Object("Stage1", &holder, 500.0f, 150.0f, 100.0f, 300.0f));
         kit.BehaviourNamed(*kit.Find("Stage1"), "StageRelay");
     },
     &StageRelays},
    {"a fader that stops at half",
     [](SceneKit&, CommonKitObjects& made) {
         // Found by its type among the object's behaviours, as the kit hands back the object and
         // not the Fader on it. With 0.5 both the settings check and the run to full alpha have
         // something to find.
         for (Behaviour* behaviour : made.mpFader->GetAllBehaviours())
             if (auto* fader = dynamic_cast<Fader*>(behaviour)) fader->FadeFrom = 0.5f;
     },
     &LevelFader},
    {"the boss AI without the health values",
     [](SceneKit& kit, CommonKitObjects&) { MakeBoss(kit); }, &InitOrder},
    {"the boss AI with the health values in its saved Blackboard",
     [](SceneKit& kit, CommonKitObjects&) {
         // The same boss as in the case before, with the order still wrong, so the only difference
         // that can clear it is the saved Blackboard.
         GameObject& boss = MakeBoss(kit);
         // A reference, so the values go into the controller's own Blackboard and are saved with
         // the scene. Writing to a copy would leave the file without them.
         NeuralTree::Blackboard& board = *boss.GetComponent<AiController>()->GetBlackboard();
         board.SetFloat(OString("MaxHealth"), 1200.0f);
         board.SetFloat(OString("Health"), 1200.0f);
         // MakeBoss sets only the maximum health, so this and the knockback below have to equal
         // what PrimativeEnemy holds without being told: 5 and 10. BossReceivedHealthValues
         // compares both exactly.
         board.SetFloat(OString("AttackDamage"), 5.0f);
         board.SetFloat(OString("AttackKnockback"), 10.0f);
     },
     &InitOrder, false},
    {"the hero standing at its spawn", &Healthy, &KitSpawn, false},
    {"a spawn over a pit",
     [](SceneKit& kit, CommonKitObjects&) {
         // Shifts the ground to the right, away from the spawn at x 0, so the hero has nothing to
         // land on and is still falling when StandsAtSpawn measures.
         kit.Find("Ground")->GetTransform().SetGlobalPosition(Math::Vector4(2500.0f, -100.0f, 0.0f, 1.0f));
     },
     &KitSpawn},
};

// Has no state of its own, because each case builds, saves and loads its level inside the test.
class SceneRules : public ::testing::TestWithParam<FaultCase> {};

// Takes the whole way round: the level is built, broken, written to a file and read back, and only
// then judged. The rules thus see what loading makes of it, including the order of behaviours, and
// not the objects the kit holds in memory.
TEST_P(SceneRules, FindTheFaultOfAKitLevel) {
    const FaultCase& fault = GetParam();
    // Declared before the world, so it is destroyed after it and the scene file's folder lasts as
    // long as the world does.
    TempDir dir;
    const std::string path = (dir.Path() / "KitLevel.qscene").string();
    {
        // Lives only in this inner block, so the kit is gone before the world is created. The
        // pointers in the made objects end with it.
        SceneKit kit(QUORVANE_SOURCE_DIR);
        kit.Begin("KitLevel");
        kit.Ground("Ground", -1000.0f, 3000.0f, 0.0f);
        // Puts the hero at (0, 100), above ground whose top is at 0. KitSpawn expects the same two
        // numbers.
        CommonKitObjects made = CommonKit(kit, 0.0f, 100.0f);
        // Has to come after the common kit, whose objects it looks up and alters, and before the
        // save, or the file would hold an unbroken level.
        fault.mpBreak(kit, made);
        // Fatal, as without the file there would be nothing to load and judge.
        ASSERT_TRUE(kit.Save(path));
    }
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.LoadFile(path);
    // The true marks the level as playable. No table row bears the name "KitLevel", so without it
    // RulesOf would give no rows at all and the cases for NamesLookedUp would find nothing.
    const GameScene level{"KitLevel", nullptr, true, false};
    Faults faults;
    if (fault.mpRule) {
        faults = fault.mpRule(world, level);
    } else {
        // All rules share one world here, so their order matters: NamesLookedUp reads the starting
        // states and has to run before LevelFader, which lets frames pass and leaves the screen
        // black. KitSpawn is not among them and has a healthy case of its own.
        for (auto rule : {&NamesLookedUp, &InitOrder, &StageRelays, &LevelFader, &Exits, &PlayerTag}) {
            const Faults more = rule(world, level);
            faults.insert(faults.end(), more.begin(), more.end());
        }
    }
    // Covers both directions at once: a faulty case fails if the rule stays silent, and a healthy
    // one fails if any rule speaks up, with the faults printed below the case's description.
    EXPECT_EQ(faults.empty(), !fault.mbFaulty) << fault.mpFault << ":\n" << Joined(faults);
}

// Numbers serve as names because the descriptions contain spaces and quotes, which GoogleTest does
// not accept in a test name. The first case is 0.
INSTANTIATE_TEST_SUITE_P(Kit, SceneRules, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::to_string(info.index); });

} // namespace
} // namespace QuorvaneTest
