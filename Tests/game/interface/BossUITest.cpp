// The boss bar's fade requests: which "FadeHealth" messages reach the faders of
// "B_Health", "B_UI_BG" and "B_Name", and the active state they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/BossUI.h"
#include "game/support/GameTestWorld.h"

using Quorvane::BossUI;
using Quorvane::GameObject;
using QuorvaneTest::GameTestWorld;
using Lines = std::vector<std::string>;

// Each row runs in its own world and reads back the messages the bar forwards to its parts. A
// fade-in is forwarded only while the bar is inactive, and a fade-out only while it is active. A
// fade-out leaves the bar active, so in "out then in" the later show request is dropped and only
// "StartFade()" is logged.
TEST(BossUI, FadeRequestsByState) {
    struct Case {
        const char* what;
        bool activeFirst;         // made active by a health easing first
        std::vector<bool> fades;  // FadeHealth arguments in order
        Lines sent;               // what each part receives
        bool activeAfter;
    } const cases[] = {
        {"fade in once", false, {true, true}, {"StartFadeReverse()"}, true},
        {"fade out when inactive", false, {false}, {}, false},
        {"out then in: only the fade-out", true, {false, true}, {"StartFade()"}, true},
        {"in then out", false, {true, false}, {"StartFadeReverse()", "StartFade()"}, true},
        {"show when active", true, {true}, {}, true},
    };
    for (const Case& c : cases) {
        GameTestWorld world;
        GameObject& barObject = world.MakeObject("BossUI");
        std::vector<GameObject*> parts;
        for (const char* name : {"B_Health", "B_UI_BG", "B_Name"}) {
            // Only "B_Health" is a child of the bar object; the other two parts are created
            // without a parent.
            GameObject& part = world.MakeObject(name, name == std::string("B_Health") ? &barObject : nullptr);
            world.AttachRecorder(part);
            parts.push_back(&part);
        }
        BossUI& bar = world.AttachBehaviour<BossUI>(barObject);
        world.StartScene();
        // The health easing makes the bar active without sending a fade, which is why the "show
        // when active" row expects an empty log.
        if (c.activeFirst) world.Behaviours().SendMessage(&barObject, "BossGoToHealthPercentage", 0.5f);
        for (const bool show : c.fades) {
            world.Behaviours().SendMessage(&barObject, "FadeHealth", show);
            world.Frame();
        }
        // The one expected list is checked against each of the three parts, so a request that
        // reaches only some of them fails.
        for (GameObject* part : parts) EXPECT_EQ(GameTestWorld::MessageLogFor(*part), c.sent) << c.what;
        EXPECT_EQ(bar.mbActive, c.activeAfter) << c.what;
        EXPECT_EQ(bar.mpBar, parts[0]) << c.what;
    }
}
