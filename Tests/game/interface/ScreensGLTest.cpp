// The screens a new player reads, drawn by the game's own engine on the SDL back end
// under Xvfb at 640x360 (window and render targets) from the committed Resource/
// tree, with keys pressed through the platform's keyboard as a player presses them:
// the splash (studio logo, engine logo, title), the main menu with its how-to-play,
// credits and settings screens, the introduction's skip hint, the tutorial's hint,
// the pause menu with its how-to-play card and quit question, the speech bubbles,
// the rune switch's prompt and the end card with the credits. Each picture is kept as "<name>.png" in the test's
// output folder, for a person to read. What is checked, in world units from the
// objects themselves (the texts' extents from their laid-out glyphs): the selectors
// never cover the labels they stand beside or on, no screen of the main menu
// covers its title, the quit question covers the pause list in front of it, the
// pictures that hold words are the ones drawn from the game's font, and the logos
// stand on the clear background, not on boxes of their own.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/Behaviour.h"
#include "game/GameStartup.h"
#include "game/interface/SplashManager.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextLayout.h"
#include "graphics/TextRenderer.h"
#include "graphics/Texture.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/RigidBody.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformKeyboard.h"
#include "runtime/EngineCore.h"
#include "support/GLTestContext.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace QuorvaneTest;
using Quorvane::GameObject;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;
constexpr int kFramesPerSecond = 60;
// Virtual keys.
constexpr uint16_t kEnter = 13;
constexpr uint16_t kEscape = 27;
constexpr uint16_t kRight = 39;
constexpr uint16_t kDown = 40;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceBlock(std::string& text, const std::string& name, const std::string& values) {
    const std::string start = "[START_" + name + "]\n";
    const size_t at = text.find(start);
    const size_t end = text.find("\n[END_" + name + "]", at);
    if (at == std::string::npos || end == std::string::npos) return;
    text.replace(at + start.size(), end - at - start.size(), values);
}

void ApplyKey(uint16_t key, bool down) {
    Quorvane::PlatformEvent event;
    event.meKind = down ? Quorvane::PlatformEvent::eKind_KeyDown : Quorvane::PlatformEvent::eKind_KeyUp;
    event.mnKey = key;
    Quorvane::Platform::Get().GetKeyboard().Apply(event);
}

