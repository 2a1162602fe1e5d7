// A level exit: when the hero walks into the object's trigger it loses its controls,
// the interface fader ("Fader" under "UI Camera") fades the screen to black, and one
// frame after the screen is fully black the next level's spawn position is written
// and the scene of mnNextLevelID in the table of twelve is loaded. Without a usable
// fader the scene loads in the frame after the entry. The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class name
// "ChangeLevel".
#pragma once

#include "behaviours/GameBehaviour.h"

namespace Quorvane {

class ChangeLevel : public GameBehaviour<ChangeLevel> {
public:
    static constexpr const char kBehaviourName[] = "ChangeLevel";
    static constexpr int kLevelCount = 12;

    // One row of the level table: the scene file and, when bWritesSpawn, the start
    // position in world units.
    struct Level {
        const char* mpScene;
        bool mbWritesSpawn;
        float mfSpawnX;
        float mfSpawnY;
    };
    // The row of an index; null outside 0..11.
    static const Level* GetLevel(int id);

    static MetaData<ChangeLevel> ReflectedFields();

    // Forgets the fader, looks "UI Camera" up, clears the flags; an index outside the
    // table is logged once here.
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    void Update(float dt) override;
    // Only the object named "CharacterController" with the tag "Player".
    void OnTriggerEnter(GameObject* other) override;

    int mnNextLevelID = 0;
    // The fader's sprite read fully opaque in the last frame.
    bool mbOpaque = false;
    // Opaque one frame ago: load now.
    bool mbReady = false;
    // The hero entered with no fader to wait for: load as if it were opaque.
    bool mbNoFade = false;
    // The scene was asked for: a scene that cannot be loaded is asked for once,
    // not again every frame.
    bool mbLoadAsked = false;
    GameObject* mpFader = nullptr;
    GameObject* mpUICamera = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default ChangeLevel made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ChangeLevelClone();
