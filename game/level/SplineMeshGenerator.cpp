#include "game/level/SplineMeshGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelLayout.h"
#include "game/path/BezierSpline.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <random>
#include <string>

namespace game {

namespace {

constexpr const char* LOG_TAG = "<color=orange>[Levels] </color>";

// The up component of cross(a, b): positive when the triangle (o, o + a, o + b) faces up.
float CrossUp(glm::vec3 a, glm::vec3 b) {
    return a.z * b.x - a.x * b.z;
}

std::string LevelName(const engine::SceneObject& object) {
    if (const LevelLayout* level = object.GetComponentInParent<LevelLayout>()) return level->Object().name;
    const engine::SceneObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    return root->name;
}

} // namespace

void SplineMeshGenerator::OnFirstFrame() {
    RegenerateMesh();
}

bool SplineMeshGenerator::RowStep(float& step, int& n) {
    const float distance = path ? path->GetAccurateDistance() : 0.0f;
    const bool usableAccuracy = accuracy > 0.0f && std::isfinite(accuracy);
    step = usableAccuracy ? accuracy / distance : 0.0f;
    const double rows = usableAccuracy && step > 0.0f ? std::ceil(1.0 / static_cast<double>(step)) : 0.0;
    if (!usableAccuracy || !(step > 0.0f) || rows > MAX_ROWS) {
        // A loop over rows could then never end or never fit in memory; report it once, keep the old mesh.
        if (!warnedStep)
            engine::Log::Error(fmt::format("{}Level {}: {} cannot be built with accuracy {} on a path of "
                                           "length {} (at most {} rows); its mesh is kept as it was.",
                                           LOG_TAG, LevelName(Object()), Object().name, accuracy, distance,
                                           MAX_ROWS));
        warnedStep = true;
        return false;
    }
    n = static_cast<int>(rows);
    return true;
}

void SplineMeshGenerator::EnsureCapacity(int n) {
    EnsureRows(n + 1);
    debugPoints.reserve(static_cast<std::size_t>(n) + 2);
}

void SplineMeshGenerator::EnsureRows(int rows) {
    const auto vertexCount = static_cast<std::size_t>(2 * std::max(rows, 1));
    const auto indexCount = static_cast<std::size_t>(6 * std::max(rows - 1, 0));
    if (vertices.size() < vertexCount) vertices.resize(vertexCount, glm::vec3(0.0f));
    if (triangles.size() < indexCount) triangles.resize(indexCount, 0u);
}

void SplineMeshGenerator::ZeroBuffers() {
    std::fill(vertices.begin(), vertices.end(), glm::vec3(0.0f));
    std::fill(triangles.begin(), triangles.end(), 0u);
}

void SplineMeshGenerator::PlaceRow(float u, int k) {
    EnsureRows(k + 1);
    glm::vec3 c = path->GetAccuratePoint(u);
    if (const engine::SceneObject* parent = Object().Parent()) c = parent->transform.InverseTransformPoint(c);
    const glm::vec3 d = path->GetAccurateDirection(u);
    const glm::vec3 right = engine::math::AngleAxis(90.0f, engine::math::UP) * d;
    const glm::vec3 left = engine::math::AngleAxis(-90.0f, engine::math::UP) * d;
    float rightWidth = radius;
    float leftWidth = radius;
    InnerWidths(u, right, rightWidth, leftWidth);
    const auto i = static_cast<std::size_t>(2 * k);
    vertices[i] = c + right * rightWidth;
    vertices[i + 1] = c + left * leftWidth;
    debugPoints.push_back(c);
    if (k > 0) MendFold(k);
}

void SplineMeshGenerator::InnerWidths(float u, glm::vec3 right, float& rightWidth, float& leftWidth) const {
    const float distance = path->GetAccurateDistance();
    if (!(distance > 0.0f) || !(radius > 0.0f)) return;
    // An edge farther in than a bend's radius crosses the bend's centre and folds. Each side keeps inside
    // the radius of every bend within reach ahead and behind, plus the distance to it, so the edge draws in
    // gradually before a tight bend instead of jumping back (and being pinched into a saw-tooth) where the
    // bend starts. A bend's radius is measured as the turn over one window of the path.
    const float window = std::max(radius / static_cast<float>(BEND_WINDOWS), 0.5f);
    const float s = u * distance;
    glm::vec3 before{};
    for (int j = -BEND_WINDOWS; j <= BEND_WINDOWS + 1; ++j) {
        const float edge = std::clamp(s + (static_cast<float>(j) - 0.5f) * window, 0.0f, distance);
        const glm::vec3 after = path->GetAccurateDirection(edge / distance);
        if (j > -BEND_WINDOWS) {
            const float turn = std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f));
            if (turn > 1e-4f) {
                const float reach =
                    std::max(0.0f, std::abs(static_cast<float>(j - 1)) * window - 0.5f * window);
                const float bound = INNER_EDGE_SHARE * window / turn + reach;
                float& inner = glm::dot(after - before, right) > 0.0f ? rightWidth : leftWidth;
                inner = std::min(inner, bound);
            }
        }
        before = after;
    }
}