// A rectangle in world units.
struct Box {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(const Box& o) const { return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x0 << ".." << b.x1 << ", " << b.y0 << ".." << b.y1 << ")";
}

// The quad of an object: its global position and scale.
Box QuadOf(const GameObject& object) {
    const Math::Vector4 at = object.GetTransform().GetGlobalPosition();
    const Math::Vector4 scale = object.GetTransform().GetGlobalScale();
    return {at[0] - 0.5f * std::fabs(scale[0]), at[1] - 0.5f * std::fabs(scale[1]), at[0] + 0.5f * std::fabs(scale[0]),
            at[1] + 0.5f * std::fabs(scale[1])};
}

// What a text covers: its laid-out glyph quads, scaled and placed as its object.
Box TextOf(const GameObject& object) {
    Box box;
    const auto* text = object.GetComponent<Quorvane::TextRenderer>();
    if (!text || !text->GetFont()) return box;
    Quorvane::TextLayout layout;
    const OString& words = text->GetText();
    layout.Build(text->GetFont(), words.c_str(), words.length(), text->GetHorizontalAlignment(),
                 text->GetVerticalAlignment());
    const auto& positions = layout.GetPositions();
    if (positions.size() == 0) return box;
    const Math::Vector4 at = object.GetTransform().GetGlobalPosition();
    const Math::Vector4 scale = object.GetTransform().GetGlobalScale();
    box = {1e30f, 1e30f, -1e30f, -1e30f};
    for (uint64_t i = 0; i < positions.size(); ++i) {
        const float x = at[0] + positions[i].x * scale[0];
        const float y = at[1] + positions[i].y * scale[1];
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

float DepthOf(const GameObject& object) { return object.GetTransform().GetGlobalPosition()[2]; }

// The file name of the texture an object's sprite draws (folders left out).
std::string TextureOf(const GameObject& object) {
    const auto* sprite = object.GetComponent<Quorvane::SpriteRenderer>();
    const Quorvane::Texture* texture = sprite ? sprite->GetTexture(0) : nullptr;
    if (!texture) return std::string();
    const std::string name = texture->GetName().length() ? texture->GetName().c_str() : "";
    return std::filesystem::path(name).filename().string();
}

Quorvane::Behaviour* BehaviourOf(GameObject& object, const char* name) {
    for (Quorvane::Behaviour* behaviour : object.GetAllBehaviours())
        if (behaviour && std::string(behaviour->GetBehaviourName()) == name) return behaviour;
    return nullptr;
}

// The game's engine in a folder of its own: the committed settings with a 640x360
// window and targets and fixed 60 Hz frames, and the repository's Resource/ tree
// (linked, only read). The process works in that folder while the engine lives.
class ScreenEngine {
public:
    ScreenEngine() {
        namespace fs = std::filesystem;
        const fs::path root = mDir.Path();
        mDir.LinkTree(fs::path(QUORVANE_SOURCE_DIR) / "Resource", "Resource");
        std::string settings = ReadText(fs::path(QUORVANE_SOURCE_DIR) / "Settings.quor");
        const std::string size = std::to_string(kWidth) + "," + std::to_string(kHeight) + ",";
        ReplaceBlock(settings, "TimeSystem", "1,1,20000000,16666667,0.0166667,");
        ReplaceBlock(settings, "WindowManager", "0,113967104,262400," + size);
        ReplaceBlock(settings, "GraphicsSystem", "4,-1,0,0.958,0,1,0,0.1,0,0,0,0,0," + size);
        mDir.Write("Settings.quor", settings);

        mPrevious = fs::current_path();
        fs::current_path(root);
        mpEngine = std::make_unique<Quorvane::EngineCore>(nullptr);
        mpEngine->SetStartup(Quorvane::GetGameStartup());
        mpEngine->PreInit();
        KeepLoadedLibraries();
        mpEngine->LoadSettings();
        mpEngine->Init();
        mpEngine->PostInit();
    }
    ~ScreenEngine() {
        for (uint16_t key : maHeld) ApplyKey(key, false);
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
        std::error_code error;
        std::filesystem::current_path(mPrevious, error);
    }
    ScreenEngine(const ScreenEngine&) = delete;
    ScreenEngine& operator=(const ScreenEngine&) = delete;

    Quorvane::EngineCore& Engine() { return *mpEngine; }
    Quorvane::SceneSystem& Scenes() { return *mpEngine->GetSystem<Quorvane::SceneSystem>(); }
    bool IsDrawing() const { return Quorvane::GraphicsSystem::HasContext(); }
    GameObject* Find(const char* name) { return Scenes().FindGameObject(OString(name)); }

    // One frame of the whole engine, the held keys down; with a picture, the
    // window's pixels (bottom row first) read back before the swap.
    void Frame(std::vector<uint8_t>* picture = nullptr) {
        for (uint16_t key : maHeld) ApplyKey(key, true);
        Quorvane::GraphicsSystem& graphics = *mpEngine->GetSystem<Quorvane::GraphicsSystem>();
        mpPicture = picture;
        graphics.SetPreSwapCallback(picture ? &ReadBack : nullptr, this);
        mpEngine->RunFrame();
        graphics.SetPreSwapCallback(nullptr, nullptr);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(float seconds) { Frames(int(seconds * kFramesPerSecond + 0.5f)); }
    // A key pressed for two frames, then released for two.
    void Tap(uint16_t key) {
        maHeld.push_back(key);
        Frames(2);
        maHeld.erase(std::remove(maHeld.begin(), maHeld.end(), key), maHeld.end());
        ApplyKey(key, false);
        Frames(2);
    }
    void Load(const std::string& scene) {
        Scenes().LoadScene((scene + ".qscene").c_str());
        Frame();
    }
    int32_t PictureWidth() const { return mnPictureWidth; }
    int32_t PictureHeight() const { return mnPictureHeight; }

private:
    static void ReadBack(void* user) {
        auto* self = static_cast<ScreenEngine*>(user);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        self->mnPictureWidth = viewport[2];
        self->mnPictureHeight = viewport[3];
        self->mpPicture->assign(size_t(viewport[2]) * size_t(viewport[3]) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, self->mpPicture->data());
    }

    TempDir mUserData;
    ScopedEnv mDataHome{"XDG_DATA_HOME", mUserData.Path().string()};
    TempDir mDir;
    std::filesystem::path mPrevious;
    std::unique_ptr<Quorvane::EngineCore> mpEngine;
    std::vector<uint8_t>* mpPicture = nullptr;
    std::vector<uint16_t> maHeld;
    int32_t mnPictureWidth = 0;
    int32_t mnPictureHeight = 0;
};

// A picture, bottom row first, as read back.
struct Shot {
    std::vector<uint8_t> rgba;
    // The pixel at a world position of the interface camera (1920 x 1080 units
    // around the middle of the screen, y up).
    const uint8_t* At(float x, float y) const {
        const int32_t px = std::clamp(int32_t((x / 1920.0f + 0.5f) * kWidth), 0, kWidth - 1);
        const int32_t py = std::clamp(int32_t((y / 1080.0f + 0.5f) * kHeight), 0, kHeight - 1);
        return &rgba[(size_t(py) * kWidth + size_t(px)) * 4];
    }
    // Distinct colours (RGB), counted up to a limit.
    size_t Colours(size_t limit = 64) const {
        std::vector<uint32_t> seen;
        for (size_t i = 0; i + 3 < rgba.size() && seen.size() < limit; i += 4) {
            const uint32_t c = uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
        return seen.size();
    }
};

// Pixels within a world rectangle whose red, green and blue are all above 200: the
// face of a key cap, say.
int BrightPixels(const Shot& shot, const Box& box) {
    int count = 0;
    for (float y = box.y0; y < box.y1; y += 1080.0f / kHeight)
        for (float x = box.x0; x < box.x1; x += 1920.0f / kWidth) {
            const uint8_t* p = shot.At(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++count;
        }
    return count;
}

bool SameColour(const uint8_t* a, const uint8_t* b, int tolerance = 8) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(a[k]) - int(b[k])) > tolerance) return false;
    return true;
}

// Kept top row first, as pictures are read.
void SavePicture(const Shot& shot, const std::string& name) {
    std::vector<uint8_t> topDown(shot.rgba.size());
    const size_t row = size_t(kWidth) * 4;
    for (int32_t y = 0; y < kHeight; ++y)
        std::copy_n(&shot.rgba[size_t(kHeight - 1 - y) * row], row, &topDown[size_t(y) * row]);
    std::filesystem::create_directories(QUORVANE_TEST_OUTPUT);
    const std::string path = std::string(QUORVANE_TEST_OUTPUT) + "/" + name + ".png";
    EXPECT_EQ(lodepng_encode32_file(path.c_str(), topDown.data(), unsigned(kWidth), unsigned(kHeight)), 0u) << path;
}

class ScreensGL : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<ScreenEngine>();
        if (!mpEngine->IsDrawing()) GTEST_SKIP() << "no GL context";
    }
    void TearDown() override { mpEngine.reset(); }

    // The next frame, kept under name; it must show more than a few colours.
    Shot Picture(const std::string& name) {
        Shot shot;
        mpEngine->Frame(&shot.rgba);
        EXPECT_EQ(mpEngine->PictureWidth(), kWidth);
        EXPECT_EQ(mpEngine->PictureHeight(), kHeight);
        if (shot.rgba.size() != size_t(kWidth) * kHeight * 4) {
            shot.rgba.assign(size_t(kWidth) * kHeight * 4, 0);
            return shot;
        }
        SavePicture(shot, name);
        EXPECT_GT(shot.Colours(), 8u) << name << " shows almost nothing";
        return shot;
    }
    GameObject& Get(const char* name) {
        GameObject* object = mpEngine->Find(name);
        if (!object) {
            ADD_FAILURE() << "no object " << name;
            static GameObject sNone;
            return sNone;
        }
        return *object;
    }
    // The selector stands beside (or behind) a label and never covers it.
    void ExpectClearOf(const char* selector, const char* label, const char* when) {
        const Box mark = QuadOf(Get(selector));
        const Box text = TextOf(Get(label));
        EXPECT_FALSE(mark.Overlaps(text)) << when << ": " << selector << " " << mark << " covers " << label << " "
                                          << text;
    }
    void WriteSpawn(float x, float y) {
        Quorvane::DataSheet* sheet = mpEngine->Engine().GetSystem<Quorvane::DatabaseSystem>()->GetAppDataSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->OpenSheet());
        sheet->RemoveElement(OString("SpawnPositionX"));
        sheet->RemoveElement(OString("SpawnPositionY"));
        sheet->SetElement<float>(OString("SpawnPositionX"), x);
        sheet->SetElement<float>(OString("SpawnPositionY"), y);
        ASSERT_TRUE(sheet->CloseSheet(true));
    }
    // The hero put down at (x, y), at rest, and the camera with it.
    void PutHero(float x, float y) {
        GameObject& hero = Get("CharacterController");
        const float z = hero.GetTransform().GetGlobalPosition()[2];
        hero.GetTransform().SetGlobalPosition(x, y, z);
        if (auto* body = hero.GetComponent<Quorvane::RigidBody>()) body->SetLinearVel(Math::Vector4(0, 0, 0, 0));
        GameObject& camera = Get("Main Camera");
        const Math::Vector4 eye = camera.GetTransform().GetGlobalPosition();
        camera.GetTransform().SetGlobalPosition(x, y, eye[2]);
    }

