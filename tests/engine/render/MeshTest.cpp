/*
 * Checks the geometry rules a mesh has to keep for drawing: clockwise winding seen from the front,
 * flat or shared vertices, validity messages, and tracking of edits. The tests build small meshes
 * in code and compare the results by value, so no window or GL context is needed. Square() is the
 * common input for most of them, and its upward normal is what the mirror test holds on to.
 * ExpectVec() compares vectors per component within a tolerance.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using engine::Mesh;
using engine::MeshVertex;

namespace {

void ExpectVec(glm::vec3 a, glm::vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A square in the XZ plane, wound clockwise seen from above.
Mesh Square() {
    Mesh m("square");
    m.SetPositions({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

} // namespace

TEST(Mesh, ClockwiseSeenFromTheFrontFacesTheViewer) {
    // Seen from -Z looking down +Z (X right, Y up): bottom left, top left, bottom right is clockwise.
    ExpectVec(Mesh::FaceNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), {0, 0, -1});
    ExpectVec(Mesh::FaceNormal({0, 0, 0}, {0, 0, 1}, {1, 0, 1}), {0, 1, 0});
    // A degenerate triangle gets a usable normal instead of NaNs.
    ExpectVec(Mesh::FaceNormal({1, 1, 1}, {1, 1, 1}, {2, 2, 2}), {0, 1, 0});
}

TEST(Mesh, WithoutNormalsEveryTriangleGetsItsOwnFlatVertices) {
    Mesh m("tent");
    // Two faces of a tent sharing the ridge: shared positions, different face normals.
    m.SetPositions({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}, {-1, 0, 1}, {1, 0, 1}});
    m.SetTriangles({0, 3, 1, 0, 4, 3, 1, 3, 2, 2, 3, 5});
    m.SetColors(std::vector<glm::vec4>(6, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f)));
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    m.BuildVertices(vertices, indices);
    // Four triangles of three corners make 12 vertices out of 6 positions: a position on the ridge
    // needs a different normal for each side, so it cannot be shared.
    ASSERT_EQ(vertices.size(), 12u);
    ASSERT_EQ(indices.size(), 12u);
    const std::vector<glm::vec3> faces = m.FlatNormals();
    ASSERT_EQ(faces.size(), 4u);
    for (std::size_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        for (int k = 0; k < 3; ++k)
            ExpectVec(vertices[indices[t * 3 + k]].normal, faces[t]);
        EXPECT_EQ(vertices[indices[t * 3]].color, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    }
    const float s = std::sqrt(0.5f);
    ExpectVec(faces[0], {-s, s, 0});
    ExpectVec(faces[2], {s, s, 0});
}

TEST(Mesh, GivenNormalsKeepVerticesShared) {
    Mesh m = Square();
    m.SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 1, 0)));
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    m.BuildVertices(vertices, indices);
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(indices, m.Triangles());
}

TEST(Mesh, ValidityNamesTheFirstProblem) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> triangles;
        std::size_t colours;
        const char* needle;
    };
    // Square() has 4 positions, so index 4 is the first one out of range and 2 colours are too
    // few.
    const Case cases[] = {
        {"good", {0, 1, 2}, 0, ""},
        {"index past the end", {0, 1, 4}, 0, "out of range"},
        {"loose indices", {0, 1}, 0, "multiple of 3"},
        {"short colours", {0, 1, 2}, 2, "colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = Square();
        m.SetTriangles(c.triangles);
        if (c.colours) m.SetColors(std::vector<glm::vec4>(c.colours, glm::vec4(1.0f)));
        std::string why;
        // An empty needle marks the valid case. Finding an empty string succeeds at 0, so the
        // message check below passes for it too.
        EXPECT_EQ(m.IsValid(&why), std::string(c.needle).empty());
        EXPECT_NE(why.find(c.needle), std::string::npos) << why;
    }
}

TEST(Mesh, EditsBumpTheVersionAndRefreshBounds) {
    Mesh m = Square();
    const std::uint64_t before = m.Version();
    ExpectVec(m.BoundsMax(), {1, 0, 1});
    // The write happens after EditPositions() has returned, so the bounds must be worked out again
    // when next asked for, not inside that call.
    m.EditPositions()[2] = {3, 2, 1};
    EXPECT_GT(m.Version(), before);
    ExpectVec(m.BoundsMax(), {3, 2, 1});
    ExpectVec(m.BoundsCenter(), {1.5f, 1.0f, 0.5f});
}

TEST(Mesh, AppendTransformsPaintsAndKeepsFacesOutwardUnderAMirror) {
    Mesh combined;
    combined.Append(Square(), glm::translate(glm::mat4(1.0f), {0, 2, 0}), glm::vec4(1, 0, 0, 1));
    // Mirrored in X: the copy must still face up.
    combined.Append(Square(), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    ASSERT_TRUE(combined.IsValid());
    EXPECT_EQ(combined.TriangleCount(), 4u);
    ASSERT_EQ(combined.Colors().size(), 8u);
    EXPECT_EQ(combined.Colors()[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(combined.Colors()[7], glm::vec4(1.0f)); // unpainted copy is white
    ExpectVec(combined.Positions()[0], {0, 2, 0});
    // A mirror reverses the winding, which would turn the second square's normals to (0, -1, 0)
    // unless Append() turns the corner order back.
    for (const glm::vec3& n : combined.FlatNormals())
        ExpectVec(n, {0, 1, 0});
}
