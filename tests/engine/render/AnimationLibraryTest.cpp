/*
 * Feeds JSON text to the animation library and checks the clips and controllers that come out. One
 * test reads a sound document and takes it through a save and a second read, one runs a table of
 * faulty documents against the error each must log, and the last goes through files on disk.
 * Faults are expected as logged errors and absent items, not as exceptions, so a log capture is
 * set up before parsing.
 */
#include "engine/render/AnimationLibrary.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::AnimatedProperty;
using engine::AnimationLibrary;
using engine::AnimatorController;

namespace {

// Mixes the forms the reader accepts: keys as [time, value] pairs and as objects, a tangent per
// curve and per key, a clip with and one without a length, a state with no clip. The events stand
// out of time order so that sorting them can be seen, and a strict JSON parser would refuse the
// text for its // comment.
const char* GOOD = R"({
  // Comments explain the values.
  "version": 1,
  "clips": [
    {"name": "Pulse", "loop": true, "length": 1.0,
     "curves": [
       {"path": "Model", "property": "localScale", "tangent": "smooth", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
       {"property": "material._Color.a", "postWrap": "loop",
        "keys": [{"time": 0, "value": 1, "tangent": "linear"}, {"time": 1, "value": 0, "inTangent": -2, "outTangent": 0}]}
     ],
     "events": [{"time": 1.0, "callback": "OnAnimDone"}, {"time": 0.2, "callback": "Early"}]},
    {"name": "Spin", "curves": [{"path": "Bar", "property": "localEulerAngles.y", "keys": [[0, 0], [2, 360]]}]}
  ],
  "controllers": [
    {"name": "Preview", "defaultState": "Idle",
     "parameters": [{"name": "switch", "type": "bool", "default": true},
                    {"name": "random", "type": "float", "default": 0.5},
                    {"name": "hit", "type": "trigger"}],
     "states": [{"name": "Idle", "clip": "Pulse"}, {"name": "Turn", "clip": "Spin", "speed": 2}, {"name": "Empty"}],
     "transitions": [
       {"from": "Idle", "to": "Turn", "duration": 0.25, "conditions": [{"parameter": "switch", "mode": "if"}]},
       {"from": "Turn", "to": "Idle", "exitTime": 1},
       {"to": "Empty", "conditions": [{"parameter": "hit"}, {"parameter": "random", "mode": "greater", "threshold": 0.2}]}
     ]}
  ]
})";

} // namespace