    std::unique_ptr<ScreenEngine> mpEngine;
};

} // namespace

TEST_F(ScreensGL, TheSplashShowsTheLogosOnTheClearBackgroundThenTheTitle) {
    mpEngine->Load("SplashScreen");
    EXPECT_EQ(TextureOf(Get("TrellanLogo")), "Studio_Words.png");
    EXPECT_EQ(TextureOf(Get("EngineSplash")), "Engine_Words.png");
    // The studio logo, faded in.
    mpEngine->Seconds(1.5f);
    const Shot logo = Picture("Splash_Logo");
    // Just inside the logo's quad the background shows: no box of its own.
    const Box quad = QuadOf(Get("TrellanLogo"));
    for (const float x : {quad.x0 + 12.0f, quad.x1 - 12.0f})
        for (const float y : {quad.y0 + 12.0f, quad.y1 - 12.0f})
            EXPECT_TRUE(SameColour(logo.At(x, y), logo.At(900.0f, 500.0f))) << "logo corner " << x << ", " << y;
    // Straight on to the engine's logo: the splash's clock set to its end.
    auto* splash = static_cast<Quorvane::SplashManager*>(BehaviourOf(Get("SplashManager"), "SplashManager"));
    ASSERT_NE(splash, nullptr);
    splash->Time = 0.0f;
    mpEngine->Seconds(2.0f);
    const Shot engine = Picture("Splash_Engine");
    const Box engineQuad = QuadOf(Get("EngineSplash"));
    for (const float x : {engineQuad.x0 + 12.0f, engineQuad.x1 - 12.0f})
        EXPECT_TRUE(SameColour(engine.At(x, engineQuad.y0 + 12.0f), engine.At(900.0f, 500.0f))) << "engine corner";
    // Then the title: the video with the game's name over its blocks.
    splash->Time = 0.0f;
    mpEngine->Seconds(3.5f);
    Picture("Splash_Title");
    GameObject& name = Get("TitleWords");
    EXPECT_TRUE(name.IsActive());
    EXPECT_EQ(TextureOf(name), "Title_Words.png");
    // The video's blocks fill x -624..624, y -60..228 of the screen.
    EXPECT_TRUE(QuadOf(name).Contains(Box{-624.0f, -60.0f, 624.0f, 228.0f})) << QuadOf(name);
    EXPECT_GT(DepthOf(name), DepthOf(Get("Black")));
}

