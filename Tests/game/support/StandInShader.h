// A shader of a given name for the game's behaviour tests that need one to exist
// (the bars' "Health Bar", say): the engine's default stages under that name, loaded
// into the test world's shader system. Needs a current GL context (GLTestContext,
// made before the world). Header-only; QUORVANE_SOURCE_DIR is the repository.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/ShaderSystem.h"
#include "game/support/GameTestWorld.h"

namespace QuorvaneTest {

inline bool LoadStandInShader(GameTestWorld& world, const std::string& name) {
    const std::filesystem::path source = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Resource" / "Shader";
    for (const char* stage : {"Default.qvert", "Default.qfrag"}) {
        std::ifstream in(source / stage, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        world.WriteResource(std::string("Shader/") + stage, text.str());
    }
    world.WriteResource("Shader/StandInList.txt", "[START_Stages]\n\"Default.qvert\",\"Default.qfrag\",\n[END_Stages]\n"
                                                  "[START_Shader]\n\"" + name +
                                                      "\",\"Shader/Default.qvert\",\"Shader/Default.qfrag\",\n"
                                                      "[END_Shader]\n");
    Quorvane::ShaderSystem* shaders = world.Engine().GetSubSystem<Quorvane::ShaderSystem>();
    return shaders && shaders->LoadShaderList("Shader/StandInList.txt", true) && shaders->GetShader(name.c_str());
}

} // namespace QuorvaneTest
