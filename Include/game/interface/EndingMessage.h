// The ending ("Ending"): plays the music from the start and switches it at 14.5 s;
// once its object's video has finished it runs five timed stages (two waits, the
// background "EndGameBGImage" fading in, the three lines of "EndGameText",
// "EndGameText2" and "EndGameText3" typed out one after the other, a last wait)
// and returns to "MainMenuFinal.qscene". The BehaviourSystem owns every instance;
// it is registered, stored in scene files and cloned under its class name
// "EndingMessage".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/OString.h"

namespace Quorvane {

class EndingMessage : public GameBehaviour<EndingMessage> {
public:
    static constexpr const char kBehaviourName[] = "EndingMessage";
    static constexpr int kLineCount = 3;
    // Seconds after Init at which the music changes, whatever the stage.
    static constexpr float kMusicSwitchTime = 14.5f;

    static MetaData<EndingMessage> ReflectedFields();

    // Clears the running and music-switched flags.
    void Awake() override;
    // Sets the lines, finds the objects and starts the music.
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // dt in seconds of scaled time.
    void Update(float dt) override;

    // Reflected, in their stored order: the seconds of stages 1 to 5 (0 unless the
    // scene sets them; 0 or less ends the stage in its first frame).
    float mfFadeToBlackDuration = 0.0f;
    float mfHoldBlack = 0.0f;
    float mfFadeBackgroundIn = 0.0f;
    float mfTextGenDuration = 0.0f;
    float mfDelayBeforeChange = 0.0f;

    // Run-time state: seconds into the stage, the stage (1 to 6 once running).
    float mfStageTimer = 0.0f;
    int mnStage = 0;
    bool mbRunning = false;
    OString maLines[kLineCount];
    // Not owned: found in the scene at Init.
    GameObject* mpBackground = nullptr;
    GameObject* mpTexts[kLineCount] = {};
    // Seconds since Init.
    float mfTotalTime = 0.0f;
    bool mbMusicSwitched = false;

private:
    // x: the share of stage 4 done.
    void TypeLines(float x);
    // The first count characters of line i, clamped to [0, its length].
    void ShowLine(int i, float count);
};

} // namespace Quorvane

// Exported under its plain name: a default EndingMessage made with new; the caller owns it.
extern "C" Quorvane::Behaviour* EndingMessageClone();
