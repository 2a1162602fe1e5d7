// Engine sub-system 6: owns every shader (program pipeline) and stage program. The
// shader lists "Shader/DefaultShaderList.txt" and "Shader/ShaderList.txt", found
// below the resource folder, declare them; both pools live until engine shutdown.
// Loading needs the GL context current; lookups do not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MagicArray.h"
#include "graphics/Shader.h"
#include "graphics/ShaderProgram.h"

namespace Quorvane {

class ShaderSystem {
public:
    static constexpr const char* kDefaultShaderList = "Shader/DefaultShaderList.txt";
    static constexpr const char* kShaderList = "Shader/ShaderList.txt";

    // What a shader list file says, before anything is loaded.
    struct ListContents {
        struct Entry {
            std::string mStrName;
            std::vector<std::string> mStages; // stage program names, "folder/file"
        };
        std::vector<std::string> mStageFiles; // first block: file names or paths
        std::vector<Entry> mShaders;          // every later block
    };

    ShaderSystem() = default;
    // Programs first, then shaders.
    ~ShaderSystem();
    ShaderSystem(const ShaderSystem&) = delete;
    ShaderSystem& operator=(const ShaderSystem&) = delete;

    // The first shader of that name (hash compare); null when none.
    Shader* GetShader(const char* name) const;
    // Reads one shader list (path below the resource folder) and loads what it
    // declares; the flag is recorded on what it creates. False when the list is not
    // found or cannot be read.
    bool LoadShaderList(const char* path, bool fromList);
    // The engine's own shaders, which every picture is drawn through: the default
    // list, read whole, with "Default Shader" and "FinalStage" among its shaders.
    // False, after one line naming the list and what was wrong, when the list is
    // missing, empty or cut short, lacks either shader, or names a stage that cannot
    // be built (its own line says why): the game cannot draw then.
    bool LoadEngineShaders();
    // Parses a shader list file without loading anything. No GL call.
    static bool ReadShaderList(const std::string& fullPath, ListContents& contents);
    // The program of one stage file named in a list (found below the resource
    // folder); null for another extension or a file that cannot be loaded.
    ShaderProgram* LoadStageProgram(const std::string& fileName, bool fromList);
    // The program of that full path: the existing one of its name, or a new one
    // loaded from the file; null when loading fails.
    ShaderProgram* CreateShaderProgram(int32_t stageType, const char* fullPath, bool fromList);
    // The first program of that name ("folder/file"); null when none.
    ShaderProgram* GetShaderProgram(const char* name) const;

    // Stage type of a file name by its extension (.qvert 1, .qfrag 2, .qgeog 4), 0
    // for anything else.
    static int32_t StageTypeOf(const std::string& fileName);
    // The name of a stage program: the path after its second-to-last separator.
    static std::string ProgramNameOf(const std::string& fullPath);

    MagicArray<Shader>& GetShaders() { return mShaders; }
    MagicArray<ShaderProgram>& GetPrograms() { return mPrograms; }

private:
    MagicArray<Shader> mShaders;
    MagicArray<ShaderProgram> mPrograms;
};

} // namespace Quorvane
