// The text renderer and the font system with a GL context: the atlas textures of a
// generated and of a stored font, the text's own mesh and what goes into its buffers,
// copy on write of a shared raw mesh, copies with meshes of their own, and the same
// mesh on a font's first run and on a later one.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/FontSystem.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/TextFixtures.h"
#include "graphics/TextLayout.h"
#include "graphics/TextRenderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureAtlas.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// Reads textures and mesh buffers back from GL and compares them with the font's data and with
// layouts made on the CPU. The fixture needs a ready context, then copies the font and starts an
// engine; a test may start a second engine on the same folder to load what the first one stored.
// Meshes are followed through their vertex array to the raw mesh, whose buffers hold the data and
// whose reference count tells whether it is shared. The helpers return copies in plain vectors,
// which stay usable after an engine is gone.
template <typename T>
std::vector<T> BufferContents(GLuint buffer) {
    GLint bytes = 0;
    // The copy target is not part of vertex array state, so reading an index buffer through it
    // leaves the index binding of a bound vertex array alone.
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bytes);
    std::vector<T> values(size_t(bytes) / sizeof(T));
    if (bytes > 0) glGetBufferSubData(GL_COPY_READ_BUFFER, 0, bytes, values.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return values;
}

GLint Level(const Texture& texture, GLenum what) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture.GetTextureID());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// The red channel of every texel, rows from the top of the atlas.
std::vector<uint8_t> RedChannel(const Texture& texture) {
    std::vector<uint8_t> red(size_t(texture.GetWidth()) * texture.GetHeight());
    glBindTexture(GL_TEXTURE_2D, texture.GetTextureID());
    // The default alignment of 4 pads rows: a one-byte image 1022 wide would take 1024 bytes a row
    // and run past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Asking for red alone gives one byte per texel from both a one-channel and an RGBA texture,
    // so the two can be compared directly.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return red;
}

// What the buffers of a mesh's raw mesh hold.
struct MeshContents {
    std::vector<float> positions;
    std::vector<float> uvs;
    std::vector<uint16_t> indices;
};

class TextRendererGL : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from here, so no engine is made and the test body does not run.
        // TearDown still runs, and resetting the empty pointer does nothing.
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        CopyGameFont(mDir.Path());
        Start();
    }
    void TearDown() override { mpEngine.reset(); }
    // A new engine on the same folder: a later run of the game.
    void Start() {
        // The old engine must be gone before the new one is built; the assignment alone would
        // construct the second while the first still lived. Tests must not use fonts, textures or
        // meshes of the earlier engine after this.
        mpEngine.reset();
        mpEngine = std::make_unique<GraphicsTestEngine>(mDir.Path().string());
    }
    MeshContents Contents(const Mesh& mesh) {
        const RawMesh* raw = mpEngine->Meshes().FindRawMesh(mesh.GetVertexArray());
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. A missing raw mesh fails the test and yields empty vectors.
        EXPECT_NE(raw, nullptr);
        if (!raw) return {};
        return {BufferContents<float>(raw->mnBuffers[RawMesh::eBuffer_Positions]),
                BufferContents<float>(raw->mnBuffers[RawMesh::eBuffer_UVs]),
                BufferContents<uint16_t>(raw->mnBuffers[RawMesh::eBuffer_Indices])};
    }

    // Members are destroyed in reverse order, so the context and the folder outlive the engine
    // that uses them.
    GLTestContext mGL;
    TempDir mDir;
    std::unique_ptr<GraphicsTestEngine> mpEngine;
};

