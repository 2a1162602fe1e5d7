/*
 * Loads shader lists and stage files from the resource folder and keeps the resulting programs and
 * shaders, found by name hash. A list is first parsed into plain strings; its stage files are then
 * built into programs, and after that its shaders are assembled by looking those programs up. This
 * order matters, because a stage whose program is not loaded yet is skipped. LoadEngineShaders
 * wraps the same path in checks for the list that the game cannot draw without.
 */
#include "graphics/ShaderSystem.h"

#include "graphics/GraphicsPaths.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// May be null; callers then use the given path unchanged.
const FileSystem* Files() { return EngineCore::GetInstance()->GetSystem<FileSystem>(); }

// The quoted values of the current value line. Anything else ends the line's
// values, so a damaged line cannot hold the reader in place.
void ReadQuotedValues(TextSerialiser& serial, std::vector<std::string>& values) {
    while (!serial.IsEndOfValues()) {
        if (serial.Peek() != '"') {
            serial.SetEndOfValues(true);
            break;
        }
        std::string value;
        serial >> value;
        values.push_back(value);
    }
}

} // namespace

ShaderSystem::~ShaderSystem() {
    // Programs may go first, although shaders still point at them: a shader's destructor touches
    // its pipeline alone.
    mPrograms.clear();
    mShaders.clear();
}

Shader* ShaderSystem::GetShader(const char* name) const {
    const uint64_t hash = StringHasher(name);
    for (Shader& shader : mShaders) {
        if (shader.GetName() == hash) return &shader;
    }
    return nullptr;
}

ShaderProgram* ShaderSystem::GetShaderProgram(const char* name) const {
    const uint64_t hash = StringHasher(name);
    for (ShaderProgram& program : mPrograms) {
        if (program.GetName() == hash) return &program;
    }
    return nullptr;
}

// Decides by the text after the last dot, case-sensitively. 0 means that the file is not a stage
// file.
int32_t ShaderSystem::StageTypeOf(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const std::string extension = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
    if (extension == "qvert") return ShaderProgram::kVertex;
    if (extension == "qfrag") return ShaderProgram::kFragment;
    if (extension == "qgeog") return ShaderProgram::kGeometry;
    return 0;
}

// Names a program by its last folder and file, so "data/shaders/lit.qvert" becomes
// "shaders/lit.qvert". Shader entries in a list must name their stages in this form to be found.
std::string ShaderSystem::ProgramNameOf(const std::string& fullPath) {
    const size_t last = fullPath.find_last_of("/\\");
    // With the separator at position 0, last - 1 below would wrap round to npos and search the
    // whole string.
    if (last == std::string::npos || last == 0) return fullPath;
    const size_t before = fullPath.find_last_of("/\\", last - 1);
    return before == std::string::npos ? fullPath : fullPath.substr(before + 1);
}

// Fills contents without creating anything. The first block holds the stage files; each later one
// holds a shader name followed by its stages. True means that the file opened, not that it held
// any entries.
bool ShaderSystem::ReadShaderList(const std::string& fullPath, ListContents& contents) {
    TextSerialiser serial(fullPath.c_str(), TextSerialiser::eMode_Read);
    if (!serial.IsOpen()) return false;
    serial.ConsumeStartBlock();
    ReadQuotedValues(serial, contents.mStageFiles);
    for (;;) {
        serial.ConsumeStartBlock();
        if (serial.IsEndOfValues()) break; // the file has ended
        std::vector<std::string> values;
        ReadQuotedValues(serial, values);
        if (values.empty()) continue;
        ListContents::Entry entry;
        // The values "Lit", "shaders/lit.qvert" and "shaders/lit.qfrag" give the shader Lit with
        // two stages.
        entry.mStrName = values.front();
        entry.mStages.assign(values.begin() + 1, values.end());
        contents.mShaders.push_back(std::move(entry));
    }
    return true;
}

