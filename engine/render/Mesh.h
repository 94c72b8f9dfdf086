// Geometry on the CPU: positions and triangles, with optional normals, colours and texture coordinates.
// Triangles wind clockwise seen from their front (the left-handed convention), so a face normal is
// cross(b - a, c - a). Without normals the mesh is drawn flat: the GPU copy gives every triangle its own
// three vertices with the face normal, which is the low-poly look and all that generated river meshes need.
// Every edit bumps the version; the renderer re-uploads a changed mesh into the buffers it already has.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One vertex as the GPU receives it.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name; // for logs

    const std::vector<glm::vec3>& Positions() const { return positions; }
    const std::vector<std::uint32_t>& Triangles() const { return triangles; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec4>& Colors() const { return colors; }
    const std::vector<glm::vec2>& Uvs() const { return uvs; }

    void SetPositions(std::vector<glm::vec3> values);
    // Three indices per triangle.
    void SetTriangles(std::vector<std::uint32_t> values);
    // One per position, or empty for flat shading.
    void SetNormals(std::vector<glm::vec3> values);
    void SetColors(std::vector<glm::vec4> values);
    void SetUvs(std::vector<glm::vec2> values);
    // Direct access for in-place edits; each call counts as a change.
    std::vector<glm::vec3>& EditPositions();
    std::vector<std::uint32_t>& EditTriangles();
    std::vector<glm::vec4>& EditColors();
    void Clear();

    // Adds `other` transformed by `transform`, painted `color` when given. A mirroring transform keeps the
    // faces pointing outwards. Attributes one side lacks are filled with white, (0, 0) or flat normals.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
                std::optional<glm::vec4> color = std::nullopt);
    // Paints every vertex.
    void SetColor(glm::vec4 color);

    std::size_t TriangleCount() const { return triangles.size() / 3; }
    std::uint64_t Version() const { return version; }

    // Whether the triangles index existing positions and the optional attributes match the positions in
    // number; `why` gets the first problem. The answer is kept until the next edit.
    bool IsValid(std::string* why = nullptr) const;
    // The same without the reason, answered in place while the mesh is unchanged: renderers ask every frame.
    bool IsValidNow() const { return checkedVersion == version ? valid : IsValid(); }
    // Axis-aligned bounds of the positions (both zero when empty).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
    glm::vec3 BoundsCenter() const { return (BoundsMin() + BoundsMax()) * 0.5f; }

    // Unit face normal of a clockwise triangle; up for a degenerate one.
    static glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // One normal per triangle.
    std::vector<glm::vec3> FlatNormals() const;
    // The GPU copy: shared vertices when normals are given, otherwise three own vertices per triangle.
    void BuildVertices(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) const;

private:
    void Changed() {
        ++version;
        boundsVersion = ~std::uint64_t{0};
    }
    void RefreshBounds() const;
    bool Check(std::string& why) const;

    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> triangles;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::uint64_t version = 0;
    mutable std::uint64_t boundsVersion = ~std::uint64_t{0};
    mutable std::uint64_t checkedVersion = ~std::uint64_t{0};
    mutable bool valid = false;
    mutable std::string problem;
    mutable glm::vec3 boundsMin{0.0f};
    mutable glm::vec3 boundsMax{0.0f};
};

} // namespace engine
