// The mesh system with GL buffers: the game's mesh list, shared raw meshes and their
// reference counts, built meshes after the list, copy on write.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/MeshSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/GLTestContext.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// Reads a whole buffer back from GL. The copy target is used so that the array and element
// bindings stay as they were. The size must be a multiple of four bytes, since the read writes
// every byte into a vector counted in whole floats.
std::vector<float> BufferFloats(GLuint buffer) {
    GLint bytes = 0;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bytes);
    std::vector<float> values(size_t(bytes) / sizeof(float));
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, bytes, values.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return values;
}

// The vertices run from x to x + 3. File indices count from the first vertex of the raw mesh, not
// of the file, so firstIndex is added to each: Quad("B", 20, 4) gives 4,5,6,4,6,7.
std::string Quad(const std::string& name, int x, int firstIndex) {
    std::string v;
    for (int i = 0; i < 4; ++i) v += std::to_string(x + i) + ",0,0,0,0,1,0,0,";
    std::string idx;
    for (int i : {0, 1, 2, 0, 2, 3}) idx += std::to_string(firstIndex + i) + ",";
    return "4,\n[START_V]\n" + v + "\n[END_V]\n[START_I]\n" + idx + "\n[END_I]\n[START_N]\n\"" + name + "\",\n[END_N]\n";
}

class MeshSystemGL : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so no test reaches Meshes() while mpEngine is
        // still null.
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        mpEngine = std::make_unique<GraphicsTestEngine>(mDir.Path().string());
    }
    MeshSystem& Meshes() { return mpEngine->Meshes(); }

    // Declared first so that it is destroyed last: the engine goes while the GL context still
    // exists.
    GLTestContext mGL;
    TempDir mDir;
    std::unique_ptr<GraphicsTestEngine> mpEngine;
};

} // namespace

TEST_F(MeshSystemGL, TheGamesMeshListGivesTheQuadByItsExactName) {
    // Releases the engine rooted in the temporary folder before one rooted in the source tree is
    // made, so the two do not live side by side.
    mpEngine.reset();
    GraphicsTestEngine game(QUORVANE_SOURCE_DIR);
    MeshSystem& meshes = game.Meshes();
    EXPECT_EQ(meshes.LoadMeshList(), 1u);
    Mesh* quad = meshes.GetMesh("Quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(meshes.GetMesh("quad"), nullptr);
    EXPECT_EQ(meshes.GetMesh("Quad "), nullptr);
    EXPECT_EQ(quad->GetIndexCount(), 6u);
    EXPECT_EQ(quad->GetIndexOffset(), 0u);
    ASSERT_EQ(meshes.GetRawMeshes().size(), 1u);
    const RawMesh& raw = meshes.GetRawMeshes()[0];
    EXPECT_EQ(raw.mnRefCount, 1u);
    EXPECT_EQ(quad->GetVertexArray(), raw.mnVertexArray);
    // Four vertices of three floats; normals and UVs are not mixed into this buffer.
    EXPECT_EQ(BufferFloats(raw.mnBuffers[RawMesh::eBuffer_Positions]).size(), 12u);
    // Staging is emptied once the list has been uploaded.
    EXPECT_TRUE(meshes.GetStagedPositions().IsEmpty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MeshSystemGL, FilesOfOneListShareOneRawMeshAndTheirVerticesFollowInOrder) {
    mDir.Write("Resource/Meshes/A.qmesh", Quad("A", 10, 0));
    mDir.Write("Resource/Meshes/B.qmesh", Quad("B", 20, 4));
    mDir.Write("List.txt", "\"Resource/Meshes/A.qmesh\",\"Resource/Meshes/Missing.qmesh\",\"Resource/Meshes/B.qmesh\",\n");
    LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
    // Two of the three files: the missing one is passed over and does not end the list.
    EXPECT_EQ(Meshes().LoadMeshList("List.txt"), 2u);
    Mesh* a = Meshes().GetMesh("A");
    Mesh* b = Meshes().GetMesh("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetVertexArray(), b->GetVertexArray());
    // In bytes, unlike mnFirstIndex of a staged mesh: six indices of A at two bytes each.
    EXPECT_EQ(b->GetIndexOffset(), 12u);
    const RawMesh& raw = Meshes().GetRawMeshes()[0];
    EXPECT_EQ(raw.mnRefCount, 2u);
    const std::vector<float> positions = BufferFloats(raw.mnBuffers[RawMesh::eBuffer_Positions]);
    ASSERT_EQ(positions.size(), 24u);
    EXPECT_EQ(positions[3 * 4], 20.0f); // vertex 4 is B's first
    std::vector<float> raw16 = BufferFloats(raw.mnBuffers[RawMesh::eBuffer_Indices]);
    // The index buffer came back as floats. Twelve indices take 24 bytes, or six floats, so each
    // float is split into two indices by copying the bits.
    std::vector<uint16_t> indices(raw16.size() * 2);
    std::memcpy(indices.data(), raw16.data(), raw16.size() * sizeof(float));
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6, indices.end()), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
}

TEST_F(MeshSystemGL, BuiltMeshesGoToTheirOwnRawMeshAndCountReferences) {
    mDir.Write("Resource/Meshes/A.qmesh", Quad("A", 10, 0));
    mDir.Write("List.txt", "\"Resource/Meshes/A.qmesh\",\n");
    ASSERT_EQ(Meshes().LoadMeshList("List.txt"), 1u);
    // The buffer name is copied, so it does not depend on the raw mesh array, which gets another
    // entry below.
    const GLuint listPositions = Meshes().GetRawMeshes()[0].mnBuffers[RawMesh::eBuffer_Positions];

    const uint32_t index = Meshes().CreateRawMesh();
    // Each vertex is paired with one normal. With the three from the loop there are four vertices,
    // so the indices 0 to 3 are valid.
    Meshes().AddVertex(0, 0, 0);
    Meshes().AddNormal(0, 0, 1);
    for (int k = 0; k < 3; ++k) {
        Meshes().AddVertex(float(k), 1, 0);
        Meshes().AddNormal(float(k), 1, 0);
    }
    AutoArray<uint16_t> fan;
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) fan.push_back(i);
    // These indices count from the first vertex of the new raw mesh, not from the list's. The same
    // name may be used twice: both calls give a mesh, and the second starts after the six indices
    // of the first.
    Mesh* first = Meshes().AddMesh("Collider Mesh", fan);
    Mesh* second = Meshes().AddMesh("Collider Mesh", fan);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->GetIndexOffset(), 12u);
    Meshes().EndMesh();
    EXPECT_EQ(Meshes().GetRawMeshes()[index].mnRefCount, 2u);
    EXPECT_EQ(BufferFloats(listPositions).size(), 12u) << "the list's raw mesh is untouched";
    EXPECT_EQ(BufferFloats(Meshes().GetRawMeshes()[index].mnBuffers[RawMesh::eBuffer_Positions]).size(), 12u);

    // An index past the staged vertices is refused.
    LoggerSystem::GetInstance()->SetOutput([](const std::string&) {});
    Meshes().CreateRawMesh();
    Meshes().AddVertex(0, 0, 0);
    AutoArray<uint16_t> bad;
    bad.push_back(1);
    // With one staged vertex only index 0 is valid.
    EXPECT_EQ(Meshes().AddMesh("Bad", bad), nullptr);
    Meshes().EndMesh();
}

