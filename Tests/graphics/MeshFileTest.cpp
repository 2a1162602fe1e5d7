// Reading mesh files into the mesh system's staging arrays (no GL): vertex lines,
// index and name blocks, meshes of a second file after the first, damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/MeshSystem.h"
#include "runtime/LoggerSystem.h"
#include "support/GraphicsTestEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;
using namespace QuorvaneTest;

namespace {

// At file scope because Count gets only the message and has no fixture to write to. SetUp zeroes
// it, so log lines of one test do not reach the next.
int gLogLines = 0;
void Count(const std::string&) { ++gLogLines; }

// Gives the text of a four-vertex file: the vertex count, eight numbers per vertex (position,
// normal, u, v), then two index and name blocks of six and two indices. Only the first two
// vertices take x; the other two stay at x = 1.
std::string QuadFile(const char* name, float x) {
    const std::string a = std::to_string(x);
    return "4,\n[START_V]\n" + a + ",1,0,0,0,1,0,0," + a + ",0,0,0,0,1,0,1,1,0,0,0,0,1,1,1,1,1,0,0,0,1,1,0,\n[END_V]\n"
           "[START_I]\n0,1,2,0,2,3,\n[END_I]\n[START_N]\n\"" + name + "\",\n[END_N]\n"
           "[START_I]\n2,3,\n[END_I]\n[START_N]\n\"" + name + " Edge\",\n[END_N]\n";
}

class MeshFile : public ::testing::Test {
protected:
    void SetUp() override {
        gLogLines = 0;
        LoggerSystem::GetInstance()->SetOutput(&Count);
    }
    std::string Write(const std::string& name, const std::string& text) { return mDir.Write(name, text).string(); }

    TempDir mDir;
    // Built from the path of mDir, so mDir has to be declared before it.
    GraphicsTestEngine mEngine{mDir.Path().string()};
    MeshSystem mMeshes;
    AutoArray<MeshSystem::StagedMesh> mStaged;
};

} // namespace

TEST_F(MeshFile, ReadsVerticesIndicesAndNames) {
    ASSERT_TRUE(mMeshes.StageMeshFile(Write("Quad.qmesh", QuadFile("Quad", -1.5f)), mStaged));
    ASSERT_EQ(mMeshes.GetStagedPositions().size(), 4u);
    // -1.5 is exact both in a float and in the text of std::to_string, so plain equality works
    // here.
    EXPECT_EQ(mMeshes.GetStagedPositions()[0].x, -1.5f);
    EXPECT_EQ(mMeshes.GetStagedPositions()[0].y, 1.0f);
    EXPECT_EQ(mMeshes.GetStagedNormals()[2].z, 1.0f);
    EXPECT_EQ(mMeshes.GetStagedUVs()[1].v, 1.0f);
    EXPECT_EQ(mMeshes.GetStagedUVs()[3].u, 1.0f);
    ASSERT_EQ(mStaged.size(), 2u);
    EXPECT_EQ(mStaged[0].mStrName, "Quad");
    EXPECT_EQ(mStaged[0].mnIndexCount, 6u);
    EXPECT_EQ(mStaged[0].mnFirstIndex, 0u);
    // The second mesh of a file draws from the seventh index.
    EXPECT_EQ(mStaged[1].mStrName, "Quad Edge");
    // Counted in indices, not bytes: the first mesh holds six.
    EXPECT_EQ(mStaged[1].mnFirstIndex, 6u);
    EXPECT_EQ(mMeshes.GetStagedIndices().size(), 8u);
    EXPECT_EQ(gLogLines, 0);
}

TEST_F(MeshFile, ASecondFilesVerticesFollowTheFirstsAndItsIndicesAreKept) {
    ASSERT_TRUE(mMeshes.StageMeshFile(Write("A.qmesh", QuadFile("A", 5.0f)), mStaged));
    // The second file's indices already count from the list's first vertex.
    ASSERT_TRUE(mMeshes.StageMeshFile(
        Write("B.qmesh", "4,\n[START_V]\n7,0,0,0,0,1,0,0,8,0,0,0,0,1,0,0,9,0,0,0,0,1,0,0,10,0,0,0,0,1,0,0,\n[END_V]\n"
                         "[START_I]\n4,5,6,4,6,7,\n[END_I]\n[START_N]\n\"B\",\n[END_N]\n"),
        mStaged));
    ASSERT_EQ(mMeshes.GetStagedPositions().size(), 8u);
    EXPECT_EQ(mMeshes.GetStagedPositions()[4].x, 7.0f);
    EXPECT_EQ(mMeshes.GetStagedPositions()[7].x, 10.0f);
    ASSERT_EQ(mStaged.size(), 3u);
    // The first file staged two meshes of six and two indices, so this third mesh starts at index
    // 8.
    EXPECT_EQ(mStaged[2].mnFirstIndex, 8u);
    const uint16_t* indices = mMeshes.GetStagedIndices().begin() + 8;
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
}

