// The registration functions of the game's behaviour classes, one per class, in the
// order of the class names. Each is defined beside its class in the game folders
// and makes one prototype with new and hands it to BehaviourSystem::RegisterPrototype;
// the game's registration table (GameBehaviourTable.cpp), which the game's start-up
// description hands to the engine, calls them.
#pragma once

#include "behaviours/BehaviourRegistrationTable.h"

namespace Quorvane {

// The game's table: 58 registrations of its 54 classes, in their fixed order.
BehaviourRegistrationTable GetGameBehaviourTable();

void RegisterAiDirector();
void RegisterBatAI();
void RegisterBossAI();
void RegisterBossIntro();
void RegisterBossUI();
void RegisterCamAi();
void RegisterCamShake();
void RegisterCameraZoomPoint();
void RegisterCaveVines();
void RegisterChangeLevel();
void RegisterCharacterController();
void RegisterCharacterHitBox();
void RegisterChargerAi();
void RegisterCheckPoint();
void RegisterEndingMessage();
void RegisterEndlessSpin();
void RegisterEnvironmentalResponse();
void RegisterFader();
void RegisterFallingPillar();
void RegisterFlocker();
void RegisterForceBlast();
void RegisterForceFlame();
void RegisterForegroundPasser();
void RegisterFormSlam();
void RegisterFormSlamChild();
void RegisterGauntletFollow();
void RegisterGoblinAI();
void RegisterIceEncasing();
void RegisterIcePillar();
void RegisterIciclePackManager();
void RegisterIcicleZone();
void RegisterIcicles();
void RegisterIntroductionScene();
void RegisterMainMenu();
void RegisterPauseMenu();
void RegisterPlayerUIController();
void RegisterPrimativeEnemy();
void RegisterRandomRockFall();
void RegisterRuneAnim();
void RegisterRuneSwitch();
void RegisterRuneWall();
void RegisterRunning();
void RegisterSkillRelay();
void RegisterSpeechBubbleTrigger();
void RegisterSplashManager();
void RegisterStageRelay();
void RegisterTutorialManager();
void RegisterVinesPlatform();
void RegisterWormCave();
void RegisterWormFinalShowdown();
void RegisterWormHitBox();
void RegisterWormHorizontalCharge();
void RegisterWormShadow();
void RegisterWormSpitProjectile();

} // namespace Quorvane
