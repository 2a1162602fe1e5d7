// The shader system against the GL context: the game's nine shaders, and shader
// lists of a temporary resource folder for the list rules (names, replacement,
// reflection merging, uploads, refusals).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/ScratchStack.h"
#include "graphics/ShaderSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// Runs the shader system on a live GL context, feeding it shader lists and stage sources and
// comparing what it reports with what GL itself holds. A test writes stage files and a list into a
// temporary resource tree, then asks for the engine, loads the list and looks up programs and
// shaders by name. Merged uniform and sampler tables are read after CompileUniforms, through
// helpers that turn them into standard containers. Log lines gather in one global vector, emptied
// before each test and filled once RecordLog has run on the new engine's logger.
std::vector<std::string> gLog;
void Record(const std::string& text) { gLog.push_back(text); }

// The result is a map, so the order of uniforms does not matter in a comparison. A name listed
// twice would also collapse into one entry, which is why the merging test counts duplicates on the
// shader's own table.
std::map<std::string, Gfx::eUniform_t> UniformTable(const Shader& shader) {
    std::map<std::string, Gfx::eUniform_t> table;
    for (const auto& [name, type] : shader.GetUniforms()) table[name.c_str()] = type;
    return table;
}

// A vector keeps order and duplicates, both of which the sampler expectations depend on.
std::vector<std::pair<std::string, unsigned>> SamplerTable(const Shader& shader) {
    std::vector<std::pair<std::string, unsigned>> table;
    for (const auto& [name, unit] : shader.GetSamplers()) table.emplace_back(name.c_str(), unit);
    return table;
}

// Each stage is linked as a program of its own, so gl_PerVertex is declared again here and vTint
// is matched to the fragment input by location 0. Both uniforms feed the output; an unused one
// could be dropped by the GLSL compiler and be absent from reflection.
const char* kVertex = R"(#version 450 core
layout(location = 0) in vec3 aPosition;
uniform vec4 vColor;
uniform float vertexOnly;
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) out vec4 vTint;
void main() { vTint = vColor * vertexOnly; gl_Position = vec4(aPosition, 1.0); }
)";

// Shares vColor with the vertex source and adds fragmentOnly, so a merge has one common name and
// one private name for each stage. Both samplers are read, which keeps them active.
const char* kFragmentTwoSamplers = R"(#version 450 core
layout(location = 0) in vec4 vTint;
uniform sampler2D texFirst;
uniform sampler2D texSecond;
uniform vec4 vColor;
uniform float fragmentOnly;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = texture(texFirst, vec2(0.5)) + texture(texSecond, vec2(0.5)) + vColor * fragmentOnly + vTint; }
)";

const char* kFragmentPlain = R"(#version 450 core
layout(location = 0) in vec4 vTint;
uniform vec4 vOther;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vOther + vTint; }
)";

class ShaderSystemGL : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so a machine without a GL context
    // reports skipped tests instead of failures.
    void SetUp() override {
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        gLog.clear();
    }

    // An engine brings its own logger: record what it is given.
    static void RecordLog() { LoggerSystem::GetInstance()->SetOutput(&Record); }

    // Writes a resource file of the temporary tree.
    void Resource(const std::string& relative, const std::string& text) { mDir.Write("Resource/" + relative, text); }
    // Built on first use: the test that loads the game's own data makes a different engine and
    // does without this one. The tests write their resource files before the first call. Recording
    // is switched on after construction, because the logger arrives with the engine.
    GraphicsTestEngine& TempEngine() {
        if (!mpEngine) {
            mpEngine = std::make_unique<GraphicsTestEngine>(mDir.Path().string());
            RecordLog();
        }
        return *mpEngine;
    }

    // Members are destroyed in reverse order, so the engine goes first, while the GL context and
    // the folder it was working with still exist.
    GLTestContext mGL;
    TempDir mDir;
    std::unique_ptr<GraphicsTestEngine> mpEngine;
};

} // namespace

