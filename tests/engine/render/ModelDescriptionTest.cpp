/*
 * Feeds JSON text to the model and palette parsers and checks both the result and the log.
 * Problems fall into three grades: an unreadable file gives no description and one error, a bad
 * item is skipped or loses one field with one error, and a doubtful member is kept with a warning.
 * Each case therefore pairs what is left of the document with the exact path named in the message.
 * A log capture is set up before each parse, since it can only count what is logged while it
 * exists.
 */
#include "engine/render/ModelDescription.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

using engine::LogLevel;
using engine::ModelDescription;
using engine::ModelPalette;
using engine::ModelShape;

namespace {

// Kept small on purpose for the cases below: "mauve" and the slot "Lava" count as unknown only as
// long as they are not added here.
ModelPalette TestPalette() {
    ModelPalette p;
    p.SetColor("red", {1, 0, 0, 1});
    p.SetColor("white", {1, 1, 1, 1});
    p.SetSlot("Rock", {"Lit", {0.5f, 0.5f, 0.5f, 1}});
    return p;
}

// One node holding a good part, the part under test, and a second node; `part` and `node` replace the
// tested part or the second node.
std::string Document(const std::string& part, const std::string& node = R"({"name": "Second"})") {
    // The tested part comes second in the first node and the replaceable node comes second in the
    // list, so the expected paths begin with nodes[0].parts[1] or nodes[1]. The good part in front
    // shows that an error in one part leaves its neighbour alone. The comment inside the text is
    // part of the test: a parser that refused it would fail every case built here.
    return R"({
  // comments are allowed
  "version": 1,
  "nodes": [
    {"name": "First", "parts": [{"shape": "box", "size": [1, 1, 1], "color": "red"}, )" +
           part + R"(]},
    )" + node +
           R"(
  ]
})";
}

// Fills the place of the tested part when the second node is the one under test, so that the first
// node keeps two parts.
const std::string GOOD_PART = R"({"shape": "sphere", "radius": 0.5})";

} // namespace

// Loads a document, saves it and loads it again, then compares the two descriptions as wholes. A
// field that is read but not written back would differ in the second one, unless it happened to
// hold its default; hence the unusual values in the text.
TEST(ModelDescription, EveryFieldSurvivesASaveAndLoad) {
    // All nine shapes appear, with the optional members spread over them. A new shape or member is
    // covered by this test only once it is added here.
    const char* text = R"({
      "version": 1,
      "palette": {"ochre": "#c08020"},
      "nodes": [{
        "name": "Root", "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [2, 2, 2],
        "parts": [
          {"shape": "box", "size": [1, 2, 3], "color": "red", "mirrorX": true, "position": [0.5, 0, 0]},
          {"shape": "wedge", "size": [1, 1, 2], "rotation": [0, 90, 0], "slot": "Rock"},
          {"shape": "prism", "size": [2, 1, 1], "scale": [1, -1, 1], "color": "#102030"},
          {"shape": "cylinder", "radius": 0.2, "height": 1.5, "sides": 7, "repeat": 4, "step": [0, 0, 0.5],
           "turn": [0, 15, 0], "colors": ["red", "white", "ochre"]},
          {"shape": "cone", "radius": 0.3, "height": 0.4, "sides": 5, "uvAxis": "-y"},
          {"shape": "sphere", "radius": 0.25, "detail": 2},
          {"shape": "ring", "radius": 0.4, "tube": 0.05, "sides": 9, "tubeSides": 4},
          {"shape": "extrude", "outline": [[0, 0], [1, 0], [0, 1]], "height": 0.3, "axis": "z",
           "startScale": [0.5, 0.5], "endScale": [1.5, 2]},
          {"shape": "lathe", "profile": [[0, 0], [1, 0], [0.5, 1], [0, 1]], "sides": 11}
        ],
        "children": [{"name": "Child", "position": [0, 1, 0], "parts": [{"shape": "box", "size": [1, 1, 1]}]}]
      }]
    })";
    testsupport::LogCapture log;
    // The description takes its name from the path without folder and extension, so
    // "models/every_field.json" becomes "every_field". The second parse below uses the same path
    // so that both carry the same name.
    const auto loaded = ModelDescription::Parse(text, "models/every_field.json", TestPalette());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    EXPECT_EQ(loaded->name, "every_field");
    ASSERT_EQ(loaded->nodes.size(), 1u);
    // Stops the test on a wrong count, because the next lines index into the parts.
    ASSERT_EQ(loaded->nodes[0].parts.size(), 9u);
    EXPECT_EQ(loaded->nodes[0].parts[7].shape, ModelShape::Extrude);
    // The bytes of "#c08020" are 192, 128 and 32, and six digits imply an alpha of 255. Index 2 is
    // "ochre", a name known only from the document's own palette.
    EXPECT_EQ(loaded->nodes[0].parts[3].paints[2], glm::vec4(192, 128, 32, 255) / 255.0f)
        << "the file's own colour";
    EXPECT_EQ(loaded->nodes[0].parts[2].paint, glm::vec4(16, 32, 48, 255) / 255.0f);
    // A parent is listed before its children.
    EXPECT_EQ(loaded->NodeNames(), (std::vector<std::string>{"Root", "Child"}));

    const std::string saved = loaded->ToJson().dump(2);
    const auto again = ModelDescription::Parse(saved, "models/every_field.json", TestPalette());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *loaded) << saved;
    // The same capture has been open since the first parse, so this also covers saving and the
    // second load.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