TEST_F(ScreensGL, TheMainMenuKeepsItsTitleClearAndItsSelectorBesideEachEntry) {
    mpEngine->Load("MainMenuFinal");
    mpEngine->Seconds(1.5f);
    Picture("MainMenu");
    const char* buttons[] = {"Play_Button", "Settings_Button", "Howtoplay_Button", "Credits_Button", "Quit_Button"};
    for (int i = 0; i < 5; ++i) {
        ExpectClearOf("Selector", buttons[i], buttons[i]);
        // The selector is at this entry's height now.
        EXPECT_NEAR(QuadOf(Get("Selector")).y0 + 24.0f, Get(buttons[i]).GetTransform().GetGlobalPosition()[1], 1.0f);
        mpEngine->Tap(kDown);
    }
    const Box title = TextOf(Get("Title"));
    for (const char* screen : {"Howtoplay", "Credits", "Settings"})
        EXPECT_FALSE(QuadOf(Get(screen)).Overlaps(title)) << screen << " " << QuadOf(Get(screen)) << " hides the title "
                                                          << title;
    EXPECT_EQ(TextureOf(Get("Howtoplay")), "Controls_Words.png");
    EXPECT_EQ(TextureOf(Get("Credits")), "Credits_Words.png");

    // Back on Play; down twice to "How to play".
    mpEngine->Tap(kDown);
    mpEngine->Tap(kDown);
    mpEngine->Tap(kEnter);
    mpEngine->Seconds(0.5f);
    Picture("MainMenu_Howtoplay");
    EXPECT_TRUE(Get("Howtoplay").IsActive());
    mpEngine->Tap(kEscape);
    mpEngine->Seconds(0.5f);
    EXPECT_FALSE(Get("Howtoplay").IsActive());
    mpEngine->Tap(kDown);
    mpEngine->Tap(kEnter);
    mpEngine->Seconds(0.5f);
    Picture("MainMenu_Credits");
    EXPECT_TRUE(Get("Credits").IsActive());
    mpEngine->Tap(kEscape);
    mpEngine->Seconds(0.5f);

    // Up to Settings (two up from Credits): every row's selector beside its label.
    mpEngine->Tap(38);
    mpEngine->Tap(38);
    mpEngine->Tap(kEnter);
    mpEngine->Seconds(1.0f);
    Picture("MainMenu_Settings");
    ASSERT_TRUE(Get("Settings").IsActive());
    const char* labels[] = {"Sound_Btn_Label", "SoundFx_Btn_Label", "Vibrate_Btn_Label", "VSync_Btn_Label",
                            "Gamma_Label"};
    for (const char* label : labels) {
        ExpectClearOf("Setting_select", label, label);
        mpEngine->Tap(kDown);
    }
    mpEngine->Tap(kEscape);
    mpEngine->Seconds(1.0f);
}

