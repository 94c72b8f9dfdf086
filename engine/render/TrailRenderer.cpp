/*
 * Keeps time-stamped points, oldest first, and turns them into a camera-facing or fixed-axis
 * strip. While emitting, the last point is a live head that moves with the object and the one
 * before it is the last kept point. Each Advance expires old points, then moves or adds the head,
 * then applies the point limit, and finally refreshes the bounds. BuildRibbon only reads that
 * state.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TrailRenderer::SetWidths(float start, float end) {
    widthCurve = FloatCurve::Line(0.0f, start, 1.0f, end);
    // Reset so that start and end are the actual world widths, whatever multiplier was set before.
    widthMultiplier = 1.0f;
}

void TrailRenderer::Clear() {
    points.clear();
    // Makes the next emitting Advance create a fresh pair of points instead of writing to the back
    // of an empty vector.
    headFollows = false;
    boundsRadius = -1.0f;
}

float TrailRenderer::Length() const {
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::distance(points[i - 1].position, points[i].position);
    return total;
}

void TrailRenderer::OnActivate() {
    Clear();
}

void TrailRenderer::OnLateFrame() {
    const Clock& c = GetEngine().GetClock();
    Advance(unscaledTime ? c.UnscaledDeltaTime() : c.DeltaTime());
}

void TrailRenderer::Advance(float dt) {
    // A negative step cannot turn the clock back, so the points stay in time order and the expiry
    // scan can stop at the first one young enough.
    clock += std::max(dt, 0.0f);
    // Expired points leave from the old end; the live head is renewed below and never expires.
    std::size_t expired = 0;
    const std::size_t kept = headFollows && !points.empty() ? points.size() - 1 : points.size();
    while (expired < kept && clock - points[expired].time >= time)
        ++expired;
    if (expired > 0) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(expired));

    if (!emitting) {
        // The former head becomes an ordinary point and expires like the rest.
        headFollows = false;
    } else {
        const glm::vec3 at = GetTransform().Position();
        // At least two, so the limit never removes the last kept point or the head. Taking the
        // maximum before the cast also stops a negative setting from turning into a huge limit.
        const std::size_t limit = static_cast<std::size_t>(std::max(maxPoints, 2));
        if (!headFollows) {
            points.push_back({at, clock});
            points.push_back({at, clock});
            headFollows = true;
        } else {
            // Everything behind the head has expired (the object stood still): restart from where it is.
            if (points.size() < 2) points.insert(points.begin(), points.back());
            // Restamped at each step, so a head that becomes a kept point starts its lifetime at
            // that moment.
            points.back() = {at, clock};
            // The head has gone far enough from the last kept point: keep it there and start a new head.
            const Point& lastKept = points[points.size() - 2];
            // The push may reallocate the vector, so lastKept must not be used after it.
            if (glm::distance(lastKept.position, at) >= minVertexDistance) points.push_back({at, clock});
        }
        if (points.size() > limit)
            points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(points.size() - limit));
    }
    UpdateBounds();
}

// The sphere encloses the box around the points, enlarged by half the greatest width: a box
// diagonal of 10 and a width of 2 give a radius of 6.
void TrailRenderer::UpdateBounds() {
    if (points.size() < 2) {
        boundsRadius = -1.0f;
        return;
    }
    glm::vec3 lo = points.front().position, hi = lo;
    for (const Point& p : points) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    float widest = 0.0f;
    for (const FloatCurve::Key& k : widthCurve.Keys())
        widest = std::max(widest, std::abs(k.value));
    // Matches the fallback of 1 that BuildRibbon passes when it evaluates the curve.
    if (widthCurve.Empty()) widest = 1.0f;
    boundsCenter = (lo + hi) * 0.5f;
    boundsRadius = glm::length(hi - lo) * 0.5f + widest * std::abs(widthMultiplier) * 0.5f;
}

// The vectors grow but never shrink here, so entries past the current ribbon may be left from a
// longer one; the returned triangle count says how much to use.
int TrailRenderer::BuildRibbon(glm::vec3 cameraPosition, std::vector<MeshVertex>& vertices,
                               std::vector<std::uint32_t>& indices) const {
    const std::size_t n = points.size();
    if (n < 2) return 0;
    if (vertices.size() < n * 2) vertices.resize(n * 2);
    if (indices.size() < (n - 1) * 6) indices.resize((n - 1) * 6);

    const float total = Length();
    float fromHead = total; // distance from the head, walking from the tail
    glm::vec3 side(1.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = points[i].position;
        if (i > 0) fromHead -= glm::distance(points[i - 1].position, p);
        // For segments of 4 and 6 from the tail, u runs 1, 0.6, 0. When all points coincide the
        // length is useless, so u is spread by index instead.
        const float u = total > 1e-6f ? std::clamp(fromHead / total, 0.0f, 1.0f)
                                      : 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        // The direction runs between the two neighbours, which smooths corners; an end point uses
        // its single segment.
        const glm::vec3 along = points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
        glm::vec3 normal = alignment == Alignment::Fixed ? alignmentAxis : cameraPosition - p;
        glm::vec3 across = glm::cross(normal, along);
        // A segment along the axis (or pointing at the camera) has no side of its own: keep the last one.
        if (glm::dot(across, across) > 1e-12f) side = glm::normalize(across);
        const float half = 0.5f * widthMultiplier * widthCurve.Evaluate(u, 1.0f);
        const glm::vec4 color = colorGradient.Evaluate(u);
        const float nl = glm::length(normal);
        if (nl > 1e-6f) normal /= nl;
        vertices[i * 2] = {p - side * half, normal, color, {u, 0.0f}};
        vertices[i * 2 + 1] = {p + side * half, normal, color, {u, 1.0f}};
    }
    // Neighbouring segments share a vertex pair: the first uses 0, 1, 2 and 2, 1, 3, and the next
    // starts at 2.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto a = static_cast<std::uint32_t>(i * 2);
        std::uint32_t* t = &indices[i * 6];
        t[0] = a;
        t[1] = a + 1;
        t[2] = a + 2;
        t[3] = a + 2;
        t[4] = a + 1;
        t[5] = a + 3;
    }
    return static_cast<int>((n - 1) * 2);
}

} // namespace engine