bool ShaderSystem::LoadShaderList(const char* path, bool fromList) {
    const FileSystem* files = Files();
    const std::string found = files ? files->GetFullPath(std::string(path), eFileDir_Resource) : std::string(path);
    ListContents contents;
    if (found.empty() || !ReadShaderList(ResolveWorkingPath(found), contents)) {
        LoggerSystem::Log(eLogKind_Warning, "ShaderSystem: no shader list \"%s\" below the resource folder\n", path);
        return false;
    }
    // A stage that fails to load does not stop the list; the failure is logged and the remaining
    // files are still tried.
    for (const std::string& file : contents.mStageFiles) LoadStageProgram(file, fromList);
    for (const ListContents::Entry& entry : contents.mShaders) {
        // A shader already loaded under this name is kept, so pointers to it stay valid, and
        // AttachProgram replaces its stages one by one.
        Shader* shader = GetShader(entry.mStrName.c_str());
        if (!shader) shader = mShaders.Emplace(OString(entry.mStrName.c_str()), fromList);
        for (const std::string& stage : entry.mStages) {
            // A name that no loaded program carries attaches nothing.
            if (ShaderProgram* program = GetShaderProgram(stage.c_str())) shader->AttachProgram(program);
        }
    }
    return true;
}

// Parses the list once for the checks and again inside LoadShaderList, so a missing, empty or
// truncated list is reported before any program is created.
bool ShaderSystem::LoadEngineShaders() {
    const char* path = kDefaultShaderList;
    const FileSystem* files = Files();
    const std::string found = files ? files->GetFullPath(std::string(path), eFileDir_Resource) : std::string(path);
    const std::string full = found.empty() ? std::string() : ResolveWorkingPath(found);
    // Points into full or path, both of which outlive the lambda that captures it.
    const char* shown = full.empty() ? path : full.c_str();
    const auto fail = [shown](const char* why) {
        LoggerSystem::Log(eLogKind_Error, "ShaderSystem: the shader list \"%s\" %s; the game cannot draw\n", shown,
                          why);
        return false;
    };
    ListContents contents;
    if (full.empty()) return fail("is missing");
    if (!ReadShaderList(full, contents)) return fail("cannot be read");
    if (contents.mStageFiles.empty() || contents.mShaders.empty()) return fail("is empty or holds no shader");
    if (!EndsWithClosingLine(full)) return fail("is cut short (it ends before its closing line)");
    if (!LoadShaderList(path, false)) return fail("cannot be read");
    // The lookup name is derived just as CreateShaderProgram derives it; the two must stay in step
    // or loaded stages would be reported as failed.
    for (const std::string& file : contents.mStageFiles)
        if (!GetShaderProgram(ProgramNameOf(files ? files->GetFullPath(file, eFileDir_Resource) : file).c_str()))
            return fail(("names the stage \"" + file + "\", which could not be built").c_str());
    for (const char* needed : {"Default Shader", "FinalStage"})
        if (!GetShader(needed)) return fail(("has no \"" + std::string(needed) + "\" shader").c_str());
    return true;
}

// Returns null for an unknown extension or an unresolved file, before anything is created.
ShaderProgram* ShaderSystem::LoadStageProgram(const std::string& fileName, bool fromList) {
    const int32_t stage = StageTypeOf(fileName);
    if (stage == 0) {
        LoggerSystem::Log(eLogKind_Error, "ShaderSystem: \"%s\" is not a stage file\n", fileName.c_str());
        return nullptr;
    }
    const FileSystem* files = Files();
    const std::string fullPath = files ? files->GetFullPath(fileName, eFileDir_Resource) : fileName;
    if (fullPath.empty()) {
        LoggerSystem::Log(eLogKind_Error, "ShaderSystem: no stage file \"%s\" below the resource folder\n",
                          fileName.c_str());
        return nullptr;
    }
    return CreateShaderProgram(stage, fullPath.c_str(), fromList);
}

ShaderProgram* ShaderSystem::CreateShaderProgram(int32_t stageType, const char* fullPath, bool fromList) {
    const std::string name = ProgramNameOf(fullPath);
    // A stage file named twice is compiled once, whatever stage the second asks for.
    if (ShaderProgram* existing = GetShaderProgram(name.c_str())) return existing;
    ShaderProgram* program = mPrograms.Emplace(fromList);
    // On failure LoadProgram returns before setting a name, so a program left in the pool could
    // not be found by name again.
    if (!program->LoadProgram(stageType, ResolveWorkingPath(fullPath).c_str(), name.c_str())) {
        mPrograms.Remove(program);
        return nullptr;
    }
    return program;
}

} // namespace Quorvane
