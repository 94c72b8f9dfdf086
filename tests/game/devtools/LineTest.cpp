/*
 * Checks the rectangle that game::Line lays over the segment from p0 to p1. Each case builds its
 * own scene, sets the points and the thickness, runs one frame and then measures the rectangle
 * from its world corners.
 */
#include "game/devtools/Line.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

TEST(Line, TheRectangleLiesAlongTheSegmentWhereTheCanvasDrawsIt) {
    const struct {
        glm::vec3 p0, p1;
        glm::vec2 middle;
        float length;
    } cases[] = {
        {{100, 100, 0}, {500, 100, 0}, {300, 100}, 400},
        {{200, 200, 0}, {200, 600, 0}, {200, 400}, 400},
        {{100, 100, 7}, {400, 500, -3}, {250, 300}, 500}, // z is not used
        {{300, 300, 0}, {300, 300, 0}, {300, 300}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length);
        uitest::UITestScene s;
        engine::UIRect& rect = engine::UIRect::Create(s.canvas.Object(), "Line");
        rect.Object().AddComponent<engine::Image>();
        auto& line = rect.Object().AddComponent<game::Line>();
        // With a thickness of 6 the long side comes out 3 longer than the segment, so 400 gives
        // 403 and 500 gives 503.
        line.thickness = 6.0f;
        line.p0 = c.p0;
        line.p1 = c.p1;
        s.engine.Frame();
        const std::array<glm::vec3, 4> corners = rect.GetWorldCorners();
        const glm::vec3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
        EXPECT_NEAR(centre.x, c.middle.x, 0.01f);
        EXPECT_NEAR(centre.y, c.middle.y, 0.01f);
        // A segment without length has no direction, so this case must leave before the normalize
        // below divides by zero.
        if (c.length == 0.0f) {
            EXPECT_EQ(rect.Size(), glm::vec2(0.0f)) << "nothing is drawn";
            continue;
        }
        // The long sides run from one end to the other (a little past each for the joins), the short ones are
        // the thickness.
        EXPECT_NEAR(glm::length(corners[3] - corners[0]), c.length + 3.0f, 0.01f);
        EXPECT_NEAR(glm::length(corners[1] - corners[0]), 6.0f, 0.01f);
        // For the slanted case this is (300, 400) / 500 = (0.6, 0.8). A dot product of 1 also
        // fixes which way the rectangle runs.
        const glm::vec2 along = glm::normalize(glm::vec2(c.p1 - c.p0));
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(corners[3] - corners[0])), along), 1.0f, 1e-4f);
    }
}
