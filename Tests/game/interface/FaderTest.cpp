// The Fader through the engine loop: timelines of its alpha forward and reverse,
// bouncing or stopping, custom ends, zero and negative durations, a paused time
// scale; its setters, text-only and sprite-and-text objects, a restart in mid-fade,
// destruction once complete, a sleeping start, and its stored fields.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/interface/Fader.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "runtime/TimeSystem.h"
#include "game/support/GameTestWorld.h"

using Quorvane::Fader;
using Quorvane::GameObject;
using QuorvaneTest::GameTestWorld;

namespace {

// A test makes its fader first, sets the fields, and then calls StartScene, so that the start of
// the scene already sees those values.
class FaderTest : public ::testing::Test {
protected:
    // An object named "Fader" with a sprite (alpha 0.5 before the fader sets it),
    // optionally a text renderer, and a fader.
    Fader& MakeFader(bool sprite = true, bool text = false) {
        GameObject& object = mWorld.MakeObject("Fader");
        mpObject = &object;
        if (sprite) mpSprite = &mWorld.AttachSprite(object, 0.5f);
        if (text) mpText = &mWorld.AttachText(object);
        return mWorld.AttachBehaviour<Fader>(object);
    }
    // Needs a fader made with a sprite: mpSprite stays null for a text-only object, whose alpha is
    // read from mpText instead.
    float Alpha() const { return mpSprite->GetTint()[3]; }
    template <typename... Args>
    void Send(const char* name, Args... args) {
        // The argument types are deduced from the call and passed on unchanged, so a float handler
        // needs a literal such as 0.25f.
        mWorld.Behaviours().SendMessage(mpObject, name, args...);
    }

    GameTestWorld mWorld;
    GameObject* mpObject = nullptr;
    Quorvane::SpriteRenderer* mpSprite = nullptr;
    Quorvane::TextRenderer* mpText = nullptr;
};

struct Timeline {
    const char* mpName;
    // A forward fade runs from mfTowards to mfFrom, and a reverse one the other way. In
    // "CustomEnds" a quarter second is 16 frames, so after 8 of them the alpha is 0.2 + 0.6 * 8 /
    // 16 = 0.5.
    float mfFrom, mfTowards, mfDuration;
    bool mbBounce;
    const char* mpStart;
    float mfTimeScale;
    // (frames after the start message, alpha then); frame 0 is the message itself.
    std::vector<std::pair<int, float>> maAlphas;
    bool mbIdleAtEnd;
    // The direction flag flips at each end reached. "ForwardStops" reaches one end and finishes
    // with true; "ForwardBounces" has passed two by frame 80 and is back at false. A paused fade
    // with a duration reaches none and keeps the direction its start message gave it.
    bool mbReverseAtEnd;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Timeline& t) { return out << t.mpName; }

// Frames are 1/64 s, so 32 frames make the default half second.
const Timeline kTimelines[] = {
    {"ForwardBounces", 1.0f, 0.0f, 0.5f, true, "StartFade", 1.0f,
     {{0, 0.0f}, {16, 0.5f}, {32, 1.0f}, {48, 0.5f}, {64, 0.0f}, {80, 0.5f}}, false, false},
    {"ForwardStops", 1.0f, 0.0f, 0.5f, false, "StartFade", 1.0f, {{0, 0.0f}, {16, 0.5f}, {32, 1.0f}, {50, 1.0f}}, true,
     true},
    {"ReverseStops", 1.0f, 0.0f, 0.5f, false, "StartFadeReverse", 1.0f,
     {{0, 1.0f}, {8, 0.75f}, {32, 0.0f}, {50, 0.0f}}, true, false},
    {"ReverseBounces", 1.0f, 0.0f, 0.5f, true, "StartFadeReverse", 1.0f, {{0, 1.0f}, {32, 0.0f}, {64, 1.0f}}, false,
     true},
    {"CustomEnds", 0.8f, 0.2f, 0.25f, false, "StartFade", 1.0f, {{0, 0.2f}, {8, 0.5f}, {16, 0.8f}, {20, 0.8f}}, true,
     true},
    {"ZeroDurationEndsNextFrame", 1.0f, 0.0f, 0.0f, false, "StartFade", 1.0f, {{0, 0.0f}, {1, 1.0f}, {5, 1.0f}}, true,
     true},
    {"NegativeDurationEndsOnItsEndValue", 1.0f, 0.0f, -1.0f, false, "StartFade", 1.0f,
     {{0, 0.0f}, {1, 1.0f}, {5, 1.0f}}, true, true},
    {"NegativeDurationReverse", 1.0f, 0.0f, -0.5f, false, "StartFadeReverse", 1.0f, {{0, 1.0f}, {1, 0.0f}}, true,
     false},
    {"PausedStandsStill", 1.0f, 0.0f, 0.5f, true, "StartFade", 0.0f, {{0, 0.0f}, {10, 0.0f}, {100, 0.0f}}, false,
     false},
    {"PausedZeroDurationStillCompletes", 1.0f, 0.0f, 0.0f, false, "StartFade", 0.0f, {{0, 0.0f}, {1, 1.0f}}, true,
     true},
};

class FaderTimelineTest : public FaderTest, public ::testing::WithParamInterface<Timeline> {};

} // namespace