TEST_F(TextRendererGL, GeneratedAtlasIsOneLinearRedChannelAndTheStoredOneLinearRgba) {
    Font* generated = mpEngine->Engine().GetSubSystem<FontSystem>()->LoadFont(kGameFontName);
    ASSERT_NE(generated->GetAtlas(), nullptr);
    const Texture* first = generated->GetAtlas()->GetTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 1024u);
    EXPECT_TRUE(first->IsLinear());
    EXPECT_EQ(first->GetPixelFormat(), uint32_t(GL_RED));
    EXPECT_EQ(Level(*first, GL_TEXTURE_GREEN_SIZE), 0) << "one channel";
    const std::vector<uint8_t> firstRed = RedChannel(*first);
    // Copied by value, since the restart below destroys the engine that the font came from. Glyphs
    // start at character 32, which puts "A" at index 33.
    const CharSpace a = generated->GetGlyphs()['A' - 32];

    Start();
    Font* stored = mpEngine->Engine().GetSubSystem<FontSystem>()->LoadFont(kGameFontName);
    const Texture* later = stored->GetAtlas()->GetTexture();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(Level(*later, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8) << "linear, as the settings file beside it says";
    EXPECT_TRUE(later->IsLinear());
    EXPECT_EQ(RedChannel(*later), firstRed) << "the same grey in red";
    // The glyph cell of "A" is lit in both, its margin dark.
    uint32_t nLit = 0;
    // The glyph's x and y are texel positions in the atlas, and 1024 is the row length checked
    // above. Each comparison adds 0 or 1, so the sum counts the bright texels.
    for (uint32_t r = 0; r < a.height; ++r)
        for (uint32_t x = 0; x < a.width; ++x) nLit += firstRed[size_t(a.y + r) * 1024 + a.x + x] > 200;
    EXPECT_GT(nLit, 500u);
    EXPECT_EQ(firstRed[size_t(a.y - 4) * 1024 + a.x + a.width / 2], 0);
}

TEST_F(TextRendererGL, OwnMeshHoldsTheLaidOutQuadsAsTheLayoutHasThem) {
    TextRenderer text;
    Mesh* mesh = text.GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh, mpEngine->Meshes().GetMesh("Quad"));
    EXPECT_EQ(mesh->GetIndexCount(), 0u);
    ASSERT_NE(mpEngine->Meshes().FindRawMesh(mesh->GetVertexArray()), nullptr);
    // A count of 1 means that no other mesh uses this raw mesh, so the renderer may write to it in
    // place.
    EXPECT_EQ(mpEngine->Meshes().FindRawMesh(mesh->GetVertexArray())->mnRefCount, 1u);
    // Text before a font: kept, and the mesh stays empty.
    text.SetText("A\\nA");
    EXPECT_EQ(mesh->GetIndexCount(), 0u);

    text.SetVerticalAlignment(2);
    text.SetFont(kGameFontName);
    ASSERT_EQ(text.GetMesh(), mesh) << "updated in place: its raw mesh is its own";
    // Two glyphs of six indices each; the line break escape adds none.
    ASSERT_EQ(mesh->GetIndexCount(), 12u);
    TextLayout layout;
    // The length 4 counts the backslash and the n separately. The alignments must match those of
    // the renderer, 0 and 2, for the positions to agree.
    layout.Build(text.GetFont(), "A\\nA", 4, 0, 2);
    const MeshContents contents = Contents(*mesh);
    // Eight vertices of three floats: the buffer has been resized to fit the text exactly.
    ASSERT_EQ(contents.positions.size(), 8u * 3);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(contents.positions[i * 3 + 0], layout.GetPositions()[i].x);
        EXPECT_FLOAT_EQ(contents.positions[i * 3 + 1], layout.GetPositions()[i].y);
        EXPECT_FLOAT_EQ(contents.uvs[i * 2 + 0], layout.GetUVs()[i].u);
        EXPECT_FLOAT_EQ(contents.uvs[i * 2 + 1], layout.GetUVs()[i].v);
    }
    EXPECT_EQ(contents.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // The last baseline is at 0; the first line stands above it (greater y, as on screen).
    EXPECT_GT(contents.positions[1], contents.positions[4 * 3 + 1]);

    text.SetText("");
    EXPECT_EQ(mesh->GetIndexCount(), 0u);
    EXPECT_TRUE(Contents(*mesh).indices.empty());
}

