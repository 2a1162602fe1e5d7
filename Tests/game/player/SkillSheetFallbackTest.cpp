// The force skills' sheet missing or empty: the blast, the flame and the cast's cost
// take the skills' own values (those the committed sheet holds), after one line
// naming the file; the other sheet, whole, is read as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/player/CharacterController.h"
#include "game/player/ForceBlast.h"
#include "game/player/ForceFlame.h"
#include "game/support/GameTestWorld.h"
#include "game/support/HeroEngine.h"

using Quorvane::CharacterController;
using Quorvane::ForceBlast;
using Quorvane::ForceFlame;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::GameTestWorldOptions;
using QuorvaneTest::HeroEngine;

namespace {

struct Row {
    const char* mpName;
    bool mbWritten; // the file is there, empty
};

class SkillSheetFallbackTest : public ::testing::TestWithParam<Row> {};

} // namespace

TEST_P(SkillSheetFallbackTest, SkillsUseTheirOwnValuesAfterOneLineNamingTheFile) {
    GameTestWorldOptions options = HeroEngine::Options(QUORVANE_SOURCE_DIR);
    auto& files = options.maFiles;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const auto& file) { return file.first == "Resource/Force_Skills.qdata"; }),
                files.end());
    if (GetParam().mbWritten) files.emplace_back("Resource/Force_Skills.qdata", "");
    GameTestWorld world(options);
    world.Logs().clear();
    Quorvane::GameObject& object = world.MakeObject("Relay");
    ForceBlast& blast = world.AttachBehaviour<ForceBlast>(object);
    ForceFlame& flame = world.AttachBehaviour<ForceFlame>(object);
    world.StartScene();

    EXPECT_FLOAT_EQ(blast.mfBlastDamage, 30.0f);
    EXPECT_FLOAT_EQ(blast.mfBlastKnockback, 8.0f);
    EXPECT_FLOAT_EQ(flame.mfFlameDamage, 5.0f);
    EXPECT_FLOAT_EQ(CharacterController::ReadSkillCost("Force_Skills.qdata", "Blast_Cost"), 25.0f);
    // The whole sheet beside it is its own.
    EXPECT_FLOAT_EQ(CharacterController::ReadSkillCost("Form_Skills.qdata", "Slam_Cost"), 30.0f);
    EXPECT_EQ(world.CountLogs("Force_Skills.qdata"), 1);
    EXPECT_EQ(world.CountLogs("Form_Skills.qdata"), 0);
}

INSTANTIATE_TEST_SUITE_P(SkillSheetFallback, SkillSheetFallbackTest,
                         ::testing::Values(Row{"Missing", false}, Row{"Empty", true}),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.mpName); });
