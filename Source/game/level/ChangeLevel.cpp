/*
 * Turns a trigger into a level exit. When the hero enters, OnTriggerEnter starts the fader found
 * under the UI camera and takes the controls away; Update then watches the fader's sprite and, one
 * step after it is seen opaque, writes the spawn point and asks for the next scene. mnNextLevelID
 * picks a row of the level table, and an id outside it makes the exit do nothing.
 */
#include "game/level/ChangeLevel.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

// The row number is the level id held in mnNextLevelID, so reordering the rows redirects the exits
// that store one; id 3, for example, loads Town.qscene and writes the spawn point (-5217, -1216).
// Rows with false leave the stored spawn point alone, and Update does not read their zeros.
constexpr ChangeLevel::Level kLevels[ChangeLevel::kLevelCount] = {
    {"MainMenuFinal.qscene", false, 0.0f, 0.0f},
    {"IntroCutScene.qscene", false, 0.0f, 0.0f},
    {"ForestFinal.qscene", false, 0.0f, 0.0f},
    {"Town.qscene", true, -5217.0f, -1216.0f},
    {"Cave.qscene", true, -500.0f, 400.0f},
    {"ChargingArea.qscene", true, 2485.0f, -1575.0f},
    {"ChargingAreaTwo.qscene", true, -2153.0f, -1863.0f},
    {"Tutorial.qscene", true, 2400.0f, -1000.0f},
    {"BossBattle.qscene", true, 20700.0f, 2211.0f},
    {"SplashScreen.qscene", false, 0.0f, 0.0f},
    {"BossFinal.qscene", true, -2121.0f, -1681.0f},
    {"CastleFinal.qscene", true, 0.0f, -66.37f},
};

} // namespace

const ChangeLevel::Level* ChangeLevel::GetLevel(int id) {
    return id >= 0 && id < kLevelCount ? &kLevels[id] : nullptr;
}

MetaData<ChangeLevel> ChangeLevel::ReflectedFields() {
    return {MakeReflectedField<ChangeLevel>("mnNextLevelID", &ChangeLevel::mnNextLevelID)};
}

void ChangeLevel::Init() {
    mpFader = nullptr;
    mpUICamera = GameAccess::Find("UI Camera");
    mbOpaque = false;
    mbReady = false;
    mbNoFade = false;
    mbLoadAsked = false;
    if (!GetLevel(mnNextLevelID))
        LoggerSystem::Log(eLogKind_Warning, "ChangeLevel: level %d is not one of the %d levels; the exit is ignored\n",
                          mnNextLevelID, kLevelCount);
}

void ChangeLevel::OnTriggerEnter(GameObject* other) {
    if (!other->HasTag("Player") || !GameAccess::IsNamed(other, "CharacterController")) return;
    // An exit that leads nowhere must not take the hero's controls for ever.
    if (!GetLevel(mnNextLevelID)) return;

    mpUICamera = GameAccess::Find("UI Camera");
    if (mpUICamera) {
        for (Transform* child : mpUICamera->GetTransform().GetAllChild())
            if (GameObject* object = child ? child->GetOwner() : nullptr; GameAccess::IsNamed(object, "Fader"))
                mpFader = object;
        AudioSource* sound = GetOwner() ? GetOwner()->GetComponent<AudioSource>() : nullptr;
        if (sound && sound->GetSound()) sound->Play();
        if (mpFader) {
            mpFader->SetActive(true);
            mbOpaque = false;
            GameAccess::Send(mpFader, "StartFade");
        }
    }
    // Without a fader whose sprite can turn opaque, nothing would ever end the wait.
    mbNoFade = !GameAccess::FirstSprite(mpFader);
    if (mbNoFade) mbOpaque = false;

    mbLoadAsked = false;
    GameAccess::Send(other, "DisableControls", true);
}

// mbReady takes the last step's mbOpaque before mbOpaque is refreshed, so the load comes one
// Update after the fader's alpha is seen at 1 or more. Without a usable fader the same path takes
// two Updates: the first sets mbOpaque, the second loads.
void ChangeLevel::Update(float) {
    if (mpFader || mbNoFade) {
        mbReady = mbOpaque;
        if (SpriteRenderer* sprite = GameAccess::FirstSprite(mpFader); sprite && !mbNoFade)
            mbOpaque = sprite->GetTint()[3] >= 1.0f;
        else if (mbNoFade)
            mbOpaque = true;
    }
    if (!mbReady || mbLoadAsked) return;

    const Level* level = GetLevel(mnNextLevelID);
    if (!level) return;
    // Set before the request, because later Updates still find mbReady true and would ask for the
    // scene again.
    mbLoadAsked = true;
    if (level->mbWritesSpawn) GameAccess::WriteSpawnPosition(level->mfSpawnX, level->mfSpawnY);
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene(level->mpScene);
}

} // namespace Quorvane

void Quorvane::RegisterChangeLevel() { BehaviourSystem::RegisterPrototype(new ChangeLevel()); }

Quorvane::Behaviour* ChangeLevelClone() { return new Quorvane::ChangeLevel(); }
