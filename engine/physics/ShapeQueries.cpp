/*
 * Places box, sphere and capsule measures in the world, then answers overlap and ray questions on
 * them. Spheres and capsules share one form, a core segment with a radius, so their overlap tests
 * compare a squared distance with a squared radius. Points, segments and rays meet a box in its
 * own frame, where it is three slabs; this relies on orthonormal axes, which MakeBox provides.
 * Overlap and Raycast choose the routine by kind.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::shapes {

namespace {

// Compared with squared lengths, so a vector shorter than about 1e-6 counts as having no
// direction.
constexpr float TINY = 1e-12f;
// Added to the absolute rotation terms of the box test: near-parallel edges give cross products close to
// zero, and without it rounding could report a separating axis that is not one.
constexpr float PARALLEL_SLACK = 1e-6f;

glm::vec3 NormalizeOr(glm::vec3 v, glm::vec3 fallback) {
    const float len2 = glm::dot(v, v);
    return len2 > TINY ? v / std::sqrt(len2) : fallback;
}

// Needs a unit u. Switching from x to y once |u.x| reaches 0.9 keeps the cross product well away
// from zero length.
glm::vec3 AnyPerpendicular(glm::vec3 u) {
    const glm::vec3 other = std::abs(u.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(u, other));
}

// Gram-Schmidt: c0 keeps its direction, c1 loses its part along u0, and c2 matters only when c0
// has collapsed. A mirrored matrix comes out right-handed, which still describes the same box,
// since a box is symmetric about its center.
glm::mat3 OrthonormalAxes(glm::vec3 c0, glm::vec3 c1, glm::vec3 c2) {
    const glm::vec3 fallback0 = NormalizeOr(glm::cross(c1, c2), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 u0 = NormalizeOr(c0, fallback0);
    const glm::vec3 u1 = NormalizeOr(c1 - glm::dot(c1, u0) * u0, AnyPerpendicular(u0));
    return glm::mat3(u0, u1, glm::cross(u0, u1));
}

glm::vec3 ColumnLengths(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Ray against a sphere from outside it; false when the ray starts inside or misses.
bool RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float& t) {
    // With d of unit length the hits solve t*t + 2*b*t + k = 0. From x = -5 along +x towards a
    // unit sphere at the origin, b = -5 and k = 24, so disc = 1 and t = 4.
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    if (k <= 0.0f) return false;
    if (b > 0.0f) return false;
    const float disc = b * b - k;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

bool RayRound(const WorldShape& s, glm::vec3 o, glm::vec3 d, float maxDistance, float& distance,
              glm::vec3& normal) {
    const glm::vec3 toOrigin = o - ClosestPointOnSegment(o, s.segmentA, s.segmentB);
    // Tests the whole swept shape, so past this line the nearest surface crossing ahead is an
    // entry and not an exit.
    if (glm::dot(toOrigin, toOrigin) <= s.radius * s.radius) return false;
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 bestNormal(0.0f);
    const glm::vec3 axis = s.segmentB - s.segmentA;
    const float length = glm::length(axis);
    if (length > 1e-6f) {
        // The cylinder between the caps: solve in the plane across the axis.
        const glm::vec3 u = axis / length;
        const glm::vec3 m = o - s.segmentA;
        const glm::vec3 dPerp = d - glm::dot(d, u) * u;
        const glm::vec3 mPerp = m - glm::dot(m, u) * u;
        const float a = glm::dot(dPerp, dPerp);
        if (a > TINY) {
            const float b = glm::dot(mPerp, dPerp);
            const float c = glm::dot(mPerp, mPerp) - s.radius * s.radius;
            const float disc = b * b - a * c;
            if (disc >= 0.0f) {
                const float t = (-b - std::sqrt(disc)) / a;
                const float along = glm::dot(m + t * d, u);
                // The quadratic describes an endless cylinder; a hit beyond either end of the core
                // segment is dropped here and left to the cap spheres.
                if (t >= 0.0f && along >= 0.0f && along <= length) {
                    best = t;
                    bestNormal = NormalizeOr(o + t * d - (s.segmentA + along * u), -d);
                }
            }
        }
    }
    for (const glm::vec3 cap : {s.segmentA, s.segmentB}) {
        float t = 0.0f;
        if (RaySphere(o, d, cap, s.radius, t) && t < best) {
            best = t;
            bestNormal = NormalizeOr(o + t * d - cap, -d);
        }
        if (length <= 1e-6f) break;
    }
    if (!(best <= maxDistance)) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

bool RayBox(const WorldShape& s, glm::vec3 o, glm::vec3 d, float maxDistance, float& distance,
            glm::vec3& normal) {
    // The axes are orthonormal, so the transpose is the inverse, and distances found in the box's
    // frame hold in the world too.
    const glm::mat3 toLocal = glm::transpose(s.axes);
    const glm::vec3 lo = toLocal * (o - s.center);
    const glm::vec3 ld = toLocal * d;
    const glm::vec3 h = s.halfExtents;
    if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) return false;
    float tEnter = 0.0f;
    // Starting the exit at maxDistance makes a box entered beyond it fail the tEnter > tExit
    // check.
    float tExit = maxDistance;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < 1e-9f) {
            if (std::abs(lo[i]) > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - lo[i]) / ld[i];
        float t1 = (h[i] - lo[i]) / ld[i];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is in the box once it is in all three slabs, so the latest entry counts and its
        // axis names the face. With half extents 1, origin (-3, 0, 0) and direction +x, the x slab
        // spans 2 to 4: distance 2, normal -x.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (enterAxis < 0) return false;
    distance = tEnter;
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = ld[enterAxis] > 0.0f ? -1.0f : 1.0f;
    normal = s.axes * localNormal;
    return true;
}

} // namespace

// An edge of 2 under a stretch of 3 gives a half extent of 3; abs makes a negative size describe
// the same box.
WorldShape MakeBox(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    s.axes =
        OrthonormalAxes(glm::vec3(localToWorld[0]), glm::vec3(localToWorld[1]), glm::vec3(localToWorld[2]));
    s.halfExtents = 0.5f * glm::abs(size) * ColumnLengths(localToWorld);
    s.segmentA = s.segmentB = s.center;
    return s;
}

WorldShape MakeSphere(const glm::mat4& localToWorld, glm::vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    const glm::vec3 stretch = ColumnLengths(localToWorld);
    s.radius = std::abs(radius) * std::max({stretch.x, stretch.y, stretch.z});
    s.segmentA = s.segmentB = s.center;
    return s;
}

WorldShape MakeCapsule(const glm::mat4& localToWorld, glm::vec3 center, float radius, float height,
                       int axis) {
    axis = std::clamp(axis, 0, 2);
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    const glm::vec3 stretch = ColumnLengths(localToWorld);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, stretch[i]);
    s.radius = std::abs(radius) * across;
    glm::vec3 worldAxis(0.0f);
    worldAxis[axis] = 1.0f;
    const glm::vec3 direction = NormalizeOr(glm::vec3(localToWorld[axis]), worldAxis);
    // The caps take one radius off each end: unscaled, height 2 and radius 0.5 leave 0.5, so the
    // tips lie at 1. Height 0.8 would give -0.1, and the clamp to zero makes a sphere instead of a
    // reversed segment.
    const float halfCore = std::max(0.5f * std::abs(height) * stretch[axis] - s.radius, 0.0f);
    s.segmentA = s.center - direction * halfCore;
    s.segmentB = s.center + direction * halfCore;
    return s;
}

Aabb Bounds(const WorldShape& s) {
    if (s.kind == ShapeKind::Box) {
        // Each world axis gathers the absolute share of all three box axes: half extents of 1
        // turned 45 degrees about z reach 0.707 + 0.707 = 1.414 in x.
        glm::vec3 extent(0.0f);
        for (int j = 0; j < 3; ++j)
            extent += glm::abs(s.axes[j]) * s.halfExtents[j];
        return {s.center - extent, s.center + extent};
    }
    const glm::vec3 r(s.radius);
    return {glm::min(s.segmentA, s.segmentB) - r, glm::max(s.segmentA, s.segmentB) + r};
}

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= TINY) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + t * ab;
}

// s and t place the closest points along p and q, from 0 to 1. The best s for endless lines is
// clamped first and t follows from it; s is solved again only if t had to be clamped, since the
// old s no longer fits.
float SegmentSegmentDistanceSquared(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1) {
    const glm::vec3 d1 = p1 - p0;
    const glm::vec3 d2 = q1 - q0;
    const glm::vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= TINY && e <= TINY) return glm::dot(r, r);
    if (a <= TINY) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= TINY) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so the limit
            // below is relative and does not depend on their lengths.
            const float denom = a * e - b * b;
            // Parallel segments: any point of the first will do as a start; the clamps below fix it up.
            s = denom > 1e-6f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(diff, diff);
}

float PointBoxDistanceSquared(glm::vec3 p, const WorldShape& box) {
    const glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
    // Negative on an axis where the point lies within the slab, so the clamp to zero drops it.
    // Half extents 1 and local (3, 0.5, -2) leave gaps 2, 0 and 1, giving 5; a point inside gives
    // 0.
    const glm::vec3 outside = glm::abs(local) - box.halfExtents;
    const glm::vec3 gap = glm::max(outside, glm::vec3(0.0f));
    return glm::dot(gap, gap);
}

float SegmentBoxDistanceSquared(glm::vec3 a, glm::vec3 b, const WorldShape& box) {
    // In the box's frame the squared distance along the segment a + t (b - a) is a sum of squares, one per
    // axis on which the point lies outside the slab. Between the points where the segment crosses a slab
    // face that sum is one quadratic in t, so its least value on each piece is found exactly.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 p = toLocal * (a - box.center);
    const glm::vec3 d = toLocal * (b - a);
    const glm::vec3 h = box.halfExtents;
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) <= 1e-12f) continue;
        for (const float face : {-h[i], h[i]}) {
            const float t = (face - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    cuts[count++] = 1.0f;
    // At most eight values: a plain insertion sort.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
            std::swap(cuts[j - 1], cuts[j]);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        // No face is crossed inside a piece, so its midpoint tells which side of each slab the
        // whole piece is on.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f;
        float qb = 0.0f;
        float qc = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + mid * d[i];
            float bound = 0.0f;
            if (x < -h[i])
                bound = -h[i];
            else if (x > h[i])
                bound = h[i];
            else
                continue;
            const float e = p[i] - bound;
            qa += d[i] * d[i];
            qb += 2.0f * e * d[i];
            qc += e * e;
        }
        // The vertex of the quadratic, held to the piece; with qa zero the sum is constant and any
        // t serves. For half extents 1 and a segment from (-3, 2, 0) to (3, 2, 0), the cuts are 0,
        // 1/3, 2/3 and 1, and the middle piece gives 1.
        const float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, std::max((qa * t + qb) * t + qc, 0.0f));
        if (best <= 0.0f) break;
    }
    return best;
}

bool BoxBoxOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]) + PARALLEL_SLACK;
        }
    const glm::vec3 offset = b.center - a.center;
    const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]),
                        glm::dot(offset, a.axes[2])};

    // The faces of a.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    // The faces of b.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        const float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    // The nine edge-edge directions a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The cross product is left unnormalized, as its length scales both sides of the
            // comparison alike. The extents of a along axis i and of b along axis j drop out,
            // being perpendicular to the direction.
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            const float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    const bool aBox = a.kind == ShapeKind::Box;
    const bool bBox = b.kind == ShapeKind::Box;
    if (aBox && bBox) return BoxBoxOverlap(a, b);
    if (aBox || bBox) {
        const WorldShape& box = aBox ? a : b;
        const WorldShape& round = aBox ? b : a;
        const float d2 = round.kind == ShapeKind::Sphere
                             ? PointBoxDistanceSquared(round.segmentA, box)
                             : SegmentBoxDistanceSquared(round.segmentA, round.segmentB, box);
        return d2 <= round.radius * round.radius;
    }
    // A sphere goes in as a segment of zero length, which the distance routine handles in branches
    // of its own.
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= reach * reach;
}

// distance and normal are left untouched when the result is false.
bool Raycast(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, float maxDistance,
             float& distance, glm::vec3& normal) {
    if (shape.kind == ShapeKind::Box) return RayBox(shape, origin, direction, maxDistance, distance, normal);
    return RayRound(shape, origin, direction, maxDistance, distance, normal);
}

} // namespace engine::shapes