// Each case breaks one thing and expects one error in return, the rest of the document staying
// usable. That lets somebody fix a model file from the log without wading through follow-on
// messages.
TEST(ModelDescription, AProblemLogsOneErrorNamingFileAndFieldAndSkipsTheItem) {
    struct Case {
        const char* name;
        std::string text;
        const char* where;      // "file: path" the error names
        std::size_t firstParts; // parts of node "First" left
        std::size_t nodes;      // top-level nodes left
    };
    // Joined with the path and a closing ": " to form the text to look for. The closing colon
    // matters: without it "nodes[0].parts[1]" would also match an error about a field inside that
    // part.
    const std::string f = "bad.json: ";
    // The two numbers show how far the damage spreads. A bad part leaves 1 part and 2 nodes, and a
    // bad node leaves 2 and 1. A bad parts list, child, palette colour or version costs only
    // itself, so 2 and 2 remain. 1e300 and 1e39 are valid as double but lie above the largest
    // float, about 3.4e38, so they must be refused before they turn into infinity. The outline
    // (0,0), (1,0), (2,0) has enough points but encloses no area.
    const Case cases[] = {
        {"UnknownShape", Document(R"({"shape": "blob", "size": [1, 1, 1]})"), "nodes[0].parts[1].shape", 1,
         2},
        {"MissingShape", Document(R"({"size": [1, 1, 1]})"), "nodes[0].parts[1].shape", 1, 2},
        {"BoxWithoutSize", Document(R"({"shape": "box"})"), "nodes[0].parts[1].size", 1, 2},
        {"SizeOfTwoNumbers", Document(R"({"shape": "box", "size": [1, 2]})"), "nodes[0].parts[1].size", 1, 2},
        {"SizeNotNumbers", Document(R"({"shape": "box", "size": ["a", 1, 1]})"), "nodes[0].parts[1].size", 1,
         2},
        {"HugeNumber", Document(R"({"shape": "box", "size": [1, 1e300, 1]})"), "nodes[0].parts[1].size", 1,
         2},
        {"HugeScale", Document(R"({"shape": "sphere", "radius": 1, "scale": 1e39})"),
         "nodes[0].parts[1].scale", 1, 2},
        {"FlatBox", Document(R"({"shape": "box", "size": [1, 0, 1]})"), "nodes[0].parts[1].size", 1, 2},
        {"NegativeRadius", Document(R"({"shape": "sphere", "radius": -1})"), "nodes[0].parts[1].radius", 1,
         2},
        {"CylinderWithoutHeight", Document(R"({"shape": "cylinder", "radius": 1})"),
         "nodes[0].parts[1].height", 1, 2},
        {"TooFewSides", Document(R"({"shape": "cone", "radius": 1, "height": 1, "sides": 2})"),
         "nodes[0].parts[1].sides", 1, 2},
        {"FractionalSides", Document(R"({"shape": "cone", "radius": 1, "height": 1, "sides": 4.5})"),
         "nodes[0].parts[1].sides", 1, 2},
        {"SphereTooFine", Document(R"({"shape": "sphere", "radius": 1, "detail": 6})"),
         "nodes[0].parts[1].detail", 1, 2},
        {"UnknownColour", Document(R"({"shape": "sphere", "radius": 1, "color": "mauve"})"),
         "nodes[0].parts[1].color", 1, 2},
        {"BrokenHex", Document(R"({"shape": "sphere", "radius": 1, "color": "#12g456"})"),
         "nodes[0].parts[1].color", 1, 2},
        {"UnknownColourInList", Document(R"({"shape": "sphere", "radius": 1, "colors": ["red", "mauve"]})"),
         "nodes[0].parts[1].colors[1]", 1, 2},
        {"ShortOutline", Document(R"({"shape": "extrude", "outline": [[0, 0], [1, 0]], "height": 1})"),
         "nodes[0].parts[1].outline", 1, 2},
        {"OutlineWithoutArea",
         Document(R"({"shape": "extrude", "outline": [[0, 0], [1, 0], [2, 0]], "height": 1})"),
         "nodes[0].parts[1].outline", 1, 2},
        {"OutlinePointOfThree",
         Document(R"({"shape": "extrude", "outline": [[0, 0], [1, 0, 5], [0, 1]], "height": 1})"),
         "nodes[0].parts[1].outline[1]", 1, 2},
        {"ExtrudeAlongW",
         Document(R"({"shape": "extrude", "outline": [[0, 0], [1, 0], [0, 1]], "height": 1, "axis": "w"})"),
         "nodes[0].parts[1].axis", 1, 2},
        {"TaperToNothing",
         Document(
             R"({"shape": "extrude", "outline": [[0, 0], [1, 0], [0, 1]], "height": 1, "endScale": [0, 1]})"),
         "nodes[0].parts[1].endScale", 1, 2},
        {"LatheNegativeRadius", Document(R"({"shape": "lathe", "profile": [[0, 0], [-1, 1], [0, 2]]})"),
         "nodes[0].parts[1].profile[1]", 1, 2},
        {"RepeatNone", Document(R"({"shape": "sphere", "radius": 1, "repeat": 0})"),
         "nodes[0].parts[1].repeat", 1, 2},
        {"ZeroScale", Document(R"({"shape": "sphere", "radius": 1, "scale": [1, 0, 1]})"),
         "nodes[0].parts[1].scale", 1, 2},
        {"UvAlongW", Document(R"({"shape": "sphere", "radius": 1, "uvAxis": "w"})"),
         "nodes[0].parts[1].uvAxis", 1, 2},
        {"EmptySlot", Document(R"({"shape": "sphere", "radius": 1, "slot": ""})"), "nodes[0].parts[1].slot",
         1, 2},
        {"MirrorAsText", Document(R"({"shape": "sphere", "radius": 1, "mirrorX": "yes"})"),
         "nodes[0].parts[1].mirrorX", 1, 2},
        {"PartNotAnObject", Document("42"), "nodes[0].parts[1]", 1, 2},
        {"NodeWithoutName", Document(GOOD_PART, R"({"position": [0, 0, 0]})"), "nodes[1].name", 2, 1},
        {"NodePositionOfTwo", Document(GOOD_PART, R"({"name": "Second", "position": [0, 0]})"),
         "nodes[1].position", 2, 1},
        {"NodeNotAnObject", Document(GOOD_PART, R"("Second")"), "nodes[1]", 2, 1},
        {"PartsNotAList", Document(GOOD_PART, R"({"name": "Second", "parts": {"shape": "box"}})"),
         "nodes[1].parts", 2, 2},
        {"BadChild", Document(GOOD_PART, R"({"name": "Second", "children": [{"name": 7}]})"),
         "nodes[1].children[0].name", 2, 2},
        {"BadLocalColour", R"({"version": 1, "palette": {"ochre": "brownish"}, "nodes": [
            {"name": "First", "parts": [{"shape": "box", "size": [1, 1, 1]}, {"shape": "box", "size": [1, 1, 1]}]},
            {"name": "Second"}]})",
         "palette.ochre", 2, 2},
        {"NoVersion", R"({"nodes": [{"name": "First", "parts": [{"shape": "box", "size": [1, 1, 1]},
            {"shape": "box", "size": [1, 1, 1]}]}, {"name": "Second"}]})",
         "version", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        const auto d = ModelDescription::Parse(c.text, "bad.json", TestPalette());
        ASSERT_TRUE(d.has_value()) << log.Dump();
        // Counts all errors, whatever their text, while the next line asks for the right path.
        // Together they rule out a second message about the same mistake.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, f + c.where + ": "), 1) << log.Dump();
        // The first node is read on the next line, so an empty list has to end the test here.
        ASSERT_GE(d->nodes.size(), 1u);
        EXPECT_EQ(d->nodes[0].parts.size(), c.firstParts);
        EXPECT_EQ(d->nodes.size(), c.nodes);
    }
}

