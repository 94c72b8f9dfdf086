/*
 * Plots named series of the engine's DebugGraph as polylines built from UI images. Creation lays
 * down a zero line at mid-height, then a legend and a fixed pool of segments per plot; each late
 * frame moves those same segments onto the latest samples, so drawing creates no objects. The pool
 * is indexed like the plot list, and both steps do nothing without a UIRect on the object.
 */
#include "game/devtools/DebugGraphView.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DebugGraph.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/devtools/Line.h"
#include "game/ui/UIBuilder.h"

#include <algorithm>

namespace game {

namespace {

constexpr float LEGEND_HEIGHT = 56.0f;

Line& MakeLine(engine::SceneObject& parent, const std::string& name, glm::vec4 color, float thickness) {
    engine::UIRect& rect = engine::UIRect::Create(parent, name);
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    auto& line = rect.Object().AddComponent<Line>();
    line.thickness = thickness;
    return line;
}

} // namespace

void DebugGraphView::OnCreate() {
    auto* rect = Object().GetComponent<engine::UIRect>();
    if (!rect) return;
    const glm::vec2 size = rect->sizeDelta;
    Line& zero = MakeLine(Object(), "Zero", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), 2.0f);
    zero.p0 = {0.0f, size.y * 0.5f, 0.0f};
    zero.p1 = {size.x, size.y * 0.5f, 0.0f};

    segments.assign(plots.size(), {});
    for (std::size_t p = 0; p < plots.size(); ++p) {
        engine::Text& legend = UIBuilder::Label(Object(), "Legend_" + plots[p].series, plots[p].series,
                                                {size.x / 2.0f, LEGEND_HEIGHT}, 40.0f);
        legend.color = plots[p].color;
        UIBuilder::Pin(UIBuilder::RectOf(legend), {0.0f, 1.0f},
                       {static_cast<float>(p) * size.x / 2.0f, -8.0f});
        // A polyline through N points has N - 1 segments, so 5 samples give 4 lines.
        for (int i = 0; i + 1 < samples; ++i)
            segments[p].push_back(&MakeLine(Object(), plots[p].series, plots[p].color, thickness));
    }
}

void DebugGraphView::OnLateFrame() {
    auto* rect = Object().GetComponent<engine::UIRect>();
    const auto* graph = GetEngine().GetSystem<engine::DebugGraph>();
    // Two samples are the least that make a segment, and with one the division by samples - 1
    // below would be by zero.
    if (!rect || !graph || samples < 2) return;
    const glm::vec2 size = rect->Size().x > 0.0f ? rect->Size() : rect->sizeDelta;
    const auto at = [&](int i, float value) {
        const float x = size.x * static_cast<float>(i) / static_cast<float>(samples - 1);
        // Zero falls at mid-height and values beyond the range stick to the edge: with range 2, a
        // value of 1 lands at 0.75 of the height and 5 at the top.
        const float y = size.y * 0.5f * (1.0f + std::clamp(value / range, -1.0f, 1.0f));
        return glm::vec3(x, y, 0.0f);
    };
    for (std::size_t p = 0; p < plots.size() && p < segments.size(); ++p) {
        const engine::DebugGraph::Series* series = graph->Find(plots[p].series);
        const int held = series ? static_cast<int>(std::min<std::size_t>(series->Count(), samples)) : 0;
        // The newest sample sits at the right edge.
        const std::size_t first = series ? series->Count() - static_cast<std::size_t>(held) : 0;
        // Shifts a part-filled series to the right: with samples 5 and 3 held the offset is 2, so
        // segments 0 and 1 stay empty while 2 and 3 join the three values.
        const int offset = samples - held;
        for (int i = 0; i < static_cast<int>(segments[p].size()); ++i) {
            Line& line = *segments[p][static_cast<std::size_t>(i)];
            const int a = i - offset;
            if (a < 0 || a + 1 >= held) {
                // Collapsed to a point, since a pooled segment would otherwise keep its earlier
                // ends.
                line.p0 = line.p1 = glm::vec3(0.0f);
            } else {
                line.p0 = at(i, series->Value(first + static_cast<std::size_t>(a)));
                line.p1 = at(i + 1, series->Value(first + static_cast<std::size_t>(a) + 1));
            }
            line.Apply();
        }
    }
}

} // namespace game
