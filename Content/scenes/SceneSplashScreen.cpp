// "SplashScreen": the first scene of the game. The studio logo fades in and
// stands until 8 s, the engine's splash shows from 9.2 s to 11 s, and from 13 s
// the title video plays behind a black quad that fades away; a button after
// 11 s leaves for the main menu (SplashManager). Everything is on the interface
// layer, seen by the one camera; back to front: the video, the black quad, the
// game's name over the video, the logo, the engine's splash. The name and both
// logos are pictures drawn from the game's font (scripts/generate_words.py), the
// logos on clear backgrounds.
#include "game/interface/Fader.h"
#include "game/interface/SplashManager.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

SpriteOptions Picture(float alpha) {
    SpriteOptions options;
    options.mfAlpha = alpha;
    return options;
}

} // namespace

void BuildSceneSplashScreen(SceneKit& kit) {
    kit.Begin("SplashScreen");
    GameObject& camera = kit.UiObject("UI Camera");
    SceneKit::Depth(camera, 100.0f);
    kit.CameraOn(camera, kUiSurface);
    kit.Audio(camera, "MenuTheme.wav", true, true);

    // The title video, switched on and set playing at 13 s; it loops, so it is
    // never found stopped.
    GameObject& title = kit.UiObject("SplashScreen", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f);
    kit.Video(title, "Title.webm", false, true);
    // The name on its plate, over the video's placeholder blocks (which fill x
    // -624..624, y -60..228 of the screen); it comes on with the video. In front
    // of the black quad and both logos, whose depth holds even where they have
    // faded clear.
    GameObject& name = kit.UiObject("TitleWords", &title, 0.0f, 84.0f, 1400.0f, 350.0f);
    SceneKit::Depth(name, 3.5f);
    kit.Sprite(name, "Title_Words.png", Picture(1.0f));
    SceneKit::Inactive(title);

    // Opaque until "StartFade" at 13 s takes it from 1 to 0 over one second.
    GameObject& black = kit.UiObject("Black", nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f);
    SceneKit::Depth(black, 1.0f);
    kit.Sprite(black, "Black.png", Picture(1.0f));
    auto& blackFade = kit.Behaviour<Fader>(black);
    blackFade.FadeFrom = 0.0f;
    blackFade.FadeTowards = 1.0f;
    blackFade.FadeDuration = 1.0f;
    blackFade.Bounce = false;
    blackFade.StartAwake = false;

    // Fades in over the first second by itself; "StartFadeReverse" at 8 s takes
    // it out again.
    GameObject& logo = kit.UiObject("TrellanLogo", nullptr, 0.0f, 0.0f, 768.0f, 384.0f);
    SceneKit::Depth(logo, 2.0f);
    kit.Sprite(logo, "Studio_Words.png", Picture(0.0f));
    auto& logoFade = kit.Behaviour<Fader>(logo);
    logoFade.FadeDuration = 1.0f;
    logoFade.Bounce = false;

    // Switched on with "StartFade" at 9.2 s (0 to 1), out with "StartFadeReverse"
    // at 11 s.
    GameObject& engineSplash = kit.UiObject("EngineSplash", nullptr, 0.0f, 0.0f, 768.0f, 384.0f);
    // In front of the logo, which still covers the same place (at alpha 0).
    SceneKit::Depth(engineSplash, 3.0f);
    kit.Sprite(engineSplash, "Engine_Words.png", Picture(0.0f));
    auto& splashFade = kit.Behaviour<Fader>(engineSplash);
    splashFade.FadeDuration = 0.6f;
    splashFade.Bounce = false;
    splashFade.StartAwake = false;
    SceneKit::Inactive(engineSplash);

    GameObject& manager = kit.Object("SplashManager");
    kit.Behaviour<SplashManager>(manager).Time = 8.0f;
}

} // namespace QuorvaneTest
