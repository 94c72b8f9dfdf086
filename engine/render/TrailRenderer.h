// A ribbon behind a moving object, drawn by the Renderer in one call: a new point is kept whenever the object
// has moved `minVertexDistance` from the last kept one, the newest point follows the object, and points leave
// the ribbon `time` seconds after they were kept. Width and colour run over the ribbon's length from
// the object (0) to the tail (1). The ribbon either turns to face the camera or lies flat across a fixed
// axis (a wake on the water: alignment Fixed with the axis up).
// Hooks: OnLateFrame advances the points by the frame's scaled (or real) delta after the object has moved;
// OnActivate starts from an empty ribbon. Peers: the Renderer reads the points and calls BuildRibbon; a
// null material draws with its default transparent vertex-colour material. Buffers only grow, so a
// running trail allocates nothing once they have their size.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/FloatCurve.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct MeshVertex;

class TrailRenderer : public Component {
public:
    enum class Alignment {
        View,  // the ribbon's face turns towards the camera
        Fixed, // the ribbon's face is perpendicular to alignmentAxis
    };

    struct Point {
        glm::vec3 position{0.0f}; // world space
        float time = 0.0f;        // the trail's own clock when the point was kept
    };

    float time = 1.0f;              // seconds a point stays in the ribbon
    float minVertexDistance = 0.1f; // world units between kept points
    int maxPoints = 256;            // the oldest point goes first when a new one would exceed this
    // Width in world units at a length fraction: widthMultiplier * widthCurve(u), u 0 at the object.
    FloatCurve widthCurve = FloatCurve::Constant(1.0f);
    float widthMultiplier = 1.0f;
    ColorGradient colorGradient;
    Alignment alignment = Alignment::View;
    glm::vec3 alignmentAxis{0.0f, 1.0f, 0.0f}; // world space; Fixed only
    // While off, no point is added and the newest no longer follows the object; the rest fade out.
    bool emitting = true;
    bool unscaledTime = false;
    // Drawn with this material; null: the renderer's default (transparent, vertex colour).
    std::shared_ptr<Material> material;

    // Width falling linearly from `start` at the object to `end` at the tail.
    void SetWidths(float start, float end);
    // Removes every point; the ribbon restarts at the object's next position.
    void Clear();

    // Oldest first; while emitting, the last one follows the object.
    std::span<const Point> Points() const { return points; }
    int PointCount() const { return static_cast<int>(points.size()); }
    // Total length of the ribbon in world units.
    float Length() const;
    // A sphere around the ribbon at the last step, widths included (radius < 0: nothing to draw).
    glm::vec3 BoundsCenter() const { return boundsCenter; }
    float BoundsRadius() const { return boundsRadius; }

    // Advances the trail's clock by `dt`, drops expired points and adds or moves the newest one to the
    // object's position. OnLateFrame calls it; tests may too.
    void Advance(float dt);

    // Two vertices per point (world space) and the triangles between them, written from the start of the
    // vectors (resized as needed); returns the number of triangles.
    int BuildRibbon(glm::vec3 cameraPosition, std::vector<MeshVertex>& vertices,
                    std::vector<std::uint32_t>& indices) const;

    void OnActivate() override;
    void OnLateFrame() override;

private:
    void UpdateBounds();

    std::vector<Point> points;
    float clock = 0.0f;
    bool headFollows = false; // the last point is the live head
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = -1.0f;
};

} // namespace engine
