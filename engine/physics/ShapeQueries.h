// Exact overlap and ray tests on world shapes, and the making of world shapes from a local-to-world matrix.
// Used by PhysicsWorld for its narrow phase and queries; free functions so they can be reused by tools.
//   box-box:        separating-axis test over the 15 axes of two oriented boxes
//   box-round:      exact squared distance from the core segment (or point) to the box, against the radius
//   round-round:    exact squared distance between the two core segments, against the sum of radii
// Touching shapes (distance exactly zero) count as overlapping.
#pragma once

#include "engine/physics/WorldShape.h"

#include <glm/glm.hpp>

namespace engine::shapes {

// The matrix's columns carry the object's rotation and scale; a box takes the stretch of each local axis
// and, where a non-uniform scale above a rotated object shears it, the nearest orthogonal axes.
WorldShape MakeBox(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size);
// A sphere grows with the largest stretch of its three axes.
WorldShape MakeSphere(const glm::mat4& localToWorld, glm::vec3 center, float radius);
// `height` is the full length including both caps, along local axis `axis` (0 x, 1 y, 2 z); the radius grows
// with the larger stretch of the other two axes. A capsule shorter than its width is a sphere.
WorldShape MakeCapsule(const glm::mat4& localToWorld, glm::vec3 center, float radius, float height, int axis);

Aabb Bounds(const WorldShape& shape);
bool Overlap(const WorldShape& a, const WorldShape& b);
// Entry of a ray into the shape within maxDistance; `direction` must be of unit length. A ray that starts
// inside a shape does not hit it.
bool Raycast(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
             float& distance, glm::vec3& normal);

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);
float SegmentSegmentDistanceSquared(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1);
float PointBoxDistanceSquared(glm::vec3 p, const WorldShape& box);
float SegmentBoxDistanceSquared(glm::vec3 a, glm::vec3 b, const WorldShape& box);
bool BoxBoxOverlap(const WorldShape& a, const WorldShape& b);

} // namespace engine::shapes
