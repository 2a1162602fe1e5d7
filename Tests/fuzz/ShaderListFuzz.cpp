// Fuzz target of the shader list reader: the input is the list file, parsed without
// GL. It must end, and what it finds cannot outnumber the quoted values the file can
// hold.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "graphics/ShaderSystem.h"

using namespace Quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("input.txt", data, size);
    ShaderSystem::ListContents contents;
    QUORVANE_FUZZ_CHECK(ShaderSystem::ReadShaderList(path, contents));
    uint64_t values = contents.mStageFiles.size();
    for (const auto& entry : contents.mShaders) values += 1 + entry.mStages.size();
    // Every value takes at least its two quotes.
    QUORVANE_FUZZ_CHECK(values <= size / 2 + 1);
    for (const auto& entry : contents.mShaders) {
        (void)ShaderSystem::ProgramNameOf(entry.mStrName);
        for (const auto& stage : entry.mStages) (void)ShaderSystem::StageTypeOf(stage);
    }
    return 0;
}