TEST_F(MeshSystemGL, ChangingASharedMeshCopiesItsRawMeshFirst) {
    mDir.Write("Resource/Meshes/A.qmesh", Quad("A", 10, 0) + "[START_I]\n0,1,2,\n[END_I]\n[START_N]\n\"A2\",\n[END_N]\n");
    mDir.Write("List.txt", "\"Resource/Meshes/A.qmesh\",\n");
    // Files are counted here, not meshes: this one file holds two.
    ASSERT_EQ(Meshes().LoadMeshList("List.txt"), 1u);
    Mesh* a = Meshes().GetMesh("A");
    Mesh* a2 = Meshes().GetMesh("A2");
    ASSERT_TRUE(a && a2);
    const GLuint shared = a->GetVertexArray();
    ASSERT_EQ(Meshes().FindRawMesh(shared)->mnRefCount, 2u);

    AutoArray<Gfx::Vertex> moved;
    for (int i = 0; i < 4; ++i) moved.push_back({float(100 + i), 0, 0});
    // A2 shares its raw mesh with A, so the new positions go to a copy and A keeps drawing the old
    // ones.
    a2->UploadVertices(moved);
    EXPECT_NE(a2->GetVertexArray(), shared);
    // In the shared buffer its indices came after A's six; in the copy they are the first.
    EXPECT_EQ(a2->GetIndexOffset(), 0u);
    EXPECT_EQ(a2->GetIndexCount(), 3u);
    EXPECT_EQ(a->GetVertexArray(), shared);
    EXPECT_EQ(Meshes().FindRawMesh(shared)->mnRefCount, 1u);
    const RawMesh* clone = Meshes().FindRawMesh(a2->GetVertexArray());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->mnRefCount, 1u);
    EXPECT_EQ(BufferFloats(clone->mnBuffers[RawMesh::eBuffer_Positions])[0], 100.0f);
    EXPECT_EQ(BufferFloats(Meshes().FindRawMesh(shared)->mnBuffers[RawMesh::eBuffer_Positions])[0], 10.0f);
    // The clone holds the mesh's own three indices.
    GLint bytes = 0;
    // The size is asked for directly, because three two-byte indices make 6 bytes, which is no
    // whole number of floats.
    glBindBuffer(GL_COPY_READ_BUFFER, clone->mnBuffers[RawMesh::eBuffer_Indices]);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, 6);
    // A mesh alone on its raw mesh changes it in place.
    a->UploadVertices(moved);
    EXPECT_EQ(a->GetVertexArray(), shared);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MeshSystemGL, AFileThatWouldPassSixtyFiveThousandVerticesStartsANewRawMesh) {
    mDir.Write("Resource/Meshes/A.qmesh", Quad("A", 10, 0));
    Meshes().CreateRawMesh();
    // 65534 vertices plus the file's four would be 65538, more than 16-bit indices can address.
    for (int i = 0; i < 65534; ++i) Meshes().AddVertex(0, 0, 0);
    ASSERT_TRUE(Meshes().LoadMesh("Resource/Meshes/A.qmesh"));
    Meshes().EndMesh();
    ASSERT_EQ(Meshes().GetRawMeshes().size(), 2u);
    EXPECT_EQ(Meshes().GetRawMeshes()[0].mnVertexCount, 65534u);
    EXPECT_EQ(Meshes().GetRawMeshes()[1].mnVertexCount, 4u);
    // The file's indices start at 0, which fits because its vertices are the first of the new raw
    // mesh.
    EXPECT_EQ(Meshes().GetMesh("A")->GetVertexArray(), Meshes().GetRawMeshes()[1].mnVertexArray);
}