// The masks add up to 20 stage uses, seven shaders with two stages and two with three, against the
// 17 programs counted at the end.
TEST_F(ShaderSystemGL, TheGamesNineShadersLinkAndReflectTheirTables) {
    GraphicsTestEngine engine(QUORVANE_SOURCE_DIR);
    RecordLog();
    ShaderSystem& shaders = engine.Shaders();
    ASSERT_TRUE(shaders.LoadShaderList(ShaderSystem::kDefaultShaderList, false));
    using U = Gfx::eUniform_t;
    // Mask 3 is what a vertex and a fragment stage give together; 7 has one more bit, for the
    // third stage of the particle shaders. The matrices uploaded as ModelMat, ViewMat and
    // ProjectMat do not appear in these tables, so their absence is expected. Samplers are written
    // highest unit first, as in texUI 1 before texGame 0.
    struct Expected {
        const char* name;
        uint32_t mask;
        std::map<std::string, U> uniforms;
        std::vector<std::pair<std::string, unsigned>> samplers;
    } expected[] = {
        {"Default Shader", 3, {{"vUVBounds", Gfx::eUniform_Vec4}, {"vColor", Gfx::eUniform_Vec4}}, {{"texDiffuse", 0}}},
        {"Error Shader", 3, {{"vUVBounds", Gfx::eUniform_Vec4}}, {}},
        {"Font Shader", 3, {{"vUVBounds", Gfx::eUniform_Vec4}, {"vColor", Gfx::eUniform_Vec4}}, {{"texFont", 0}}},
        {"Collider Shader", 3, {{"vColor", Gfx::eUniform_Vec4}, {"threshold", Gfx::eUniform_Float}}, {}},
        {"FinalStage", 3, {{"Gamma", Gfx::eUniform_Float}}, {{"texUI", 1}, {"texGame", 0}}},
        {"Blur Pass", 3, {{"vStep", Gfx::eUniform_Vec2}}, {{"texSource", 0}}},
        {"Blur Merge", 3, {}, {{"texBlur", 1}, {"texScene", 0}}},
        {"Default Particle", 7, {}, {{"texParticle", 0}}},
        {"Def Trail Particle", 7, {{"SubDivs", Gfx::eUniform_Int}}, {{"texParticle", 0}}},
    };
    for (const Expected& e : expected) {
        Shader* shader = shaders.GetShader(e.name);
        ASSERT_NE(shader, nullptr) << e.name;
        EXPECT_EQ(shader->GetStageMask(), e.mask) << e.name;
        for (const ShaderProgram* program : shader->GetStagePrograms())
            EXPECT_TRUE(program->IsLinked()) << e.name << " " << program->GetName().c_str();
        // Loading leaves the merged tables marked as out of date; CompileUniforms builds them and
        // clears the mark, so the comparisons have to come after it.
        EXPECT_TRUE(shader->IsUniformsDirty());
        shader->CompileUniforms();
        EXPECT_FALSE(shader->IsUniformsDirty());
        EXPECT_EQ(UniformTable(*shader), e.uniforms) << e.name;
        EXPECT_EQ(SamplerTable(*shader), e.samplers) << e.name;
        // A validated pipeline is one GL can draw with.
        glValidateProgramPipeline(shader->GetPipelineID());
        GLint valid = 0;
        glGetProgramPipelineiv(shader->GetPipelineID(), GL_VALIDATE_STATUS, &valid);
        EXPECT_EQ(valid, GL_TRUE) << e.name;
    }
    // Names are matched with their case, and a failed lookup gives null, not a substitute such as
    // the error shader.
    EXPECT_EQ(shaders.GetShader("default shader"), nullptr);
    EXPECT_EQ(shaders.GetShader("No Such Shader"), nullptr);
    // Shared stages are compiled once: 17 files for nine shaders.
    EXPECT_EQ(shaders.GetPrograms().size(), 17u);
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty log.
    EXPECT_TRUE(gLog.empty()) << gLog.front();
}

// Five stage entries leave two programs: Tint.qvert is named twice, Notes.txt has another
// extension and Missing.qfrag does not exist. None of these makes the load as a whole return
// false.
TEST_F(ShaderSystemGL, StagesAreNamedByFolderAndFileAndAStageNamedTwiceIsCompiledOnce) {
    Resource("Shaders/Test/Tint.qvert", kVertex);
    Resource("Shaders/Test/Plain.qfrag", kFragmentPlain);
    Resource("Shaders/Test/Notes.txt", "not a stage");
    Resource("Shaders/List.txt", "[START_Stages]\n\"Tint.qvert\",\"Shaders/Test/Plain.qfrag\",\"Tint.qvert\",\"Notes.txt\","
                                 "\"Missing.qfrag\",\n[END_Stages]\n"
                                 "[START_Shader]\n\"Plain\",\"Test/Tint.qvert\",\"Test/Plain.qfrag\",\"Test/Gone.qfrag\",\n"
                                 "[END_Shader]\n[START_Shader]\n\"Empty\",\n[END_Shader]\n");
    ShaderSystem& shaders = TempEngine().Shaders();
    ASSERT_TRUE(shaders.LoadShaderList("Shaders/List.txt", false));
    EXPECT_EQ(shaders.GetPrograms().size(), 2u);
    // The name is made of the last folder and the file, not the whole path:
    // Shaders/Test/Tint.qvert is found as Test/Tint.qvert, and the bare file name finds nothing.
    ShaderProgram* vertex = shaders.GetShaderProgram("Test/Tint.qvert");
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->GetStageType(), ShaderProgram::kVertex);
    // The flag follows the second argument of LoadShaderList, false here and true for the second
    // list of the next test.
    EXPECT_FALSE(vertex->IsFromList());
    EXPECT_EQ(shaders.GetShaderProgram("Tint.qvert"), nullptr);
    Shader* plain = shaders.GetShader("Plain");
    ASSERT_NE(plain, nullptr);
    // Test/Gone.qfrag was not loaded as a stage, so it is passed over and the shader keeps its
    // other two.
    EXPECT_EQ(plain->GetStageMask(), 3u);
    EXPECT_EQ(plain->GetStagePrograms().size(), 2u);
    // A shader that names no stages is still registered, with an empty mask.
    Shader* empty = shaders.GetShader("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetStageMask(), 0u);
    // The other extension and the missing file are each named in one log line.
    int mentions = 0;
    for (const std::string& line : gLog)
        mentions += line.find("Notes.txt") != std::string::npos || line.find("Missing.qfrag") != std::string::npos;
    EXPECT_EQ(mentions, 2);
}