// When the text as a whole cannot be used, the caller gets an empty optional and not a partly
// filled description.
TEST(ModelDescription, AFileThatCannotBeReadGivesNothingAndOneError) {
    struct Case {
        const char* name;
        const char* text;
        const char* problem;
    };
    // The list and the object in the first text are never closed. The last one is well formed, but
    // its version is above the 1 used elsewhere, and the parser refuses it instead of reading what
    // it can.
    const Case cases[] = {
        {"NotJson", "{\"version\": 1, \"nodes\": [", "broken.json: not valid JSON"},
        {"NotAnObject", "[1, 2]", "broken.json: expected a JSON object"},
        {"NewerVersion", R"({"version": 2, "nodes": []})", "broken.json: version: 2 is newer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_FALSE(ModelDescription::Parse(c.text, "broken.json", TestPalette()).has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, c.problem), 1) << log.Dump();
    }
    // Load reports a missing file in the same way as Parse reports bad text: no result and one
    // error that starts with the path.
    testsupport::LogCapture log;
    EXPECT_FALSE(ModelDescription::Load("no/such/model.json", TestPalette()).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "no/such/model.json: file not found"), 1) << log.Dump();
}

// These mistakes leave a part or node that can still be drawn, so nothing is dropped and the log
// holds a warning instead of an error.
TEST(ModelDescription, DoubtfulButUsableMembersWarnAndKeepTheItem) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    // A member that belongs to another shape is reported just like a misspelt one: "height" means
    // something to a cylinder but nothing to a sphere. A slot missing from the palette is still
    // accepted, as is a second node with a name already taken.
    const Case cases[] = {
        {"MisspeltMember", Document(R"({"shape": "sphere", "radius": 1, "colour": "red"})"),
         "bad.json: nodes[0].parts[1].colour: unknown member"},
        {"MemberOfAnotherShape", Document(R"({"shape": "sphere", "radius": 1, "height": 2})"),
         "bad.json: nodes[0].parts[1].height: unknown member"},
        {"SlotWithoutDefault", Document(R"({"shape": "sphere", "radius": 1, "slot": "Lava"})"),
         "bad.json: nodes[0].parts[1].slot: \"Lava\" has no default"},
        {"SameNameTwice", Document(GOOD_PART, R"({"name": "First"})"),
         "bad.json: nodes[1].name: \"First\" is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        const auto d = ModelDescription::Parse(c.text, "bad.json", TestPalette());
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << log.Dump();
        // Two parts and two nodes are what Document puts in, so these counts show that the
        // doubtful item itself was kept.
        EXPECT_EQ(d->nodes[0].parts.size(), 2u);
        EXPECT_EQ(d->nodes.size(), 2u);
    }
}

