/*
 * Dresses a minimal straight level twice, once with no river layers of its own and once with two,
 * and checks which layers end up in the scene. The dressed template is instantiated into a fresh
 * engine, and the children of the "Visual" and "FinishCircle" holders are read back and compared
 * by name, radius and order with the expected list.
 */
#include "game/scenes/LevelDressing.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/level/LevelFile.h"
#include "game/level/SharedMaterials.h"
#include "game/level/SplineMeshGenerator.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Layer {
    std::string name;
    float radius;
};

// The river layers of one holder ("Visual" or "FinishCircle"), in order.
std::vector<Layer> LayersOf(const engine::SceneObject& holder) {
    std::vector<Layer> layers;
    // Children without a SplineMeshGenerator are skipped, and so is the one named "Track", which
    // has a generator but is no river layer.
    for (const engine::SceneObject* child : holder.Children())
        if (const auto* generator = child->GetComponent<game::SplineMeshGenerator>();
            generator && child->name != "Track")
            layers.push_back({child->name, generator->radius});
    return layers;
}

} // namespace

TEST(LevelDressing, TheLevelsOwnRiverLayersReplaceTheDefaultsOnTheRiverAndTheCircle) {
    const testsupport::FixtureLevel fixture = testsupport::FixtureLevel::Straight(40.0f);
    game::LevelFile level;
    level.name = "layered";
    level.river = fixture.river;
    level.finishCircle = fixture.finishCircle;
    const game::LevelDressing dressing(nullptr, std::make_shared<game::SharedMaterials>());
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "the level's layers" : "no layers in the file");
        // The level object is shared by both passes, so the list is set afresh each time; empty
        // means the defaults apply.
        level.riverLayers.clear();
        if (own) level.riverLayers = {{"Water", 2.2f, 0.0f, "DirtWater"}, {"Ground", 5.0f, -0.08f, "Ground"}};
        const std::vector<game::RiverLayer> expected =
            own ? level.riverLayers : game::RiverMeshes::DefaultLayers();
        engine::Engine engine{true};
        engine::SceneObject& root = dressing.Dress(level.MakeTemplate()).Instantiate(engine.ActiveScene());
        for (const char* holder : {"Visual", "FinishCircle"}) {
            SCOPED_TRACE(holder);
            const std::vector<Layer> layers = LayersOf(*root.Find(holder));
            // Must stop here on a mismatch, because the loop below indexes expected by the size of
            // layers.
            ASSERT_EQ(layers.size(), expected.size());
            for (std::size_t i = 0; i < layers.size(); ++i) {
                EXPECT_EQ(layers[i].name, expected[i].name);
                EXPECT_FLOAT_EQ(layers[i].radius, expected[i].radius);
            }
        }
    }
}
