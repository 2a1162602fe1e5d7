// "IntroCutScene": the introduction video, then the tutorial. On the interface
// layer, seen by "UI Camera": the controller fills the screen with the video
// (drawn on its quad; the controller's own sprite, which the closing transition
// shows and clears, shares the quad's depth and stays under it); the skip
// prompt sits bottom right: the hint "HoldSkip" ("Hold SPACE to skip", drawn from
// the game's font) and, right of it, the ring "HoldSkipRing" that empties while
// "Jump" is held. A second's hold skips; the hint dims to half while the button
// is not held.
#include "game/interface/IntroductionScene.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

void BuildSceneIntroCutScene(SceneKit& kit) {
    kit.Begin("IntroCutScene");
    GameObject& camera = kit.UiObject("UI Camera");
    SceneKit::Depth(camera, 100.0f);
    kit.CameraOn(camera, kUiSurface);

    GameObject& controller = kit.UiObject("IntroController", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f);
    kit.Quad(controller);
    SpriteOptions cover;
    cover.mfAlpha = 0.0f;
    kit.Sprite(controller, "Black.png", cover);
    kit.Video(controller, "Intro.webm", true, false);
    // The video has no sound of its own: the wind under it starts with it.
    kit.Audio(controller, "Intro_Whoosh.wav", true, false);
    auto& intro = kit.Behaviour<IntroductionScene>(controller);
    intro.mfStartDelay = 1.0f;
    intro.mfTransitionSpeed = 1.0f;
    intro.mfFrameDuration = 1.0f;
    intro.mfSkipThresh = 1.0f;
    intro.mfSkipFade = 0.5f;

    SpriteOptions prompt;
    // 512 x 80 (the picture's shape), its right end clear of the ring.
    GameObject& hint = kit.UiObject("HoldSkip", nullptr, 560.0f, -470.0f, 512.0f, 80.0f);
    SceneKit::Depth(hint, 2.0f);
    kit.Sprite(hint, "Skip_Words.png", prompt);
    GameObject& ring = kit.UiObject("HoldSkipRing", nullptr, 880.0f, -470.0f, 80.0f, 80.0f);
    SceneKit::Depth(ring, 2.0f);
    prompt.mStrShader = "Loading";
    kit.Sprite(ring, "Ring.png", prompt);
}

} // namespace QuorvaneTest