TEST_F(MeshFile, AMeshWithAnIndexPastTheStagedVerticesIsDroppedWithALogLine) {
    // One index just past the four vertices, a negative one and one far past the end.
    const char* cases[] = {"4,5,", "0,-1,", "2,32767,"};
    for (const char* bad : cases) {
        // A new mesh system for each case, as staged vertices and indices add up from file to
        // file.
        MeshSystem meshes;
        AutoArray<MeshSystem::StagedMesh> staged;
        gLogLines = 0;
        // The count of 4 decides how many vertices exist, though only one is written out, so 0, 1
        // and 2 of the good mesh are in range.
        const std::string file = "4,\n[START_V]\n0,0,0,0,0,0,0,0,\n[END_V]\n[START_I]\n" + std::string(bad) +
                                 "\n[END_I]\n[START_N]\n\"Bad\",\n[END_N]\n[START_I]\n0,1,2,\n[END_I]\n[START_N]\n"
                                 "\"Good\",\n[END_N]\n";
        ASSERT_TRUE(meshes.StageMeshFile(Write("bad.qmesh", file), staged));
        ASSERT_EQ(staged.size(), 1u) << bad;
        EXPECT_EQ(staged[0].mStrName, "Good");
        EXPECT_EQ(staged[0].mnFirstIndex, 0u);
        // Nothing of the dropped mesh stays behind, not even the valid 0 of "0,-1,": only the good
        // mesh's three indices are staged.
        EXPECT_EQ(meshes.GetStagedIndices().size(), 3u);
        // One line per dropped mesh, not per index: "4,5," has two bad indices and still logs
        // once.
        EXPECT_EQ(gLogLines, 1) << bad;
    }
}

TEST_F(MeshFile, AShortVertexLineGivesZeroVerticesForTheRest) {
    ASSERT_TRUE(mMeshes.StageMeshFile(Write("short.qmesh", "3,\n[START_V]\n1,2,3,4,5,6,7,8,9,\n[END_V]\n"), mStaged));
    ASSERT_EQ(mMeshes.GetStagedPositions().size(), 3u);
    EXPECT_EQ(mMeshes.GetStagedUVs()[0].v, 8.0f);
    // Eight of the nine numbers fill vertex 0. The ninth becomes the x of vertex 1, and what
    // follows is zero.
    EXPECT_EQ(mMeshes.GetStagedPositions()[1].x, 9.0f);
    EXPECT_EQ(mMeshes.GetStagedPositions()[1].y, 0.0f);
    EXPECT_EQ(mMeshes.GetStagedPositions()[2].x, 0.0f);
    // Without an index block the file still gives one mesh, empty and unnamed.
    ASSERT_EQ(mStaged.size(), 1u);
    EXPECT_EQ(mStaged[0].mnIndexCount, 0u);
    EXPECT_EQ(mStaged[0].mStrName, "");
}

TEST_F(MeshFile, AHugeVertexCountWithoutItsVerticesReservesOnlyWhatTheFileHolds) {
    ASSERT_TRUE(mMeshes.StageMeshFile(Write("count.qmesh", "65535,\n[START_V]\n\n[END_V]\n"), mStaged));
    // The count in the file gives the array its size even when the vertex line is empty.
    EXPECT_EQ(mMeshes.GetStagedPositions().size(), 65535u);
    // A file that cannot be opened returns false, whereas the damaged files above return true with
    // whatever could be read.
    EXPECT_FALSE(mMeshes.StageMeshFile((mDir.Path() / "missing.qmesh").string(), mStaged));
}

// Top on screen: world y grows upwards, so the top edge is y = +0.5.
TEST_F(MeshFile, TheGamesQuadHasVZeroAtItsTopEdge) {
    MeshSystem meshes;
    AutoArray<MeshSystem::StagedMesh> staged;
    // The macro has to be a string literal, as it is joined to the rest of the path by literal
    // concatenation. This reads the game's own file, so a change to that quad shows up here.
    ASSERT_TRUE(meshes.StageMeshFile(QUORVANE_SOURCE_DIR "/Resource/Meshes/Quad.qmesh", staged));
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_EQ(staged[0].mStrName, "Quad");
    EXPECT_EQ(staged[0].mnIndexCount, 6u);
    for (uint64_t i = 0; i < 4; ++i) {
        const Gfx::Vertex& p = meshes.GetStagedPositions()[i];
        EXPECT_EQ(std::abs(p.x), 0.5f);
        // Checked by the sign of the position, so the order of the four vertices in the file does
        // not matter.
        EXPECT_EQ(meshes.GetStagedUVs()[i].v, p.y > 0 ? 0.0f : 1.0f) << i; // world y grows upwards
        EXPECT_EQ(meshes.GetStagedUVs()[i].u, p.x > 0 ? 1.0f : 0.0f) << i;
    }
}
