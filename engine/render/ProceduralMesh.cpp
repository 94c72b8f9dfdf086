/*
 * Generates meshes for basic solids, flat grids and shapes swept from 2D outlines or profiles.
 * Each generator adds corner positions to a Builder, joins them by index into triangles and passes
 * a rough outward direction with each one, so the winding comes from that hint and not from the
 * order of the corners. Neighbouring faces share vertices instead of duplicating them. Building
 * moves the collected arrays into the mesh, so it has to be the last step. Outlines are capped by
 * ear clipping, which needs them counter-clockwise and reverses them when their signed area is
 * negative.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/math/SpaceMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Collects positions and triangles; each triangle is turned so its face normal points along `outward`.
struct Builder {
    std::vector<glm::vec3> positions;
    // Stays empty for shapes without texture coordinates; otherwise it needs one entry per
    // position, in the same order.
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(glm::vec3 p) {
        positions.push_back(p);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Only the sign of the dot product counts, so `outward` needs neither unit length nor the
        // exact normal. At zero, as for a triangle without area, the given order stays.
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Corners in order around the quad, either way round.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward) {
        // Both halves share the diagonal a-c, so the corners must follow the perimeter; a crossed
        // order would overlap the halves. Each half is turned on its own.
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    glm::vec3 Centroid(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        return (positions[a] + positions[b] + positions[c]) / 3.0f;
    }
    Mesh Build(const char* name) {
        Mesh mesh(name);
        // Moves the arrays out, which leaves the builder spent: no corner or triangle can usefully
        // be added afterwards.
        mesh.SetPositions(std::move(positions));
        mesh.SetTriangles(std::move(triangles));
        if (!uvs.empty()) mesh.SetUvs(std::move(uvs));
        return mesh;
    }
};

// Angle 0 lies on +X and a quarter turn on +Z.
glm::vec3 OnCircle(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// `i` is not wrapped: i == count gives a full turn, not 0. Callers that average the angles of `i`
// and `i + 1` rely on it. With 4 sides the last wedge averages 270 and 360 degrees to 315; a
// wrapped 0 would give 135, the opposite side.
float Angle(int i, int count) {
    return 2.0f * math::PI * static_cast<float>(i) / static_cast<float>(count);
}

// Positive when b lies counter-clockwise of a, zero when the two are parallel.
float Cross2(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for a counter-clockwise outline: the unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 and gives 1. Reversing the points flips the sign.
float SignedArea(const std::vector<glm::vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
        area += Cross2(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

bool InsideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside, which keeps ears conservative.
    return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

} // namespace

// Returns index triples into `outline`, n - 2 triangles for n points, or nothing for fewer than
// three. The counter-clockwise square 0, 1, 2, 3 first loses corner 0 as (3, 0, 1), then ends with
// (1, 2, 3).
std::vector<std::uint32_t> ProceduralMesh::Triangulate(const std::vector<glm::vec2>& outline) {
    std::vector<std::uint32_t> out;
    if (outline.size() < 3) return out;
    std::vector<std::uint32_t> left(outline.size());
    for (std::uint32_t i = 0; i < left.size(); ++i)
        left[i] = i;
    // The convexity and inside tests below assume counter-clockwise order. Reversing the index
    // list, not the points, keeps the results valid for the caller's outline.
    if (SignedArea(outline) < 0.0f) std::reverse(left.begin(), left.end());

    // Ear clipping: cut off a convex corner whose triangle holds no other corner, until three remain.
    while (left.size() > 3) {
        bool cut = false;
        const std::size_t n = left.size();
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const glm::vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            // A reflex corner would cut outside the outline, and a straight one would give a
            // triangle without area.
            if (Cross2(b - a, c - b) <= 0.0f) continue;
            bool empty = true;
            for (std::uint32_t other : left) {
                if (other == ia || other == ib || other == ic) continue;
                const glm::vec2 p = outline[other];
                // A repeated point sits exactly on a corner and would count as inside, blocking a
                // usable ear, so it is matched by position as well as by index.
                if (p == a || p == b || p == c) continue;
                if (InsideTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Erasing keeps the remaining corners in order. The search then starts over, because
            // the neighbours of the removed corner now form different triangles.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // Only a self-crossing or degenerate outline has no ear; a fan keeps the cap closed as best it can.
        if (!cut) {
            for (std::size_t i = 1; i + 1 < left.size(); ++i)
                out.insert(out.end(), {left[0], left[i], left[i + 1]});
            return out;
        }
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

Mesh ProceduralMesh::Box(glm::vec3 size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    std::array<std::uint32_t, 8> c{};
    // The bits of `i` choose the sides: 1 for +x, 2 for +y, 4 for +z. Corner 5 (binary 101) is
    // therefore +x, -y, +z, and each face below lists the four corners that share one bit.
    for (int i = 0; i < 8; ++i)
        c[static_cast<std::size_t>(i)] = b.Add({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    b.Quad(c[0], c[2], c[6], c[4], {-1, 0, 0});
    b.Quad(c[1], c[3], c[7], c[5], {1, 0, 0});
    b.Quad(c[0], c[1], c[5], c[4], {0, -1, 0});
    b.Quad(c[2], c[3], c[7], c[6], {0, 1, 0});
    b.Quad(c[0], c[1], c[3], c[2], {0, 0, -1});
    b.Quad(c[4], c[5], c[7], c[6], {0, 0, 1});
    return b.Build("Box");
}

Mesh ProceduralMesh::Cylinder(float radius, float height, int sides) {
    // Fewer than three sides would enclose no volume.
    sides = std::max(3, sides);
    Builder b;
    const float h = height * 0.5f;
    std::vector<std::uint32_t> bottom, top;
    for (int i = 0; i < sides; ++i) {
        bottom.push_back(b.Add(OnCircle(radius, Angle(i, sides), -h)));
        top.push_back(b.Add(OnCircle(radius, Angle(i, sides), h)));
    }
    for (int i = 0; i < sides; ++i) {
        const auto j = static_cast<std::size_t>((i + 1) % sides), k = static_cast<std::size_t>(i);
        // Points through the middle of the wedge between corners i and i + 1, level with the
        // ground.
        const glm::vec3 out = OnCircle(1.0f, (Angle(i, sides) + Angle(i + 1, sides)) * 0.5f, 0.0f);
        b.Quad(bottom[k], bottom[j], top[j], top[k], out);
    }
    // Both caps are fans from corner 0 that reuse the wall's vertices, sides - 2 triangles each.
    for (std::size_t i = 1; i + 1 < bottom.size(); ++i) {
        b.Tri(bottom[0], bottom[i], bottom[i + 1], {0, -1, 0});
        b.Tri(top[0], top[i], top[i + 1], {0, 1, 0});
    }
    return b.Build("Cylinder");
}

Mesh ProceduralMesh::Cone(float radius, float height, int sides) {
    sides = std::max(3, sides);
    Builder b;
    const float h = height * 0.5f;
    const std::uint32_t tip = b.Add({0.0f, h, 0.0f});
    std::vector<std::uint32_t> base;
    for (int i = 0; i < sides; ++i)
        base.push_back(b.Add(OnCircle(radius, Angle(i, sides), -h)));
    for (std::size_t i = 0; i < base.size(); ++i) {
        const std::uint32_t a = base[i], c = base[(i + 1) % base.size()];
        // The tip lies on the axis, so with y dropped the centroid points from the axis towards
        // the middle of the base edge.
        glm::vec3 out = b.Centroid(a, c, tip);
        out.y = 0.0f;
        b.Tri(a, c, tip, out);
    }
    for (std::size_t i = 1; i + 1 < base.size(); ++i)
        b.Tri(base[0], base[i], base[i + 1], {0, -1, 0});
    return b.Build("Cone");
}

Mesh ProceduralMesh::Icosphere(float radius, int subdivisions) {
    // Each pass makes four faces of one: 20 at level 0, 20480 at level 5. The cap keeps that
    // growth bounded.
    subdivisions = std::clamp(subdivisions, 0, 5);
    // The golden ratio; with it the twelve points below are the corners of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points)
        p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Remembers the vertex made for each edge, so the two faces beside an edge share it and no
        // crack or duplicate appears. A fresh map per pass is enough, since every edge is split.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            // Sorting the ends makes a-b and b-a the same key. The pair refers to the parameters,
            // which outlive its use; the map stores its own copy.
            const auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalizing the sum pushes the midpoint out onto the unit sphere; halving it first
            // would not change the direction.
            points.push_back(glm::normalize(points[a] + points[b]));
            const auto index = static_cast<std::uint32_t>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        finer.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            const std::uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]),
                                ca = midpoint(f[2], f[0]);
            // Three faces keep one old corner each, and the fourth joins the midpoints.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    Builder b;
    // Corners go in unchanged order, so the indices in `faces` also hold in the builder. The
    // radius is applied only here, after all work on the unit sphere.
    for (const glm::vec3& p : points)
        b.Add(p * radius);
    for (const auto& f : faces)
        b.Tri(f[0], f[1], f[2], b.Centroid(f[0], f[1], f[2]));
    return b.Build("Icosphere");
}

Mesh ProceduralMesh::Ring(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    Builder b;
    // Both directions wrap, closing the ring and its tube. With 3 segments and 4 sides, (2, 3) is
    // vertex 11 and (3, 0) is vertex 0 again.
    auto index = [&](int i, int j) {
        return static_cast<std::uint32_t>((i % segments) * sides + (j % sides));
    };
    for (int i = 0; i < segments; ++i) {
        const float around = Angle(i, segments);
        const glm::vec3 radial = OnCircle(1.0f, around, 0.0f);
        for (int j = 0; j < sides; ++j) {
            const float tube = Angle(j, sides);
            // Tube angle 0 is the outer rim, majorRadius + minorRadius from the axis; a quarter
            // turn further is the top.
            b.Add(radial * (majorRadius + minorRadius * std::cos(tube)) +
                  glm::vec3(0.0f, minorRadius * std::sin(tube), 0.0f));
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const std::uint32_t a = index(i, j), bb = index(i + 1, j), c = index(i + 1, j + 1),
                                d = index(i, j + 1);
            const glm::vec3 centre =
                (b.positions[a] + b.positions[bb] + b.positions[c] + b.positions[d]) * 0.25f;
            glm::vec3 flat(centre.x, 0.0f, centre.z);
            // The point on the tube's centre line nearest this face; the hint runs from there to
            // the face, so the inner side faces the axis. The length check avoids normalizing a
            // zero vector.
            const glm::vec3 core =
                glm::length(flat) > 1e-6f ? glm::normalize(flat) * majorRadius : glm::vec3(0.0f);
            b.Quad(a, bb, c, d, centre - core);
        }
    return b.Build("Ring");
}

Mesh ProceduralMesh::Plane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    Builder b;
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cellsX);
            const float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            // Centred on the origin: at width 10 with 4 cells, column 1 has u = 0.25 and x = -2.5.
            b.Add({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth});
            b.uvs.push_back({u, v});
        }
    // A row has cellsX + 1 vertices, one more than its cells: with 4 cells, (1, 2) is vertex 11.
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cellsX + 1) + x); };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1), {0, 1, 0});
    return b.Build("Plane");
}

Mesh ProceduralMesh::Quad(float width, float height) {
    Builder b;
    const float w = width * 0.5f, h = height * 0.5f;
    const std::uint32_t a = b.Add({-w, -h, 0}), c = b.Add({w, -h, 0}), d = b.Add({w, h, 0}),
                        e = b.Add({-w, h, 0});
    // Same order as the corners were added: bottom left, bottom right, top right, top left as seen
    // with +X to the right. The face itself looks along -Z.
    b.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.Quad(a, c, d, e, {0, 0, -1});
    return b.Build("Quad");
}

Mesh ProceduralMesh::Extrude(const std::vector<glm::vec2>& outline, float height) {
    // With the same outline at both ends the walls are upright; the base stands at y = 0 and is
    // not centred.
    Mesh mesh = Loft(outline, outline, height);
    mesh.name = "Extrusion";
    return mesh;
}

Mesh ProceduralMesh::Loft(const std::vector<glm::vec2>& bottom, const std::vector<glm::vec2>& top,
                          float height) {
    Builder b;
    // Each bottom point is joined to the top point of the same index, so unequal counts give an
    // empty mesh.
    if (bottom.size() < 3 || top.size() != bottom.size()) return b.Build("Loft");
    const std::size_t n = bottom.size();
    // Outward in the plane is to the right of each edge for a counter-clockwise (x, z) outline.
    const float turn = SignedArea(bottom) >= 0.0f ? 1.0f : -1.0f;
    std::vector<std::uint32_t> low, high;
    for (std::size_t i = 0; i < n; ++i) {
        low.push_back(b.Add({bottom[i].x, 0.0f, bottom[i].y}));
        high.push_back(b.Add({top[i].x, height, top[i].y}));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // The mean of both edges: a taper tilts the side, but its in-plane outward side stays the same.
        const glm::vec2 e = (bottom[j] - bottom[i]) + (top[j] - top[i]);
        // For a counter-clockwise unit square, the edge (0,0) to (1,0) gives e = (2, 0) and the
        // direction (0, 0, -2), away from the square. `turn` flips it for a clockwise outline.
        const glm::vec3 out = glm::vec3(e.y, 0.0f, -e.x) * turn;
        b.Quad(low[i], low[j], high[j], high[i], out);
    }
    // With a negative height the `top` outline lies below the base, so the caps exchange their
    // directions.
    const float up = height >= 0.0f ? 1.0f : -1.0f;
    // Both caps share the bottom's triangulation, which a taper (a positive scale) keeps valid for the top.
    const std::vector<std::uint32_t> cap = Triangulate(bottom);
    for (std::size_t t = 0; t + 2 < cap.size(); t += 3) {
        b.Tri(low[cap[t]], low[cap[t + 1]], low[cap[t + 2]], {0, -up, 0});
        b.Tri(high[cap[t]], high[cap[t + 1]], high[cap[t + 2]], {0, up, 0});
    }
    return b.Build("Loft");
}

// Spins a profile of (radius, y) points around the Y axis. Its order decides the facing: a wall
// drawn upwards faces away from the axis, one drawn downwards faces it. Ends off the axis stay
// open.
Mesh ProceduralMesh::Lathe(const std::vector<glm::vec2>& profile, int sides) {
    sides = std::max(3, sides);
    Builder b;
    if (profile.size() < 2) return b.Build("Lathe");
    constexpr float ON_AXIS = 1e-6f;
    // One vertex for a point on the axis, a ring of `sides` otherwise.
    std::vector<std::vector<std::uint32_t>> rings;
    for (const glm::vec2& p : profile) {
        std::vector<std::uint32_t> ring;
        if (std::abs(p.x) <= ON_AXIS) {
            ring.push_back(b.Add({0.0f, p.y, 0.0f}));
        } else {
            for (int i = 0; i < sides; ++i)
                ring.push_back(b.Add(OnCircle(p.x, Angle(i, sides), p.y)));
        }
        rings.push_back(std::move(ring));
    }
    // An axis point answers with its single vertex for every `i`; a ring wraps, so the last wedge
    // meets the first.
    auto at = [&](std::size_t k, int i) {
        const auto& ring = rings[k];
        return ring.size() == 1 ? ring[0] : ring[static_cast<std::size_t>(i % sides)];
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        // A segment along the axis sweeps no surface.
        if (rings[k].size() == 1 && rings[k + 1].size() == 1) continue;
        const glm::vec2 d = profile[k + 1] - profile[k];
        for (int i = 0; i < sides; ++i) {
            // The profile's outward side, (dy, -dr), turned to this wedge.
            const glm::vec3 out = OnCircle(d.y, (Angle(i, sides) + Angle(i + 1, sides)) * 0.5f, -d.x);
            const std::uint32_t a = at(k, i), c = at(k, i + 1), e = at(k + 1, i + 1), f = at(k + 1, i);
            // At an axis point two of the four corners are the same vertex, so the wedge is a
            // single triangle: a equals c at the start of the segment, e equals f at its end.
            if (rings[k].size() == 1)
                b.Tri(a, e, f, out);
            else if (rings[k + 1].size() == 1)
                b.Tri(a, c, e, out);
            else
                b.Quad(a, c, e, f, out);
        }
    }
    return b.Build("Lathe");
}

} // namespace engine
