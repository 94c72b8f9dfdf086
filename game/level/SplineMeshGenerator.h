// One flat ribbon mesh laid along a path spline: a layer of the river (water surface, banks ...) of fixed
// half-width `radius` over the whole path. Rows across the river stand every `accuracy` world units of arc
// length; row k has its right vertex at 2k and its left at 2k + 1 (seen in the direction of travel), and
// the two triangles to the next row, (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2), face up. The mesh holds
// positions and triangles only; the engine draws it flat. The whole buffers go to the mesh, the zero
// entries past the last row included (zero triples draw nothing), and the buffers only grow, so a rebuild
// of the same size allocates nothing.
// The rows are placed in the frame of the object's parent (the level data keeps the generator and its
// parent unturned and unscaled); the generator object's own position offsets the drawn mesh, which is how
// layers are stacked. Where a bend is tighter than the half-width the inner edge would fold back over
// itself; there the inner edge is drawn in towards the bend's centre, and as a last guard (a bend tightening
// faster than the rows follow) a row reuses the previous row's vertex, with one warning naming the level.
// Hooks: OnFirstFrame (builds once). Peers: BezierSpline (the path), LevelLayout (rebuilds through
// RegenerateMesh), MeshRenderer (added by SetMesh when missing; its material comes from the level data).
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
}

namespace game {

class BezierSpline;

class SplineMeshGenerator : public engine::Component {
public:
    // More rows than this (a tiny accuracy on a long path) is a data fault, not a mesh.
    static constexpr int MAX_ROWS = 100000;

    bool drawGizmos = true;        // debug markers at the vertices and row centres (no drawing in play)
    bool generateOnUpdate = false; // for authoring tools: rebuild every frame; the game never does
    BezierSpline* path = nullptr;
    float radius = 2.0f; // world units, half-width of the ribbon
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<glm::vec3> vertices;      // vertex buffer, reused between builds
    std::vector<std::uint32_t> triangles; // index buffer, reused between builds
    std::vector<glm::vec3> debugPoints;   // the centre of every row of the last build
    float accuracy = 1.0f;                // world units along the river between two rows

    // Builds the ribbon over the whole path. Without an arc-length table nothing changes.
    virtual void RegenerateMesh();
    // Gives the mesh to the object's MeshRenderer (adding one when missing).
    void SetMesh();

    void OnFirstFrame() override;

protected:
    // The row spacing as a length fraction and the row count n = ceil(1 / step); false (with an error)
    // when the accuracy or the path's length make no usable mesh.
    bool RowStep(float& step, int& n);
    // Buffers for at least 2n + 2 vertices and 6n indices; never shrinks.
    void EnsureCapacity(int n);
    // Room for `rows` rows and their triangles, for the row that float rounding may add.
    void EnsureRows(int rows);
    void ZeroBuffers();
    // Places row `k` at length fraction `u` (0..1).
    void PlaceRow(float u, int k);
    // The triangles between rows 0 .. rows - 1, from the start of the index buffer.
    void WriteTriangles(int rows);
    // Creates the mesh on the first build, hands it the whole buffers and attaches it.
    void UploadMesh();

private:
    // How far towards a bend's centre the inner edge may reach, as a share of the bend's radius.
    static constexpr float INNER_EDGE_SHARE = 0.85f;
    // Windows of the path measured on each side of a row for the bends it must keep clear of.
    static constexpr int BEND_WINDOWS = 4;
    // Narrows the width on the inner side of a bend at `u` (right of travel along `right`) to stay clear of
    // the bend's centre.
    void InnerWidths(float u, glm::vec3 right, float& rightWidth, float& leftWidth) const;
    // Pinches the edges of row k where they would fold back behind row k - 1.
    void MendFold(int k);

    bool warnedFold = false;
    bool warnedStep = false;
};

} // namespace game
