// The building blocks of the game's models, made in code so the repository carries no binary art. Every
// shape comes with positions and clockwise triangles whose faces point outwards; none has normals, so all
// draw flat. Shapes are centred on the origin unless noted; combine them with Mesh::Append.
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class ProceduralMesh {
public:
    // 12 triangles.
    static Mesh Box(glm::vec3 size);
    // Axis along Y; 4 * sides - 4 triangles (caps are fans).
    static Mesh Cylinder(float radius, float height, int sides);
    // Base at -height/2, tip at +height/2; 2 * sides - 2 triangles.
    static Mesh Cone(float radius, float height, int sides);
    // Low-poly sphere from a subdivided icosahedron; 20 * 4^subdivisions triangles (subdivisions 0..5).
    static Mesh Icosphere(float radius, int subdivisions);
    // A torus lying in the XZ plane around Y: `segments` around the ring, `sides` around the tube;
    // 2 * segments * sides triangles.
    static Mesh Ring(float majorRadius, float minorRadius, int segments, int sides);
    // Flat ground in the XZ plane facing up; 2 * cellsX * cellsZ triangles, uv 0..1 across.
    static Mesh Plane(float width, float depth, int cellsX = 1, int cellsZ = 1);
    // A rectangle in the XY plane facing -Z (towards a camera looking down +Z); 2 triangles, uv 0..1.
    static Mesh Quad(float width, float height);
    // A simple polygon given as (x, z) points in either order, pushed up from y = 0 to y = height with
    // both caps; 2n side triangles plus 2(n - 2) cap triangles. Concave outlines are fine; self-crossing
    // ones are not.
    static Mesh Extrude(const std::vector<glm::vec2>& outline, float height);
    // Extrude with a different outline at the top: `top` has one point per point of `bottom` and is the
    // same polygon stretched by a positive scale (a hull that narrows towards the keel, a tapered post).
    // Empty when the point counts differ or there are fewer than 3.
    static Mesh Loft(const std::vector<glm::vec2>& bottom, const std::vector<glm::vec2>& top, float height);
    // A profile of (radius, y) points turned about the Y axis. Walk the profile from the bottom up with the
    // outside on the right (radius to the right, y up); points with radius 0 close the shape at the axis.
    static Mesh Lathe(const std::vector<glm::vec2>& profile, int sides);

    // Triangles of a simple polygon (points as (x, y)), as index triples into `outline`, counter-clockwise
    // in the (x, y) plane; empty for fewer than 3 points.
    static std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& outline);
};

} // namespace engine
