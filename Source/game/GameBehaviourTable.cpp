// The game's behaviour registration table: 58 registrations of its 54 classes, four
// of them twice (a second registration of a name is never looked up). A class's
// position here is its place in the BehaviourSystem's prototype and class lists.
#include "game/GameBehaviourTable.h"

namespace Quorvane {

namespace {

constexpr BehaviourRegistration kGameBehaviours[] = {
    &RegisterMainMenu, // 0
    &RegisterPauseMenu, // 1
    &RegisterSplashManager, // 2
    &RegisterAiDirector, // 3
    &RegisterBossAI, // 4
    &RegisterBossUI, // 5
    &RegisterCamAi, // 6
    &RegisterCamShake, // 7
    &RegisterChangeLevel, // 8
    &RegisterCharacterController, // 9
    &RegisterCharacterHitBox, // 10
    &RegisterCameraZoomPoint, // 11
    &RegisterEnvironmentalResponse, // 12
    &RegisterFader, // 13
    &RegisterFallingPillar, // 14
    &RegisterForceBlast, // 15
    &RegisterForceFlame, // 16
    &RegisterFormSlam, // 17
    &RegisterFormSlamChild, // 18
    &RegisterForegroundPasser, // 19
    &RegisterGoblinAI, // 20
    &RegisterPlayerUIController, // 21
    &RegisterPrimativeEnemy, // 22
    &RegisterRuneAnim, // 23
    &RegisterRuneSwitch, // 24
    &RegisterRuneWall, // 25
    &RegisterSkillRelay, // 26
    &RegisterVinesPlatform, // 27
    &RegisterIntroductionScene, // 28
    &RegisterCheckPoint, // 29
    &RegisterEnvironmentalResponse, // 30, a second time
    &RegisterFlocker, // 31
    &RegisterIceEncasing, // 32
    &RegisterIcePillar, // 33
    &RegisterIcicles, // 34
    &RegisterIcicleZone, // 35
    &RegisterSkillRelay, // 36, a second time
    &RegisterStageRelay, // 37
    &RegisterWormCave, // 38
    &RegisterWormHitBox, // 39
    &RegisterWormHorizontalCharge, // 40
    &RegisterWormShadow, // 41
    &RegisterBatAI, // 42
    &RegisterBossIntro, // 43
    &RegisterCaveVines, // 44
    &RegisterChargerAi, // 45
    &RegisterEndingMessage, // 46
    &RegisterEndlessSpin, // 47
    &RegisterFlocker, // 48, a second time
    &RegisterGauntletFollow, // 49
    &RegisterIceEncasing, // 50, a second time
    &RegisterIciclePackManager, // 51
    &RegisterRandomRockFall, // 52
    &RegisterRunning, // 53
    &RegisterSpeechBubbleTrigger, // 54
    &RegisterTutorialManager, // 55
    &RegisterWormFinalShowdown, // 56
    &RegisterWormSpitProjectile, // 57
};

static_assert(sizeof(kGameBehaviours) / sizeof(kGameBehaviours[0]) == 58, "the game registers 58 entries");

} // namespace

BehaviourRegistrationTable GetGameBehaviourTable() {
    return BehaviourRegistrationTable{kGameBehaviours, sizeof(kGameBehaviours) / sizeof(kGameBehaviours[0])};
}

} // namespace Quorvane
