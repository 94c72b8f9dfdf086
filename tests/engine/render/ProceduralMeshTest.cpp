/*
 * Judges generated meshes by their geometry instead of by stored vertex lists. A table of solid
 * shapes feeds one parameterised test, which builds each mesh and checks its triangle count,
 * closedness, enclosed volume and outward winding through the helpers below. Open shapes enclose
 * nothing, so they are checked by the side they face, and triangulated outlines by the area they
 * cover.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/math/SpaceMath.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using engine::Mesh;
using engine::ProceduralMesh;

namespace {

using Key = std::tuple<long, long, long>;
// Snaps to a grid of 0.0001 so that corners reached by different calculations, and so slightly
// apart, usually get the same key: 0.50001 and 0.5 both become 5000. Shapes with details finer
// than that would have separate corners merged.
Key Quantise(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// A closed surface with consistent winding has every edge once in each direction (by position, so
// unshared vertices count too).
bool IsClosedAndConsistent(const Mesh& m) {
    // Counts edges by direction. A count of two means that neighbouring triangles are wound
    // against each other or overlap, and a missing reverse edge means a hole.
    std::map<std::pair<Key, Key>, int> edges;
    const auto& p = m.Positions();
    const auto& t = m.Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{Quantise(p[t[i + k]]), Quantise(p[t[i + (k + 1) % 3]])}];
    for (const auto& [edge, count] : edges) {
        if (count != 1) return false;
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// Volume enclosed with the winding's sign: positive when faces point outwards (cross(b - a, c - a)).
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    const auto& p = m.Positions();
    const auto& t = m.Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3)
        v += glm::dot(p[t[i]], glm::cross(p[t[i + 1]], p[t[i + 2]]));
    return static_cast<float>(v / 6.0);
}

constexpr float PI = engine::math::PI;

struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    std::size_t triangles;
    // Zero skips the comparison and leaves only the test that the volume is positive.
    float volume;    // expected enclosed volume
    float tolerance; // relative
    // Needs the origin strictly inside the shape. A convex solid with the origin on its surface,
    // like the extruded square with a corner at (0, 0), must therefore say false.
    bool convex;     // every face looks away from the origin
};

class ProceduralShape : public ::testing::TestWithParam<ShapeCase> {};

// Uses the polygon's area, not the circle's, which permits tight tolerances: 8 sides, radius 1 and
// height 2 give 5.657, where a round cylinder would have 6.283.
float PolygonPrism(int sides, float r, float h) {
    return 0.5f * static_cast<float>(sides) * r * r * std::sin(2 * PI / static_cast<float>(sides)) * h;
}

// Triangle counts follow from the construction. The 8-sided cylinder has 16 on its side and 6 per
// cap, 28 in all; two subdivisions of an icosphere give 20 * 4 * 4 = 320; the ring has 24 * 12 * 2
// = 576.
const ShapeCase SHAPES[] = {
    {"Box",
     [] {
         return ProceduralMesh::Box({2, 3, 4});
     },
     12, 24.0f, 1e-5f, true},
    {"Cylinder", [] { return ProceduralMesh::Cylinder(1.0f, 2.0f, 8); }, 28, PolygonPrism(8, 1, 2), 1e-4f,
     true},
    {"Cone", [] { return ProceduralMesh::Cone(1.0f, 3.0f, 6); }, 10, PolygonPrism(6, 1, 3) / 3.0f, 1e-4f,
     true},
    {"Icosphere0", [] { return ProceduralMesh::Icosphere(1.0f, 0); }, 20, 2.53615f, 1e-3f, true},
    // Finer spheres approach 4/3 pi r^3 from below.
    {"Icosphere2", [] { return ProceduralMesh::Icosphere(2.0f, 2); }, 320, 4.0f / 3.0f * PI * 8.0f, 0.06f,
     true},
    {"Ring", [] { return ProceduralMesh::Ring(2.0f, 0.5f, 24, 12); }, 576, 2 * PI* PI * 2.0f * 0.25f, 0.08f,
     false},
    {"ExtrudedL",
     [] {
         return ProceduralMesh::Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 0.5f);
     },
     12 + 8, 2.0f, 1e-5f, false},
    {"ExtrudedClockwiseSquare",
     [] {
         return ProceduralMesh::Extrude({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2.0f);
     },
     8 + 4, 2.0f, 1e-5f, false},
    // A frustum: volume h / 3 * (A1 + A2 + sqrt(A1 * A2)) = 1 * (4 + 1 + 2).
    {"LoftTaperedSquare",
     [] {
         return ProceduralMesh::Loft({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
                                     {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, 3.0f);
     },
     8 + 4, 7.0f, 1e-5f, false},
    // A closed vase: bottom point on the axis, out, up, in to the axis at the top.
    {"LatheVase",
     [] {
         // Points on the axis close the ends with 10 triangles each, while each of the two bands
         // between has 20.
         return ProceduralMesh::Lathe({{0, 0}, {1, 0}, {1.5f, 1}, {0.5f, 2}, {0, 2}}, 10);
     },
     10 + 20 + 20 + 10, 0.0f, 0.0f, false},
    {"LatheCylinder",
     [] {
         return ProceduralMesh::Lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 8);
     },
     8 + 16 + 8, PolygonPrism(8, 1, 1), 1e-4f, false},
};

} // namespace

TEST_P(ProceduralShape, HasTheTriangleCountAndAClosedOutwardSurface) {
    const ShapeCase& c = GetParam();
    const Mesh m = c.make();
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(m.TriangleCount(), c.triangles);
    EXPECT_TRUE(m.Normals().empty()) << "procedural shapes draw flat";
    EXPECT_TRUE(IsClosedAndConsistent(m));
    const float volume = SignedVolume(m);
    EXPECT_GT(volume, 0.0f) << "faces point inwards";
    if (c.volume > 0.0f) {
        EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    }
    if (c.convex) {
        const auto& p = m.Positions();
        const auto& t = m.Triangles();
        const std::vector<glm::vec3> normals = m.FlatNormals();
        for (std::size_t i = 0; i < normals.size(); ++i) {
            // FlatNormals has one entry per triangle, so normal i belongs to the indices from i *
            // 3 onwards.
            const glm::vec3 centroid = (p[t[i * 3]] + p[t[i * 3 + 1]] + p[t[i * 3 + 2]]) / 3.0f;
            EXPECT_GT(glm::dot(normals[i], centroid), 0.0f) << "triangle " << i;
        }
    }
}

// The row name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralShape, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<ShapeCase>& shape) {
                             return std::string(shape.param.name);
                         });

TEST(ProceduralMesh, OpenShapesFaceTheirStatedSide) {
    struct Case {
        const char* name;
        Mesh mesh;
        std::size_t triangles;
        glm::vec3 facing;
    };
    const Case cases[] = {
        {"Plane", ProceduralMesh::Plane(4, 6, 2, 3), 12, {0, 1, 0}},
        {"Quad", ProceduralMesh::Quad(2, 1), 2, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.TriangleCount(), c.triangles);
        EXPECT_EQ(c.mesh.Uvs().size(), c.mesh.Positions().size());
        for (const glm::vec3& n : c.mesh.FlatNormals())
            EXPECT_NEAR(glm::dot(n, c.facing), 1.0f, 1e-5f);
    }
}

TEST(ProceduralMesh, TriangulationOfAConcaveOutlineCoversItsArea) {
    // A comb with two notches, given clockwise: ears must avoid the notches.
    const std::vector<glm::vec2> outline = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3},
                                            {3, 3}, {3, 1}, {4, 1}, {4, 3}, {5, 3}, {5, 0}};
    const std::vector<std::uint32_t> tris = ProceduralMesh::Triangulate(outline);
    // A simple outline of n points splits into n - 2 triangles, here 10 for 12 points, with three
    // indices each.
    ASSERT_EQ(tris.size(), (outline.size() - 2) * 3);
    float area = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const glm::vec2 a = outline[tris[i]], b = outline[tris[i + 1]], c = outline[tris[i + 2]];
        // The cross product is positive for a counter-clockwise triangle. The outline runs
        // clockwise, so Triangulate has to turn the order round.
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GE(twice, 0.0f) << "triangles come out counter-clockwise";
        area += twice * 0.5f;
    }
    // The 5 by 3 rectangle less two notches of 1 by 2 leaves 11. A triangle laid across a notch
    // would push the sum higher.
    EXPECT_NEAR(area, 5 * 3 - 2 * 2, 1e-4f);
    EXPECT_TRUE(ProceduralMesh::Triangulate({{0, 0}, {1, 1}}).empty());
}
