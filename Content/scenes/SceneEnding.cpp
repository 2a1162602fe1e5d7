// "Ending": the closing video, then the end card. On the interface layer, seen
// by "UI Camera": the controller plays the video full screen with the music;
// once the video is done it waits 1 s and 0.5 s, fades the dusk backdrop
// "EndGameBGImage" (the credits along its foot) in over 1.5 s, writes the three lines "EndGameText",
// "EndGameText2", "EndGameText3" (centre, one under the other) over 4.5 s, and
// 2.5 s later returns to the main menu.
#include "game/interface/EndingMessage.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

void BuildSceneEnding(SceneKit& kit) {
    kit.Begin("Ending");
    GameObject& camera = kit.UiObject("UI Camera");
    SceneKit::Depth(camera, 100.0f);
    kit.CameraOn(camera, kUiSurface);

    // The video is drawn on the quad its renderer makes for it when it starts.
    GameObject& controller = kit.UiObject("EndingController", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f);
    kit.Video(controller, "Ending.webm", true, false);
    kit.Audio(controller, "tutorialMusic.wav", false, true);
    auto& ending = kit.Behaviour<EndingMessage>(controller);
    ending.mfFadeToBlackDuration = 1.0f;
    ending.mfHoldBlack = 0.5f;
    ending.mfFadeBackgroundIn = 1.5f;
    ending.mfTextGenDuration = 4.5f;
    ending.mfDelayBeforeChange = 2.5f;

    GameObject& background = kit.UiObject("EndGameBGImage", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f);
    SceneKit::Depth(background, 1.0f);
    SpriteOptions hidden;
    hidden.mfAlpha = 0.0f;
    // The dusk with the credits along its foot, drawn from the game's font, below
    // the three lines.
    kit.Sprite(background, "Ending_Words.png", hidden);

    const char* lines[] = {"EndGameText", "EndGameText2", "EndGameText3"};
    for (int i = 0; i < 3; ++i) {
        // 40 units a line: the longest ("You have reached the end of the demo.",
        // 37 letters of 48 units) fits the screen's 1920.
        GameObject& line = kit.UiObject(lines[i], nullptr, 0.0f, 100.0f - 100.0f * float(i), 40.0f, 40.0f);
        SceneKit::Depth(line, 2.0f);
        kit.Text(line, "");
    }
}

} // namespace QuorvaneTest