TEST_P(FaderTimelineTest, AlphaFollowsTheTimeline) {
    const Timeline& t = GetParam();
    Fader& fader = MakeFader();
    fader.FadeFrom = t.mfFrom;
    fader.FadeTowards = t.mfTowards;
    fader.FadeDuration = t.mfDuration;
    fader.Bounce = t.mbBounce;
    // Without this the fade would begin with the scene, and the start message would no longer be
    // the only thing that sets it going.
    fader.StartAwake = false;
    mWorld.StartScene();
    mWorld.System<Quorvane::TimeSystem>().SetTimeScale(t.mfTimeScale);
    Send(t.mpStart);
    int frame = 0;
    for (const auto& [at, alpha] : t.maAlphas) {
        // Samples must be in ascending frame order, since only the difference is run. The first
        // sample asks for zero frames and so reads the alpha that the message itself has set.
        mWorld.Frame(at - frame);
        frame = at;
        EXPECT_NEAR(Alpha(), alpha, 1e-5f) << "frame " << at;
    }
    EXPECT_EQ(fader.IsIdle(), t.mbIdleAtEnd);
    EXPECT_EQ(fader.StartFadeOut, t.mbReverseAtEnd);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Fader, FaderTimelineTest, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.mpName); });

// The sprite starts at 0.5, so reading 1.0 right after the scene start shows that the fader has
// written its own value. With StartFadeOut set, that is the reverse direction's start, FadeFrom.
TEST_F(FaderTest, InitShowsTheStartValueOfItsDirectionAndSleepsWithoutStartAwake) {
    Fader& fader = MakeFader();
    fader.StartAwake = false;
    fader.StartFadeOut = true;
    mWorld.StartScene();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    mWorld.Frame(40);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(fader.IsIdle());
}

TEST_F(FaderTest, AwakeFaderRunsFromTheSceneStart) {
    MakeFader();
    mWorld.StartScene();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    mWorld.Frame(16);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
}

// The two ends are held to the range 0 to 1, but a negative duration is stored as given; the
// timelines show such a fade ending on the next frame.
TEST_F(FaderTest, SettersClampTheEndsKeepTheDurationAndNeedExactArgumentTypes) {
    Fader& fader = MakeFader();
    mWorld.StartScene();
    Send("SetFadeFrom", 1.5f);
    Send("SetFadeTowards", -0.2f);
    Send("SetFadeDuration", -3.0f);
    EXPECT_FLOAT_EQ(fader.FadeFrom, 1.0f);
    EXPECT_FLOAT_EQ(fader.FadeTowards, 0.0f);
    EXPECT_FLOAT_EQ(fader.FadeDuration, -3.0f);
    Send("SetFadeFrom", 0.25f);
    Send("SetFadeDuration", 2); // an int reaches no handler
    Send("SetFadeFrom", 0.75); // nor does a double
    // Still the value of the last float message: the double 0.75 is dropped, not converted.
    EXPECT_FLOAT_EQ(fader.FadeFrom, 0.25f);
    EXPECT_FLOAT_EQ(fader.FadeDuration, -3.0f);
}