TEST(ModelDescription, NodesNestedWithoutEndAreCutOff) {
    // A node pasted into itself many times over: reading must stay bounded and say where it stopped.
    std::string node = R"({"name": "Leaf"})";
    // Builds the text from the inside out: Leaf is wrapped 40 times, so N39 ends up outermost and
    // the document has 41 levels, well past the limit.
    for (int i = 0; i < 40; ++i)
        node = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + node + "]}";
    testsupport::LogCapture log;
    // The nodes use no colours or slots, so an empty palette is enough.
    const auto d = ModelDescription::Parse(R"({"version": 1, "nodes": [)" + node + "]}", "deep.json", {});
    ASSERT_TRUE(d.has_value());
    // One message for the whole branch: reading stops at the limit and does not report the levels
    // below it one by one. The next line finds the reason in an error of its own count of one.
    EXPECT_EQ(log.Count(LogLevel::Error, "deep.json: nodes[0]"), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "nest deeper than 16"), 1);
    // The outermost node plus 16 levels below it are kept, which is N39 down to N23. The nodes
    // above the cut survive, and only the deeper ones are lost.
    EXPECT_EQ(d->NodeNames().size(), 17u);
}

// The palette parser follows the same rule as the model parser: a bad entry is dropped with one
// error, and the others stay usable.
TEST(ModelPalette, ReadsColoursAndSlotsAndReportsBadEntries) {
    testsupport::LogCapture log;
    // "halfBlue" has eight digits, the last two being alpha: 80 is 128, so about 0.502. "bad" has
    // four digits and is refused. Ground names a colour from the same file instead of giving a hex
    // value, and Odd names one that does not exist.
    const ModelPalette p = ModelPalette::Parse(R"({
      "version": 1,
      "colors": {"red": "#ff0000", "halfBlue": "#0000ff80", "bad": "#ff00"},
      "slots": {"Ground": {"shader": "Lit", "color": "red"}, "Water": {"shader": "Water", "color": "#00ff00"},
                "Odd": {"shader": "Lit", "color": "nope"}}
    })",
                                               "palette.json");
    // An empty optional is never equal to a value, so this comparison needs no has_value check
    // first; the alpha check below reads through the optional and does.
    EXPECT_EQ(p.FindColor("red"), glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(p.FindColor("halfBlue").has_value());
    EXPECT_NEAR(p.FindColor("halfBlue")->a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(p.FindColor("bad").has_value());
    ASSERT_NE(p.FindSlot("Water"), nullptr);
    EXPECT_EQ(p.FindSlot("Water")->shader, "Water");
    EXPECT_EQ(p.FindSlot("Ground")->color, glm::vec4(1, 0, 0, 1));
    // An unknown colour drops the slot altogether, even though its shader is valid.
    EXPECT_EQ(p.FindSlot("Odd"), nullptr);
    // Resolve also takes a hex colour directly, so the text need not be a name from the palette.
    EXPECT_EQ(p.Resolve("#00ff00"), glm::vec4(0, 1, 0, 1));
    // One error for "bad" and one for Odd; the two lines below tie each to its path.
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "palette.json: colors.bad: "), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "palette.json: slots.Odd.color: "), 1);
}