TEST_F(TextRendererGL, SharedRawMeshIsCopiedBeforeTheTextIsWritten) {
    MeshSystem& meshes = mpEngine->Meshes();
    meshes.CreateRawMesh();
    for (int i = 0; i < 4; ++i) meshes.AddVertex(float(i), 0.0f, 0.0f);
    AutoArray<uint16_t> indices;
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(i);
    // Meshes added between CreateRawMesh and EndMesh share one raw mesh, here with a reference
    // count of 3.
    Mesh* a = meshes.AddMesh("a", indices);
    Mesh* b = meshes.AddMesh("b", indices);
    Mesh* c = meshes.AddMesh("c", indices);
    meshes.EndMesh();
    const uint32_t shared = a->GetVertexArray();
    ASSERT_EQ(meshes.FindRawMesh(shared)->mnRefCount, 3u);

    TextRenderer text;
    text.SetFont(kGameFontName);
    text.SetMesh(c);
    text.SetText("Hi");
    // Writing the text into the shared buffers would change a and b as well. Mesh c therefore gets
    // another vertex array, and the shared count drops from 3 to 2.
    EXPECT_NE(c->GetVertexArray(), shared) << "moved to a raw mesh of its own";
    EXPECT_EQ(meshes.FindRawMesh(shared)->mnRefCount, 2u);
    EXPECT_EQ(meshes.FindRawMesh(c->GetVertexArray())->mnRefCount, 1u);
    EXPECT_EQ(c->GetIndexCount(), 12u);
    EXPECT_EQ(c->GetIndexOffset(), 0u);
    // The meshes left behind keep their data.
    EXPECT_EQ(Contents(*a).positions[3], 1.0f);
    EXPECT_EQ(b->GetIndexCount(), 6u);
    // Written again: now its own, so in place.
    const uint32_t own = c->GetVertexArray();
    text.SetText("Again");
    EXPECT_EQ(c->GetVertexArray(), own);
    // Five glyphs, 5 * 6 = 30 indices, now written without another move.
    EXPECT_EQ(c->GetIndexCount(), 30u);
}

TEST_F(TextRendererGL, CopyHasItsOwnMeshSoEachShowsItsOwnText) {
    TextRenderer source;
    source.SetFont(kGameFontName);
    source.SetText("Source");
    TextRenderer copy(source);
    ASSERT_NE(copy.GetMesh(), nullptr);
    EXPECT_NE(copy.GetMesh(), source.GetMesh());
    EXPECT_NE(copy.GetMesh()->GetVertexArray(), source.GetMesh()->GetVertexArray());
    // "Source" has six glyphs, so 36 indices exist before any setter is called on the copy.
    EXPECT_EQ(copy.GetMesh()->GetIndexCount(), 36u) << "laid out at once";
    EXPECT_EQ(Contents(*copy.GetMesh()).positions, Contents(*source.GetMesh()).positions);
    // The two texts differ in length, so a shared mesh would show up as a changed index count in
    // the source.
    copy.SetText("C");
    EXPECT_EQ(copy.GetMesh()->GetIndexCount(), 6u);
    EXPECT_EQ(source.GetMesh()->GetIndexCount(), 36u);
}

TEST_F(TextRendererGL, LaterRunFromTheStoredFilesBuildsTheSameMesh) {
    const char* kText = "Score: 1200\\nLives ~3";
    MeshContents first;
    {
        // The inner block ends this renderer before Start destroys the engine it belongs to; only
        // the copied contents remain.
        TextRenderer text;
        text.SetHorizontalAlignment(1);
        text.SetVerticalAlignment(1);
        text.SetFont(kGameFontName);
        text.SetText(kText);
        first = Contents(*text.GetMesh());
    }
    // Without the stored file the second engine would generate the font again, and equal meshes
    // would say nothing about loading.
    ASSERT_TRUE(std::filesystem::exists(mDir.Path() / "Resource" / "Fonts" / "NotoSansMono-Regular.ttf.qmap"));
    Start();
    TextRenderer text;
    text.SetHorizontalAlignment(1);
    text.SetVerticalAlignment(1);
    text.SetFont(kGameFontName);
    text.SetText(kText);
    const MeshContents later = Contents(*text.GetMesh());
    // Positions must match exactly, while texture coordinates may differ by rounding: 0.1234567
    // stored with six digits becomes 0.123457, about 3e-7 away and within the tolerance below.
    EXPECT_EQ(later.positions, first.positions);
    EXPECT_EQ(later.indices, first.indices);
    ASSERT_EQ(later.uvs.size(), first.uvs.size());
    // The stored sections keep six significant digits.
    for (size_t i = 0; i < later.uvs.size(); ++i) EXPECT_NEAR(later.uvs[i], first.uvs[i], 1e-6f) << i;
}

} // namespace
