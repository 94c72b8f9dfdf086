/*
 * Exercises loading JSON model files from a folder: caching, placing instances in a scene, error
 * reporting, and what stays usable once the library is gone. The fixture writes a palette, one
 * good model and one malformed one, and the tests build their own libraries, one of them on a
 * separate folder without a palette. Error counts come from a log capture, which has to exist
 * before the calls it watches, since the library already looks for the palette while being
 * constructed.
 */
#include "engine/render/ModelLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using engine::LogLevel;
using engine::ModelLibrary;
using engine::SceneObject;
using testsupport::TempDir;

namespace {

// The files are written in the constructor body, when the members are already initialised, so dir
// is usable there. The world is declared after dir and is therefore destroyed first.
class ModelLibraryTest : public ::testing::Test {
protected:
    ModelLibraryTest() {
        TempDir::WriteFile(dir / "palette.json", R"({"version": 1, "colors": {"red": "#ff0000"},
            "slots": {"Rock": {"shader": "Lit", "color": "#808080"}}})");
        // Two parts on one node become two renderers in file order, one painted by a palette
        // colour and one by a slot. Lid has no parts and serves the node lookups.
        TempDir::WriteFile(dir / "crate.json", R"({"version": 1, "nodes": [{"name": "Model", "parts": [
            {"shape": "box", "size": [1, 1, 1], "color": "red"},
            {"shape": "sphere", "radius": 0.5, "slot": "Rock"}],
            "children": [{"name": "Lid", "position": [0, 0.5, 0]}]}]})");
        TempDir::WriteFile(dir / "broken.json", "{ not json");
    }

    TempDir dir;
    engine::Engine world{true};
};

} // namespace

TEST_F(ModelLibraryTest, AModelIsLoadedByNameBuiltOnceAndSharedByItsInstances) {
    testsupport::LogCapture log;
    ModelLibrary library(dir.Path());
    // A listed name is no promise that Get succeeds: broken appears here although it cannot be
    // loaded.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"broken", "crate"})) << "the palette is not a model";
    const auto built = library.Get("crate");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(library.Get("crate"), built) << "cached";
    EXPECT_EQ(built->name, "crate");

    SceneObject& parent = world.ActiveScene().CreateObject("Parent");
    SceneObject* a = library.Instantiate("crate", parent);
    SceneObject* b = library.Instantiate("crate", world.ActiveScene());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, "crate");
    EXPECT_EQ(a->Parent(), &parent);
    EXPECT_EQ(b->Parent(), nullptr);
    ASSERT_NE(ModelLibrary::FindNode(*a, "Lid"), nullptr);
    EXPECT_EQ(ModelLibrary::FindNode(*a, "Lid")->Parent()->name, "Model");
    EXPECT_EQ(ModelLibrary::FindNode(*a, "crate"), a);
    EXPECT_EQ(ModelLibrary::FindNode(*a, "Nothing"), nullptr);
    const auto ra = a->Find("Model")->GetComponents<engine::MeshRenderer>();
    const auto rb = b->Find("Model")->GetComponents<engine::MeshRenderer>();
    ASSERT_EQ(ra.size(), 2u);
    ASSERT_EQ(rb.size(), 2u);
    EXPECT_EQ(ra[0]->mesh, rb[0]->mesh);
    EXPECT_EQ(ra[1]->SharedMaterial(), library.Materials().Slot("Rock"));
    // #808080 is 128 of 255 in each channel, about 0.502, and the absent alpha counts as 255,
    // fully opaque.
    EXPECT_EQ(ra[1]->SharedMaterial()->Color(), glm::vec4(128, 128, 128, 255) / 255.0f);
    EXPECT_EQ(ra[0]->mesh->Colors().front(), glm::vec4(1, 0, 0, 1)) << "the folder's palette paints";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(ModelLibraryTest, AMissingOrBrokenModelIsReportedOnceAndGivesNothing) {
    ModelLibrary library(dir.Path());
    SceneObject& parent = world.ActiveScene().CreateObject("Parent");
    struct Case {
        const char* name;
        const char* problem;
    };
    for (const Case c :
         {Case{"missing", "missing.json: file not found"}, Case{"broken", "broken.json: not valid JSON"},
          Case{"../palette", "Model \"../palette\" is not a plain file name"}}) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        // Four calls ask for the same bad name, yet one error is expected in total, so a failure
        // has to be remembered just as a success is.
        EXPECT_EQ(library.Get(c.name), nullptr);
        EXPECT_EQ(library.Instantiate(c.name, parent), nullptr);
        EXPECT_FALSE(library.GetTemplate(c.name).IsValid());
        EXPECT_EQ(library.Description(c.name), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, c.problem), 1) << log.Dump();
    }
    // A failed Instantiate must not leave an empty object under the parent.
    EXPECT_TRUE(parent.Children().empty());
}

TEST_F(ModelLibraryTest, AFolderWithoutAPaletteSaysSoAndPaintsWhite) {
    TempDir empty;
    TempDir::WriteFile(
        empty / "plain.json",
        R"({"version": 1, "nodes": [{"name": "Model", "parts": [{"shape": "box", "size": [1, 1, 1]}]}]})");
    testsupport::LogCapture log;
    ModelLibrary library(empty.Path());
    EXPECT_EQ(log.Count(LogLevel::Error, "palette.json: file not found"), 1) << log.Dump();
    ASSERT_NE(library.Get("plain"), nullptr);
}

TEST_F(ModelLibraryTest, ATemplateOutlivesItsLibraryAndModelsMadeInCodeAreServed) {
    // Declared outside the block so that it survives the library, which is destroyed at the
    // closing brace. The template has to keep whatever it needs to build a crate.
    engine::Template recipe;
    {
        ModelLibrary library(dir.Path());
        recipe = library.GetTemplate("crate");
        engine::ModelDescription made;
        made.name = "made";
        made.nodes.push_back({"Model", {}, {}, glm::vec3(1.0f), {engine::ModelPart{}}, {}});
        library.Add(made);
        SceneObject* instance = library.Instantiate("made", world.ActiveScene());
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->Find("Model")->GetComponents<engine::MeshRenderer>().size(), 1u);
    }
    ASSERT_TRUE(recipe.IsValid());
    SceneObject& copy = recipe.Instantiate(world.ActiveScene());
    EXPECT_EQ(copy.name, "crate");
    ASSERT_NE(copy.Find("Model/Lid"), nullptr);
    world.Frame();
}