// The section label does not matter, since S marks all of them here: the first section lists
// stages and the later ones are shaders. The second list gives Mixed a fragment stage alone, so
// the vertex stage has to survive from the first.
TEST_F(ShaderSystemGL, SecondListReplacesAStageInPlaceAndKeepsTheMask) {
    Resource("Shader/Tint.qvert", kVertex);
    Resource("Shader/Two.qfrag", kFragmentTwoSamplers);
    Resource("Shader/Plain.qfrag", kFragmentPlain);
    Resource("Shader/DefaultShaderList.txt", "[START_S]\n\"Tint.qvert\",\"Two.qfrag\",\n[END_S]\n"
                                             "[START_S]\n\"Mixed\",\"Shader/Tint.qvert\",\"Shader/Two.qfrag\",\n[END_S]\n");
    Resource("Shader/ShaderList.txt", "[START_S]\n\"Plain.qfrag\",\n[END_S]\n"
                                      "[START_S]\n\"Mixed\",\"Shader/Plain.qfrag\",\n[END_S]\n");
    ShaderSystem& shaders = TempEngine().Shaders();
    ASSERT_TRUE(shaders.LoadShaderList(ShaderSystem::kDefaultShaderList, false));
    Shader* mixed = shaders.GetShader("Mixed");
    ASSERT_NE(mixed, nullptr);
    // Clears the dirty mark, so finding it set further down proves that the second load set it.
    mixed->CompileUniforms();
    ASSERT_TRUE(shaders.LoadShaderList(ShaderSystem::kShaderList, true));
    EXPECT_EQ(shaders.GetShaders().size(), 1u);
    // The same object is changed in place, so a Shader pointer obtained before the second load
    // still refers to the current shader.
    EXPECT_EQ(shaders.GetShader("Mixed"), mixed);
    EXPECT_EQ(mixed->GetStageMask(), 3u);
    ASSERT_EQ(mixed->GetStagePrograms().size(), 2u);
    EXPECT_EQ(mixed->GetStagePrograms()[0], shaders.GetShaderProgram("Shader/Tint.qvert"));
    EXPECT_EQ(mixed->GetStagePrograms()[1], shaders.GetShaderProgram("Shader/Plain.qfrag"));
    EXPECT_TRUE(mixed->GetStagePrograms()[1]->IsFromList());
    EXPECT_TRUE(mixed->IsUniformsDirty());
    // Asks GL which program the pipeline holds, since the shader's own stage list could be right
    // while the pipeline still had the old fragment program.
    GLint attached = 0;
    glGetProgramPipelineiv(mixed->GetPipelineID(), GL_FRAGMENT_SHADER, &attached);
    EXPECT_EQ(GLuint(attached), shaders.GetShaderProgram("Shader/Plain.qfrag")->GetProgramID());
    EXPECT_FALSE(shaders.LoadShaderList("Shader/NoSuchList.txt", true));
}