TEST_F(ScreensGL, TheIntroductionsSkipHintReadsBesideItsRing) {
    mpEngine->Load("IntroCutScene");
    mpEngine->Seconds(1.5f);
    Picture("Intro_SkipHint");
    EXPECT_EQ(TextureOf(Get("HoldSkip")), "Skip_Words.png");
    EXPECT_FALSE(QuadOf(Get("HoldSkip")).Overlaps(QuadOf(Get("HoldSkipRing"))));
}

TEST_F(ScreensGL, TheTutorialNamesTheKeyAndThePauseMenuCoversWhatItAsksAbout) {
    WriteSpawn(2500.0f, -1615.0f);
    mpEngine->Load("Tutorial");
    mpEngine->Seconds(1.0f);
    const Shot hint = Picture("Tutorial_Hint");
    EXPECT_EQ(std::string(Get("TutorialText").GetComponent<Quorvane::TextRenderer>()->GetText().c_str()),
              "C: attack");
    EXPECT_EQ(TextureOf(Get("FirstIcon")), "Key_Attack.png");
    // The key cap is drawn (its light face shows).
    EXPECT_GT(BrightPixels(hint, QuadOf(Get("FirstIcon"))), 40);

    mpEngine->Tap(kEscape);
    mpEngine->Frames(2);
    Picture("Pause");
    const char* buttons[] = {"ResumeButton", "HowtoplayButton", "SettingsButton", "MainmenuButton", "QuitButton"};
    for (int i = 0; i < 5; ++i) {
        ExpectClearOf("Selector", buttons[i], buttons[i]);
        mpEngine->Tap(kDown);
    }
    // Back on Resume: down to "How to play".
    mpEngine->Tap(kDown);
    mpEngine->Tap(kEnter);
    mpEngine->Frames(4);
    Picture("Pause_Howtoplay");
    GameObject& card = Get("Howtoplay");
    EXPECT_TRUE(card.IsActive());
    EXPECT_EQ(TextureOf(card), "Controls_Words.png");
    // The card is in front of the list, which stays on behind it.
    for (const char* button : buttons) {
        EXPECT_TRUE(QuadOf(card).Contains(TextOf(Get(button)))) << button;
        EXPECT_GT(DepthOf(card), DepthOf(Get(button))) << button;
    }
    mpEngine->Tap(kEscape);
    mpEngine->Frames(4);

    // Up from Resume wraps to Quit.
    mpEngine->Tap(38);
    mpEngine->Tap(kEnter);
    mpEngine->Frames(4);
    Picture("Pause_Quit");
    GameObject& question = Get("QuitBG");
    ASSERT_TRUE(question.IsActive());
    for (const char* button : buttons) {
        EXPECT_TRUE(QuadOf(question).Contains(TextOf(Get(button)))) << button << " shows around the question";
        EXPECT_GT(DepthOf(question), DepthOf(Get(button))) << button;
    }
    // The question's selector stands behind the chosen label, which stays in front.
    for (const char* label : {"QuitNoBtn_Label", "QuitYesBtn_Label"}) {
        GameObject& selector = Get("QuitSelector");
        EXPECT_TRUE(QuadOf(selector).Contains(TextOf(Get(label)))) << label;
        EXPECT_GT(DepthOf(Get(label)), DepthOf(selector)) << label;
        if (std::string(label) == "QuitNoBtn_Label") {
            mpEngine->Tap(kRight);
            Picture("Pause_QuitYes");
        }
    }
    // Back to the list and out of the menu.
    mpEngine->Tap(kEscape);
    mpEngine->Frames(4);
    EXPECT_FALSE(question.IsActive());
    mpEngine->Tap(kEscape);
    mpEngine->Frames(4);
}

