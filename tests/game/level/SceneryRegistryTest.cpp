/*
 * Builds scenery slots from the default registry, instantiates them in a scene and inspects the
 * resulting objects. One test walks five slot types and measures every mesh vertex of each piece
 * in the slot's own frame; the other passes an explicit piece list and reads the error logged for
 * a name the registry does not know.
 */
#include "game/level/SceneryRegistry.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/SceneryPieces.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::EnvironmentModule;
using game::SceneryRegistry;

TEST(SceneryRegistry, SlotsHoldTheirTypesPiecesAndEachPieceFitsItsMarker) {
    engine::Engine engine{true};
    const SceneryRegistry registry = SceneryRegistry::WithDefaultPieces();
    engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
    for (const auto type :
         {EnvironmentModule::TYPE::Tree, EnvironmentModule::TYPE::Small, EnvironmentModule::TYPE::Medium,
          EnvironmentModule::TYPE::Large, EnvironmentModule::TYPE::Start}) {
        SCOPED_TRACE(std::string(EnvironmentModule::TypeName(type)));
        const std::vector<std::string> pieces = SceneryRegistry::DefaultPieces(type);
        ASSERT_FALSE(pieces.empty());
        engine::SceneObject& slot = registry.MakeSlot(type).Instantiate(level);
        EXPECT_EQ(slot.name, EnvironmentModule::TypeName(type));
        ASSERT_NE(slot.GetComponent<EnvironmentModule>(), nullptr);
        EXPECT_EQ(slot.GetComponent<EnvironmentModule>()->type, type);
        // Fatal on purpose: the loop below indexes the slot's children by the position of the name
        // in the default list, so both must have the same length and order.
        ASSERT_EQ(slot.Children().size(), pieces.size());
        const float edge = EnvironmentModule::MarkerEdge(type);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const engine::SceneObject& piece = *slot.Children()[i];
            SCOPED_TRACE(pieces[i]);
            EXPECT_EQ(piece.name, pieces[i]);
            std::vector<engine::MeshRenderer*> renderers;
            piece.GetComponentsInChildren(renderers);
            ASSERT_FALSE(renderers.empty());
            // Scenery never touches the boat.
            std::vector<engine::Collider*> colliders;
            piece.GetComponentsInChildren(colliders);
            EXPECT_TRUE(colliders.empty());
            // The footprint stays inside the slot's marker cube, centred on the slot.
            for (const engine::MeshRenderer* renderer : renderers) {
                // Vertices go from the renderer's frame to world and then into the slot's frame,
                // so offsets, turns and scales between slot and mesh count, while the slot's own
                // placement in the level drops out.
                const glm::mat4 toSlot =
                    slot.transform.WorldToLocal() * renderer->Object().transform.LocalToWorld();
                for (const glm::vec3& p : renderer->mesh->Positions()) {
                    const glm::vec3 q = glm::vec3(toSlot * glm::vec4(p, 1.0f));
                    // With an edge of 10, x and z may run from -5 to 5; the extra 1e-4 absorbs
                    // float rounding. Height is left unchecked.
                    EXPECT_LE(std::abs(q.x), edge * 0.5f + 1e-4f);
                    EXPECT_LE(std::abs(q.z), edge * 0.5f + 1e-4f);
                }
            }
        }
    }
}

TEST(SceneryRegistry, NamedPiecesReplaceTheDefaultsAndUnknownOnesAreLeftOut) {
    engine::Engine engine{true};
    const SceneryRegistry registry = SceneryRegistry::WithDefaultPieces();
    // Has to exist before MakeSlot runs, or the error expected below could be missed.
    testsupport::LogCapture log;
    engine::SceneObject& slot = registry
                                    .MakeSlot(EnvironmentModule::TYPE::Large,
                                              {"house", "castle", "hill_large"}, false, "level.scenery[4]")
                                    .Instantiate(engine.ActiveScene(), nullptr);
    // The remaining pieces close the gap: "hill_large" moves from position 2 in the request to
    // child 1. The log message keeps the position in the request, so "castle" is pieces[1].
    ASSERT_EQ(slot.Children().size(), 2u);
    EXPECT_EQ(slot.Children()[0]->name, "house");
    EXPECT_EQ(slot.Children()[1]->name, "hill_large");
    EXPECT_FALSE(slot.GetComponent<EnvironmentModule>()->randomize);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "level.scenery[4].pieces[1]: \"castle\""), 1);
    EXPECT_EQ(registry.Types().size(), 20u);
}
