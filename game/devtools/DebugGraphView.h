// Plots named series of the engine's DebugGraph on the canvas, the boat's "roll" and "pitch" by default: the
// newest `samples` values of each series as a polyline of Lines across the element, the middle line at 0
// and the edges at ±`range`, with a legend in each series' colour along the top. Drawn by the canvas's own
// pass like any other element. Hooks: OnCreate (builds the lines and the legend), OnLateFrame (follows the
// series). Peers: engine::DebugGraph (found on the engine; none: nothing is plotted), Line.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace game {

class Line;

class DebugGraphView : public engine::Component {
public:
    struct Plot {
        std::string series;
        glm::vec4 color{1.0f};
    };

    std::vector<Plot> plots{{"roll", {1.0f, 0.45f, 0.35f, 1.0f}}, {"pitch", {0.35f, 0.85f, 1.0f, 1.0f}}};
    int samples = 120;
    float range = 10.0f;    // the value at the top edge (degrees for roll and pitch)
    float thickness = 5.0f; // canvas units

    // The segments of plot `plot`, oldest first; the ones past the samples held have zero length.
    const std::vector<Line*>& Segments(std::size_t plot) const { return segments[plot]; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    std::vector<std::vector<Line*>> segments;
};

} // namespace game