TEST_F(FaderTest, TextOnlyObjectFadesItsTextAndBothRenderersGetTheSameAlpha) {
    MakeFader(false, true);
    mWorld.StartScene();
    // The fader is already running from the scene start; the message restarts it, so 8 of 32
    // frames give 0.25.
    Send("StartFade");
    mWorld.Frame(8);
    EXPECT_FLOAT_EQ(mpText->GetColor()[3], 0.25f);
    Send("SetText", std::string("Hello"));
    EXPECT_STREQ(mpText->GetText().c_str(), "Hello");

    GameObject& both = mWorld.MakeObject("Both");
    Quorvane::SpriteRenderer& sprite = mWorld.AttachSprite(both);
    Quorvane::TextRenderer& text = mWorld.AttachText(both);
    // This object is made after the scene has started, so the test calls Init itself before
    // sending the message.
    mWorld.AttachBehaviour<Fader>(both).Init();
    mWorld.Behaviours().SendMessage(&both, "StartFadeReverse");
    // Reverse starts at 1, so 24 of 32 frames leave 1 - 24 / 32 = 0.25 on both renderers.
    mWorld.Frame(24);
    EXPECT_FLOAT_EQ(sprite.GetTint()[3], 0.25f);
    EXPECT_FLOAT_EQ(text.GetColor()[3], 0.25f);
}

// A start message drops the progress made so far and does not blend from the current alpha. The
// reverse start at 0.25 therefore jumps straight to 1.
TEST_F(FaderTest, StartInMidFadeRestartsFromItsStartValue) {
    MakeFader();
    mWorld.StartScene();
    Send("StartFade");
    mWorld.Frame(24);
    EXPECT_FLOAT_EQ(Alpha(), 0.75f);
    Send("StartFade");
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    mWorld.Frame(8);
    EXPECT_FLOAT_EQ(Alpha(), 0.25f);
    Send("StartFadeReverse");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(FaderTest, DestroyOnceCompleteRemovesTheObjectAtTheFirstEndButNeverOneWithoutRenderers) {
    Fader& fader = MakeFader();
    fader.DestroyOnceComplete = true;
    GameObject& bare = mWorld.MakeObject("Bare");
    Fader& bareFader = mWorld.AttachBehaviour<Fader>(bare);
    bareFader.DestroyOnceComplete = true;
    // The IDs are taken while both objects exist. After the 32nd frame the first one is gone, so
    // from there on it is looked up by ID and neither mpObject nor its fader may be used.
    const uint64_t id = mpObject->GetID();
    const uint64_t bareID = bare.GetID();
    mWorld.StartScene();
    mWorld.Frame(31);
    EXPECT_NE(mWorld.Scenes().FindGameObject(id), nullptr);
    mWorld.Frame();
    EXPECT_EQ(mWorld.Scenes().FindGameObject(id), nullptr);
    mWorld.Frame(64);
    ASSERT_NE(mWorld.Scenes().FindGameObject(bareID), nullptr);
    // After 96 frames, three times the default duration, the fader without a renderer is still not
    // idle, so its object is kept although DestroyOnceComplete is set.
    EXPECT_FALSE(bareFader.IsIdle());
}

// The names are compared as a whole set, so their order does not matter, but adding, removing or
// renaming a stored field fails the test.
TEST_F(FaderTest, StoresItsEightFieldsUnderTheirNamesAndDuplicatesEveryField) {
    Fader& fader = MakeFader();
    std::set<std::string> names;
    for (const char* name : fader.GetMetaData().GetAllNames()) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"FadeFrom", "FadeTowards", "FadeDuration", "StartFadeOut", "Bounce",
                                            "mfCounter", "DestroyOnceComplete", "StartAwake"}));

    fader.FadeFrom = 0.9f;
    fader.FadeDuration = 2.0f;
    fader.Bounce = false;
    fader.mfCounter = 0.3f;
    fader.StartAwake = false;
    // The caller owns what Duplicate returns, hence the unique_ptr. The copy has a new ID and no
    // owner, while the progress in mfCounter is carried over with the settings.
    std::unique_ptr<Quorvane::Behaviour> copy(fader.Duplicate());
    auto& other = static_cast<Fader&>(*copy);
    EXPECT_NE(other.GetID(), fader.GetID());
    EXPECT_EQ(other.GetOwner(), nullptr);
    EXPECT_FLOAT_EQ(other.FadeFrom, 0.9f);
    EXPECT_FLOAT_EQ(other.FadeDuration, 2.0f);
    EXPECT_FALSE(other.Bounce);
    EXPECT_FLOAT_EQ(other.mfCounter, 0.3f);
    EXPECT_FALSE(other.StartAwake);
    // The copy keeps the handlers.
    other.ReceiveMessage("SetFadeFrom", Quorvane::BehaviourMessage::Make(0.4f));
    EXPECT_FLOAT_EQ(other.FadeFrom, 0.4f);
}
