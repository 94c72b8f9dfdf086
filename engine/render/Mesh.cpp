/*
 * Keeps vertex attributes in parallel arrays that share one index, and derives validity, bounds
 * and GPU vertices from them. Edits bump a version; the validity answer and the bounds are cached
 * against it and recomputed at the next query. BuildVertices and FlatNormals index positions
 * without a range check, so IsValid must have returned true for the current data before either is
 * called.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

void Mesh::SetPositions(std::vector<glm::vec3> values) {
    positions = std::move(values);
    Changed();
}
void Mesh::SetTriangles(std::vector<std::uint32_t> values) {
    triangles = std::move(values);
    Changed();
}
void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    Changed();
}
void Mesh::SetColors(std::vector<glm::vec4> values) {
    colors = std::move(values);
    Changed();
}
void Mesh::SetUvs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    Changed();
}
std::vector<glm::vec3>& Mesh::EditPositions() {
    // The version moves when the reference is handed out, not when it is written through. Finish
    // the edit before the mesh is next checked, measured or uploaded, and call again for a later
    // edit.
    Changed();
    return positions;
}
std::vector<std::uint32_t>& Mesh::EditTriangles() {
    Changed();
    return triangles;
}
std::vector<glm::vec4>& Mesh::EditColors() {
    Changed();
    return colors;
}

void Mesh::Clear() {
    positions.clear();
    triangles.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    Changed();
}

void Mesh::SetColor(glm::vec4 color) {
    colors.assign(positions.size(), color);
    Changed();
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, std::optional<glm::vec4> color) {
    // Taken before anything is added, because the other mesh's indices count from its own first
    // vertex. With 4 positions here, its triangle 0, 1, 2 becomes 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    const bool wasEmpty = positions.empty();
    // Normals survive only when both sides have them; otherwise the result is drawn flat.
    const bool keepNormals = (wasEmpty || normals.size() == positions.size()) &&
                             other.normals.size() == other.positions.size() && !other.positions.empty();
    const bool wantColors = !colors.empty() || color || !other.colors.empty();
    const bool wantUvs = !uvs.empty() || !other.uvs.empty();

    // Vertices already here get defaults first, so that the values pushed below land at the same
    // index as their positions.
    if (wantColors) colors.resize(positions.size(), glm::vec4(1.0f));
    if (wantUvs) uvs.resize(positions.size(), glm::vec2(0.0f));
    if (!keepNormals) normals.clear();

    // Normals need the inverse transpose to stay perpendicular under uneven scaling: with scale
    // (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        if (keepNormals) normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        if (wantColors)
            colors.push_back(color ? *color : (i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f)));
        if (wantUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    }
    // A mirror turns clockwise into counter-clockwise; swapping two corners turns the faces back outwards.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t t = 0; t + 2 < other.triangles.size(); t += 3) {
        triangles.push_back(base + other.triangles[t]);
        // Mirrored, the triangle 4, 5, 6 is stored as 4, 6, 5.
        triangles.push_back(base + other.triangles[t + (mirrored ? 2 : 1)]);
        triangles.push_back(base + other.triangles[t + (mirrored ? 1 : 2)]);
    }
    Changed();
}

bool Mesh::IsValid(std::string* why) const {
    // The check walks every index, so it runs once per version. The initial checkedVersion matches
    // no real version, which makes the first call on a new mesh run it too.
    if (checkedVersion != version) {
        checkedVersion = version;
        problem.clear();
        valid = Check(problem);
    }
    if (why) *why = problem;
    return valid;
}

// Stops at the first problem and leaves the text empty on success. A mesh without positions and
// triangles passes.
bool Mesh::Check(std::string& why) const {
    auto fail = [&](std::string text) {
        why = std::move(text);
        return false;
    };
    if (triangles.size() % 3 != 0)
        return fail(fmt::format("{} triangle indices is not a multiple of 3", triangles.size()));
    for (std::uint32_t index : triangles)
        if (index >= positions.size())
            return fail(
                fmt::format("triangle index {} out of range ({} positions)", index, positions.size()));
    if (!normals.empty() && normals.size() != positions.size())
        return fail(fmt::format("{} normals for {} positions", normals.size(), positions.size()));
    if (!colors.empty() && colors.size() != positions.size())
        return fail(fmt::format("{} colours for {} positions", colors.size(), positions.size()));
    if (!uvs.empty() && uvs.size() != positions.size())
        return fail(fmt::format("{} texture coordinates for {} positions", uvs.size(), positions.size()));
    return true;
}

void Mesh::RefreshBounds() const {
    if (boundsVersion == version) return;
    boundsVersion = version;
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real point rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin = boundsMax = positions[0];
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

glm::vec3 Mesh::BoundsMin() const {
    RefreshBounds();
    return boundsMin;
}
glm::vec3 Mesh::BoundsMax() const {
    RefreshBounds();
    return boundsMax;
}

glm::vec3 Mesh::FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // Corners that coincide or lie on a line give a cross product of about zero, and dividing by
    // it would produce NaN. For (0,0,0), (0,0,1), (1,0,0) the result is (0, 1, 0).
    return length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

std::vector<glm::vec3> Mesh::FlatNormals() const {
    std::vector<glm::vec3> out;
    out.reserve(TriangleCount());
    // Written as t + 2 < size because size - 2 would wrap around on an empty list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        out.push_back(
            FaceNormal(positions[triangles[t]], positions[triangles[t + 1]], positions[triangles[t + 2]]));
    return out;
}

void Mesh::BuildVertices(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) const {
    vertices.clear();
    indices.clear();
    auto vertexAt = [&](std::uint32_t i) {
        MeshVertex v;
        v.position = positions[i];
        // A missing colour or texture coordinate leaves the MeshVertex default, white or (0, 0).
        if (i < colors.size()) v.color = colors[i];
        if (i < uvs.size()) v.uv = uvs[i];
        return v;
    };
    // Shared vertices are possible only with one normal per position; then the indices carry over
    // unchanged.
    if (!positions.empty() && normals.size() == positions.size()) {
        vertices.reserve(positions.size());
        for (std::uint32_t i = 0; i < positions.size(); ++i) {
            MeshVertex v = vertexAt(i);
            v.normal = normals[i];
            vertices.push_back(v);
        }
        indices = triangles;
        return;
    }
    // Flat shading needs a separate vertex for each corner, as neighbouring faces disagree on the
    // normal. A cube with 8 positions and 12 triangles becomes 36 vertices.
    vertices.reserve(triangles.size());
    indices.reserve(triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec3 n =
            FaceNormal(positions[triangles[t]], positions[triangles[t + 1]], positions[triangles[t + 2]]);
        for (int k = 0; k < 3; ++k) {
            MeshVertex v = vertexAt(triangles[t + k]);
            v.normal = n;
            // Read before the push, so it is the index the new vertex is about to get.
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
}

} // namespace engine