TEST(AnimationLibrary, ReadsClipsAndControllersAndWritesThemBackTheSame) {
    testsupport::LogCapture log;
    const AnimationLibrary library = AnimationLibrary::Parse(GOOD, "good.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    ASSERT_EQ(library.Clips().size(), 2u);
    const auto pulse = library.Clip("Pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->loop);
    ASSERT_EQ(pulse->curves.size(), 2u);
    EXPECT_EQ(pulse->curves[0].path, "Model");
    EXPECT_EQ(pulse->curves[0].property, AnimatedProperty::ScaleUniform);
    EXPECT_NEAR(pulse->curves[0].curve.Evaluate(0.5f), 1.2f, 1e-5f);
    // The JSON name 'material._Color.a' is split: its ending picks the kind of property and the
    // middle part is kept as the material's property name.
    EXPECT_EQ(pulse->curves[1].property, AnimatedProperty::MaterialAlpha);
    EXPECT_EQ(pulse->curves[1].materialProperty, "_Color");
    // This key gives its two tangents as numbers, -2 in and 0 out, and that alone makes its mode
    // Free; the text never says 'free'.
    EXPECT_EQ(pulse->curves[1].curve.Keys()[1].mode, engine::FloatCurve::TangentMode::Free);
    ASSERT_EQ(pulse->events.size(), 2u);
    EXPECT_EQ(pulse->events[0].callback, "Early") << "events in time order";
    // Spin states no length, so it comes from the last key, at 2 seconds.
    EXPECT_FLOAT_EQ(library.Clip("Spin")->Length(), 2.0f);

    const auto preview = library.Controller("Preview");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->states.size(), 3u);
    // Pointer equality: the state shares the library's clip object and holds no copy of it.
    EXPECT_EQ(preview->states[1].clip, library.Clip("Spin"));
    EXPECT_FLOAT_EQ(preview->states[1].speed, 2.0f);
    EXPECT_EQ(preview->states[2].clip, nullptr);
    // The default is held as a float, so the bool true reads as 1.
    EXPECT_EQ(preview->parameters[0].defaultValue, 1.0f);
    ASSERT_EQ(preview->transitions.size(), 3u);
    EXPECT_FLOAT_EQ(preview->transitions[0].duration, 0.25f);
    EXPECT_TRUE(preview->transitions[1].hasExitTime);
    EXPECT_EQ(preview->transitions[2].from, AnimatorController::ANY_STATE);
    EXPECT_EQ(preview->transitions[2].conditions[1].mode, AnimatorController::ConditionMode::Greater);

    // Two saves are compared, not a save with the source text, whose comment has no place in a
    // JSON value. An error logged on the second read would mean that the writer produces something
    // the reader rejects.
    const nlohmann::json saved = library.ToJson();
    const AnimationLibrary again = AnimationLibrary::FromJson(saved, "saved.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(again.ToJson(), saved);
}

TEST(AnimationLibrary, ProblemsNameTheFileAndFieldAndSkipOnlyTheItem) {
    // A row pairs a faulty document with the error it must log and with what must survive, so a
    // reader that drops too much fails as surely as one that drops too little.
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
        int clips;
        int curvesOfFirst; // -1: no clip to look at
        int transitions;   // of the controller "C", -1: none loaded
    };
    // Ends inside the open transitions array, so a row adds its own transitions and then closes
    // with ]}]}. State S plays clip A, so the rows that use this text also define that clip;
    // without it S itself would be skipped, as in the row with the clip 'Gone'.
    const std::string controller =
        R"("controllers": [{"name": "C", "parameters": [{"name": "b", "type": "bool"}, {"name": "t", "type": "trigger"}],
           "states": [{"name": "S", "clip": "A"}, {"name": "T"}], "transitions": [)";
    const std::string clipA =
        R"({"name": "A", "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})";
    // The counts show how far a fault reaches. A bad key costs the key, not its curve; a curve
    // with no key left goes, but its clip stays. A bad condition takes its whole transition along,
    // since without that condition the transition would fire too easily. Indices in the messages
    // are positions in the source: the nameless clip is clips[0], although A ends up first in the
    // library.
    const Case cases[] = {
        {"unknown property",
         R"({"version": 1, "clips": [{"name": "A", "curves": [{"property": "localPos.x", "keys": [[0, 1]]}, {"property": "localPosition.z", "keys": [[0, 1]]}]}]})",
         "bad.json: clips[0].curves[0].property: unknown property 'localPos.x'", 1, 1, -1},
        {"key of the wrong shape",
         R"({"version": 1, "clips": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, 1], [1], {"time": "x", "value": 2}, [2, 3]]}]}]})",
         "bad.json: clips[0].curves[0].keys[1]: a short key is [time, value]", 1, 1, -1},
        {"a curve without keys",
         R"({"version": 1, "clips": [{"name": "A", "curves": [{"property": "localScale", "keys": []}]}]})",
         "bad.json: clips[0].curves[0].keys: no usable key; the curve is skipped", 1, 0, -1},
        {"a clip without a name", R"({"version": 1, "clips": [{"curves": []}, )" + clipA + "]}",
         "bad.json: clips[0].name: missing", 1, 1, -1},
        {"a duplicate clip", R"({"version": 1, "clips": [)" + clipA + "," + clipA + "]}",
         "bad.json: clips[1].name: a clip 'A' is already defined; this one is skipped", 1, 1, -1},
        {"a wrongly typed field keeps its default",
         R"({"version": 1, "clips": [{"name": "A", "loop": "yes"}]})",
         "bad.json: clips[0].loop: expected true or false, got \"yes\"; keeping false", 1, 0, -1},
        {"an unknown tangent",
         R"({"version": 1, "clips": [{"name": "A", "curves": [{"property": "localScale", "tangent": "wobbly", "keys": [[0, 1]]}]}]})",
         "bad.json: clips[0].curves[0].tangent: unknown value 'wobbly' (one of: smooth, linear, flat, "
         "constant, free)",
         1, 1, -1},
        {"missing version", R"({"clips": [)" + clipA + "]}", "bad.json: version: missing; read as version 1",
         1, 1, -1},
        {"a transition to an unknown state",
         R"({"version": 1, "clips": [)" + clipA + "], " + controller +
             R"({"from": "S", "to": "Nowhere", "conditions": [{"parameter": "b"}]}, {"from": "S", "to": "T", "conditions": [{"parameter": "b"}]}]}]})",
         "bad.json: controllers[0].transitions[0].to: no state 'Nowhere'; the transition is skipped", 1, 1,
         1},
        {"a condition on an unknown parameter drops its transition",
         R"({"version": 1, "clips": [)" + clipA + "], " + controller +
             R"({"from": "S", "to": "T", "conditions": [{"parameter": "b"}, {"parameter": "x"}]}]}]})",
         "bad.json: controllers[0].transitions[0].conditions[1].parameter: no parameter 'x'", 1, 1, 0},
        {"a mode that does not fit the parameter",
         R"({"version": 1, "clips": [)" + clipA + "], " + controller +
             R"({"from": "S", "to": "T", "conditions": [{"parameter": "b", "mode": "greater"}]}]}]})",
         "bad.json: controllers[0].transitions[0].conditions[0].mode: 'greater' does not apply to a bool "
         "parameter",
         1, 1, 0},
        {"a transition that would always fire",
         R"({"version": 1, "clips": [)" + clipA + "], " + controller + R"({"from": "S", "to": "T"}]}]})",
         "bad.json: controllers[0].transitions[0]: a transition needs conditions or an exit time; it is "
         "skipped",
         1, 1, 0},
        {"a state with an unknown clip",
         R"({"version": 1, "controllers": [{"name": "C", "states": [{"name": "S", "clip": "Gone"}, {"name": "T"}],
             "transitions": [{"from": "S", "to": "T", "exitTime": 1}]}]})",
         "bad.json: controllers[0].states[0].clip: no clip named 'Gone'; the state is skipped", 0, -1, 0},
        {"not JSON at all", "{ this is not json", "bad.json: not valid JSON", 0, -1, -1},
        {"not an object", "[1, 2]", "bad.json: expected a JSON object, got array", 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        const AnimationLibrary library = AnimationLibrary::Parse(c.text, "bad.json");
        // Counts the errors that contain the expected text, so a row may log others as well; the
        // row with the misshapen key has a second fault in the time 'x'.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.problem), 1) << log.Dump();
        EXPECT_EQ(static_cast<int>(library.Clips().size()), c.clips);
        // A wrong clip count above does not stop the test, so the empty check keeps it from
        // becoming an out-of-range access here.
        if (c.curvesOfFirst >= 0 && !library.Clips().empty()) {
            EXPECT_EQ(static_cast<int>(library.Clips()[0]->curves.size()), c.curvesOfFirst);
        }
        const auto loaded = library.Controller("C");
        // The -1 keeps a controller that was not loaded apart from one loaded without transitions,
        // which gives 0.
        EXPECT_EQ(loaded ? static_cast<int>(loaded->transitions.size()) : -1, c.transitions);
    }
}

TEST(AnimationLibrary, AMissingFileIsLoggedAndGivesAnEmptyLibrary) {
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    const std::string path = (dir / "absent.json").string();
    EXPECT_TRUE(AnimationLibrary::Load(path).Clips().empty());
    // The entry carries the full path. The same loader then reads the good text from the same
    // folder, so the empty result above comes from the absent file.
    EXPECT_TRUE(log.Contains(path + ": file not found"));
    testsupport::TempDir::WriteFile(dir / "good.json", GOOD);
    EXPECT_EQ(AnimationLibrary::Load((dir / "good.json").string()).Controllers().size(), 1u);
}