TEST_F(ShaderSystemGL, MergedTablesListSamplersHighestUnitFirstAndAUniformOfTwoStagesOnce) {
    Resource("Shader/Tint.qvert", kVertex);
    Resource("Shader/Two.qfrag", kFragmentTwoSamplers);
    Resource("Shader/List.txt", "[START_S]\n\"Tint.qvert\",\"Two.qfrag\",\n[END_S]\n"
                                "[START_S]\n\"Mixed\",\"Shader/Tint.qvert\",\"Shader/Two.qfrag\",\n[END_S]\n");
    ShaderSystem& shaders = TempEngine().Shaders();
    ASSERT_TRUE(shaders.LoadShaderList("Shader/List.txt", false));
    const ShaderProgram* fragment = shaders.GetShaderProgram("Shader/Two.qfrag");
    ASSERT_NE(fragment, nullptr);
    // A single stage lists its samplers from unit 0 upwards, the reverse of the merged table
    // below.
    ASSERT_EQ(fragment->GetSamplers().size(), 2u);
    EXPECT_EQ(fragment->GetSamplers()[0].first, "texFirst");
    EXPECT_EQ(fragment->GetSamplers()[0].second, 0u);
    EXPECT_EQ(fragment->GetSamplers()[1].second, 1u);
    // A sampler uniform starts at 0 in GL, so texSecond is the one that shows the unit was really
    // written to the program.
    GLint unit = -1;
    glGetUniformiv(fragment->GetProgramID(), glGetUniformLocation(fragment->GetProgramID(), "texSecond"), &unit);
    EXPECT_EQ(unit, 1);

    Shader* mixed = shaders.GetShader("Mixed");
    mixed->CompileUniforms();
    EXPECT_EQ(SamplerTable(*mixed), (std::vector<std::pair<std::string, unsigned>>{{"texSecond", 1}, {"texFirst", 0}}));
    int colours = 0;
    for (const auto& [name, type] : mixed->GetUniforms()) colours += name == "vColor";
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(mixed->GetUniforms().size(), 3u); // vColor, vertexOnly, fragmentOnly

    // A uniform only the fragment stage has changes only that stage.
    mixed->UploadUniform("fragmentOnly", 0.25f);
    // Both stages declare vColor, so this one call has to reach two programs; the values are read
    // back from each of them.
    mixed->UploadUniform("vColor", 1.0f, 2.0f, 3.0f, 4.0f);
    const GLuint vertexId = shaders.GetShaderProgram("Shader/Tint.qvert")->GetProgramID();
    const GLuint fragmentId = fragment->GetProgramID();
    EXPECT_EQ(glGetUniformLocation(vertexId, "fragmentOnly"), -1);
    GLfloat value = 0;
    glGetUniformfv(fragmentId, glGetUniformLocation(fragmentId, "fragmentOnly"), &value);
    EXPECT_EQ(value, 0.25f);
    GLfloat colour[4] = {};
    glGetUniformfv(vertexId, glGetUniformLocation(vertexId, "vColor"), colour);
    EXPECT_EQ(colour[3], 4.0f);
    glGetUniformfv(fragmentId, glGetUniformLocation(fragmentId, "vColor"), colour);
    EXPECT_EQ(colour[2], 3.0f);
    // Uploading a name that one stage lacks must not leave a GL error behind either.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A source exactly as large as the free room is already too big. The null result separates this
// refusal from a compile failure, which returns a program that is not linked.
TEST_F(ShaderSystemGL, ASourceTheSizeOfTheScratchBlockIsRefused) {
    const uint64_t room = ScratchStack::FreeRoom();
    Resource("Shader/Huge.qfrag", std::string(room, ' '));
    Resource("Shader/Fits.qfrag", std::string(kFragmentPlain) + std::string(1000, ' '));
    ShaderSystem& shaders = TempEngine().Shaders();
    EXPECT_EQ(shaders.LoadStageProgram("Huge.qfrag", false), nullptr);
    EXPECT_EQ(shaders.GetPrograms().size(), 0u);
    // Loading a normal source afterwards shows that the refusal left the scratch stack usable. The
    // trailing spaces mean nothing to GLSL.
    ShaderProgram* fits = shaders.LoadStageProgram("Fits.qfrag", false);
    ASSERT_NE(fits, nullptr);
    EXPECT_TRUE(fits->IsLinked());
}

// The program object is returned and keeps its name, so callers have to check IsLinked and not
// just for null.
TEST_F(ShaderSystemGL, AStageThatDoesNotCompileStaysUnlinkedAndIsLoggedWithItsFile) {
    Resource("Shader/Broken.qfrag", "#version 450 core\nvoid main() { this is not glsl; }\n");
    ShaderSystem& shaders = TempEngine().Shaders();
    ShaderProgram* broken = shaders.LoadStageProgram("Broken.qfrag", false);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsLinked());
    EXPECT_TRUE(broken->GetUniforms().IsEmpty());
    EXPECT_EQ(broken->GetName(), "Shader/Broken.qfrag");
    bool logged = false;
    for (const std::string& line : gLog) logged = logged || line.find("Broken.qfrag") != std::string::npos;
    EXPECT_TRUE(logged);
}