TEST_F(ScreensGL, TheSpeechBubblesShowTheirLinesAndTheKeyTheyName) {
    struct Bubble {
        const char* scene;
        float spawnX, spawnY;
        const char* bubble;
        const char* content;
        const char* picture;
        const char* texture;
        const char* key;
    };
    const Bubble bubbles[] = {
        {"ForestFinal", -1100.0f, 410.0f, "SpeechBubble", "SpeechContent", "Forest_Speech", "Speech_Jump.png", "Key_Jump.png"},
        {"Town", -6900.0f, 410.0f, "SpeechBubble", "SpeechContent", "Town_Speech", "Speech_Attack.png", "Key_Attack.png"},
        {"CastleFinal", 0.0f, 0.0f, "SpeechBubble", "SpeechBubbleContent", "Castle_Speech", "Speech_Ice.png", "Key_Attack.png"},
    };
    for (const Bubble& b : bubbles) {
        WriteSpawn(b.spawnX, b.spawnY);
        mpEngine->Load(b.scene);
        mpEngine->Frames(2);
        GameObject* bubble = mpEngine->Find(b.bubble);
        ASSERT_NE(bubble, nullptr) << b.scene;
        EXPECT_EQ(TextureOf(*bubble), b.texture) << b.scene;
        GameObject* content = mpEngine->Find(b.content);
        ASSERT_NE(content, nullptr) << b.scene;
        EXPECT_EQ(TextureOf(*content), b.key) << b.scene;
        // The hero walks into the bubble's trigger (put down under it).
        const Math::Vector4 at = bubble->GetTransform().GetGlobalPosition();
        const Box quad = QuadOf(*bubble);
        PutHero(at[0], quad.y0 + 60.0f);
        mpEngine->Seconds(1.5f);
        Picture(b.picture);
        const auto* sprite = bubble->GetComponent<Quorvane::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_GE(sprite->GetTint()[3], 0.99f) << b.scene << ": the bubble did not come up";
    }
}

TEST_F(ScreensGL, TheRuneSwitchPromptsTheAttackKey) {
    WriteSpawn(0.0f, 0.0f);
    mpEngine->Load("BossBattle");
    mpEngine->Frames(2);
    GameObject& stone = Get("RuneSwitch");
    GameObject& prompt = Get("RunePrompt");
    EXPECT_EQ(TextureOf(prompt), "Rune_Prompt.png");
    EXPECT_EQ(prompt.GetTransform().GetParent() ? prompt.GetTransform().GetParent()->GetOwner() : nullptr, &stone);
    // Where the hero stands when the rune wall stops it.
    const Math::Vector4 at = stone.GetTransform().GetGlobalPosition();
    PutHero(15280.0f, at[1]);
    mpEngine->Seconds(1.0f);
    Picture("Rune_Prompt");
    EXPECT_TRUE(prompt.IsActive());
}

TEST_F(ScreensGL, TheEndCardShowsTheCreditsUnderItsLines) {
    mpEngine->Load("Ending");
    // The three-second video, then 1 + 0.5 + 1.5 s to the card and 4.5 s of lines.
    mpEngine->Seconds(11.0f);
    Picture("Ending_Credits");
    GameObject& card = Get("EndGameBGImage");
    EXPECT_EQ(TextureOf(card), "Ending_Words.png");
    const auto* sprite = card.GetComponent<Quorvane::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_GE(sprite->GetTint()[3], 0.99f);
    // The credits fill the card's foot, y -330 and below: the lines stay above it.
    for (const char* line : {"EndGameText", "EndGameText2", "EndGameText3"}) {
        const Box text = TextOf(Get(line));
        EXPECT_GT(text.x1, text.x0) << line << " is empty";
        EXPECT_GT(text.y0, -330.0f) << line << " " << text;
        // Whole on the screen (1920 units wide).
        EXPECT_GE(text.x0, -960.0f) << line << " " << text;
        EXPECT_LE(text.x1, 960.0f) << line << " " << text;
    }
}
