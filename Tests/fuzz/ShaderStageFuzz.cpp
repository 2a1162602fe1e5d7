// Fuzz target of a shader stage source: the input's first byte picks the stage
// (vertex, fragment, geometry, or a kind no stage has), the rest is the source,
// stored as a file and compiled and linked by ShaderProgram::LoadProgram with the
// engine's GL context (under Xvfb). A source that does not compile or link is
// refused with its log and leaves a program that is not linked; nothing crashes.
// Without a display the target runs nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "graphics/ShaderProgram.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"

using namespace Quorvane;

namespace {

struct GLWorld {
    QuorvaneTest::GLTestContext mGL;
    std::unique_ptr<QuorvaneTest::GraphicsTestEngine> mpEngine;
};

GLWorld& World() {
    static GLWorld sWorld;
    if (sWorld.mGL.IsReady() && !sWorld.mpEngine)
        sWorld.mpEngine = std::make_unique<QuorvaneTest::GraphicsTestEngine>(QuorvaneFuzz::ScratchFolder().string());
    return sWorld;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!World().mGL.IsReady()) return 0;
    QuorvaneFuzz::SilenceLogger();
    if (size == 0) return 0;
    constexpr int32_t kStages[] = {ShaderProgram::kVertex, ShaderProgram::kFragment, ShaderProgram::kGeometry, 8};
    const int32_t stage = kStages[data[0] % 4];
    const std::string path = QuorvaneFuzz::WriteInput("Stage.glsl", data + 1, size - 1);
    ShaderProgram program(false);
    QUORVANE_FUZZ_CHECK(program.LoadProgram(stage, path.c_str(), "Fuzz"));
    if (stage == 8) QUORVANE_FUZZ_CHECK(!program.IsLinked());
    return 0;
}