void SplineMeshGenerator::MendFold(int k) {
    const auto i = static_cast<std::size_t>(2 * k);
    const glm::vec3 lastRight = vertices[i - 2];
    const glm::vec3 lastLeft = vertices[i - 1];
    bool pinched = false;
    // The first triangle turns over when the right vertex falls behind the previous row, the second when
    // the left one does; reusing the previous vertex leaves a fan about it instead of a fold.
    if (CrossUp(lastLeft - lastRight, vertices[i] - lastRight) < 0.0f) {
        vertices[i] = lastRight;
        pinched = true;
    }
    if (CrossUp(vertices[i + 1] - lastLeft, vertices[i] - lastLeft) < 0.0f) {
        vertices[i + 1] = lastLeft;
        pinched = true;
    }
    if (pinched && !warnedFold) {
        warnedFold = true;
        engine::Log::Warning(fmt::format("{}Level {}: {} is wider (half-width {}) than a bend of its path is "
                                         "tight; its inner edge is pinched there so the mesh does not fold.",
                                         LOG_TAG, LevelName(Object()), Object().name, radius));
    }
}

void SplineMeshGenerator::WriteTriangles(int rows) {
    EnsureRows(rows);
    for (int k = 0; k + 1 < rows; ++k) {
        const auto v = static_cast<std::uint32_t>(2 * k);
        const auto at = static_cast<std::size_t>(6 * k);
        triangles[at] = v;
        triangles[at + 1] = v + 1;
        triangles[at + 2] = v + 2;
        triangles[at + 3] = v + 1;
        triangles[at + 4] = v + 3;
        triangles[at + 5] = v + 2;
    }
}

void SplineMeshGenerator::UploadMesh() {
    if (!mesh) {
        // The number only tells meshes apart in logs; drawing it from the object's name keeps logs of two
        // runs comparable and leaves the level's seeded draws alone.
        std::minstd_rand pick(
            static_cast<std::minstd_rand::result_type>(std::hash<std::string>{}(Object().name)));
        mesh = std::make_shared<engine::Mesh>(fmt::format("Path{}", pick() % 1000));
    }
    mesh->Clear();
    // Assigning into the mesh's own buffers reuses them once they have the size.
    mesh->EditPositions().assign(vertices.begin(), vertices.end());
    mesh->EditTriangles().assign(triangles.begin(), triangles.end());
    SetMesh();
}

void SplineMeshGenerator::SetMesh() {
    auto* renderer = Object().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &Object().AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
}

void SplineMeshGenerator::RegenerateMesh() {
    if (!path || !path->AreArcDistancesCalculated()) return;
    float step = 0.0f;
    int n = 0;
    if (!RowStep(step, n)) return;
    ZeroBuffers();
    EnsureCapacity(n);
    debugPoints.clear();
    // Rows at 0, step, 2 step ... and the first position at or past 1 clamped to 1.
    int rows = 0;
    float u = 0.0f;
    for (;;) {
        PlaceRow(std::min(u, 1.0f), rows++);
        if (u >= 1.0f) break;
        u = std::min(u, 1.0f) + step;
        if (u >= 1.5f) break;
    }
    if (rows >= 2) WriteTriangles(rows);
    UploadMesh();
}

} // namespace game
