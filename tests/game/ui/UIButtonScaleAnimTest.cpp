/*
 * Drives one finger through scripted steps and compares the scale of a rounded button after each.
 * Every case builds a fresh scene, sets the two switches that can block touches, the button's own
 * and that of a fader on the canvas, and then replays its steps. A pressed button is expected at
 * 0.9 while the finger is on it and at 1.0 otherwise.
 */
#include "game/ui/UIButtonScaleAnim.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIBuilder.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using uitest::UITestScene;

TEST(UIButtonScaleAnim, ScaleFollowsTheFingerOnAndOffTheButton) {
    // Each step moves the finger and then lets the 0.1 s scale animation finish; the scale after it.
    struct Step {
        const char* action; // "down", "off" (moves off the button), "on" (moves back), "up"
        float scale;
    };
    struct Case {
        const char* name;
        bool interactable;
        bool faderAllows;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"press, drag off, back on, release",
         true,
         true,
         {{"down", 0.9f}, {"off", 1.0f}, {"on", 0.9f}, {"up", 1.0f}}},
        {"release off the button", true, true, {{"down", 0.9f}, {"off", 1.0f}, {"up", 1.0f}}},
        {"a button that is not interactable never changes scale",
         false,
         true,
         {{"down", 1.0f}, {"off", 1.0f}, {"on", 1.0f}, {"up", 1.0f}}},
        {"a fader that stops touches", true, false, {{"down", 1.0f}, {"up", 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestScene s;
        engine::Button& button =
            game::UIBuilder::RoundedButton(s.canvas.Object(), "Button", "OK", {400, 200});
        auto& press = button.Object().AddComponent<game::UIButtonScaleAnim>();
        press.scaleTime = 0.1f;
        button.interactable = c.interactable;
        // The fader sits on the canvas, the button's parent, so this switch blocks touches from
        // above while the button itself stays interactable.
        s.canvas.Object().AddComponent<engine::GroupFader>().interactable = c.faderAllows;
        s.engine.Frame();
        const glm::vec2 on{540, 960};
        const glm::vec2 off{100, 100};
        // Keeps the finger's place between steps: after "off", "up" lifts it at (100, 100) and not
        // on the button.
        glm::vec2 at = on;
        for (const Step& step : c.steps) {
            const std::string action = step.action;
            if (action == "off") at = off;
            if (action == "on") at = on;
            if (action == "down") s.Down(at);
            if (action == "off" || action == "on") s.MoveTo(at);
            if (action == "up") s.Up(at);
            // Eight frames of 1/60 s make about 0.133 s, which outlasts the 0.1 s animation.
            s.Frames(8);
            EXPECT_NEAR(button.GetTransform().LocalScale().x, step.scale, 1e-5f) << "after " << action;
            EXPECT_NEAR(button.GetTransform().LocalScale().y, step.scale, 1e-5f);
        }
    }
}
