/*
 * Finds the factory for an obstacle's type, wraps it in a template and can instantiate that under
 * a parent. Make applies the scale; the offset and rotation are applied by PlaceOnRiver, a
 * separate step on the built object.
 */
#include "game/level/ObstacleRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "game/level/Obstacle.h"
#include "game/level/ObstacleKinds.h"
#include "game/path/BezierSpline.h"

#include <fmt/format.h>

namespace game {

ObstacleRegistry::ObstacleRegistry(std::shared_ptr<ModelKit> kit)
    : kit(kit ? std::move(kit) : std::make_shared<ModelKit>()) {}

ObstacleRegistry ObstacleRegistry::WithDefaultKinds(std::shared_ptr<ModelKit> kit) {
    ObstacleRegistry registry(std::move(kit));
    ObstacleKinds::RegisterAll(registry);
    return registry;
}

engine::Template ObstacleRegistry::Make(const ObstacleParams& params, std::string_view where) const {
    const Factory* found = factories.Find(params.type);
    if (!found) {
        engine::Log::Error(fmt::format("{}.type: \"{}\" is not an obstacle kind; the obstacle is skipped",
                                       where, params.type));
        return {};
    }
    // Everything is captured by value because `found` points into this registry's factories, which
    // the template may outlive.
    return engine::Template(params.type, [factory = *found, params, kit = kit](engine::SceneObject& root) {
        root.AddComponent<Obstacle>();
        factory(root, params, *kit);
        // Set after the factory has run, so it replaces any scale the factory gave the root.
        root.transform.SetLocalScale(glm::vec3(params.scale));
    });
}

engine::SceneObject* ObstacleRegistry::Create(const ObstacleParams& params, engine::SceneObject& parent,
                                              std::string_view where) const {
    const engine::Template made = Make(params, where);
    return made.IsValid() ? &made.Instantiate(parent) : nullptr;
}

void ObstacleRegistry::PlaceOnRiver(engine::Transform& obstacle, const BezierSpline& river, float fraction,
                                    const ObstacleParams& params) {
    const glm::vec3 direction = river.GetAccurateDirection(fraction);
    // A quarter turn about up: a river heading along +Z gives +X, so an offset of 1.2 lands 1.2
    // units along +X.
    const glm::vec3 right = engine::math::AngleAxis(90.0f, engine::math::UP) * direction;
    obstacle.SetPosition(river.GetAccuratePoint(fraction) + right * params.offset);
    // The right-hand turn applies first, in the obstacle's own frame, which makes `rotation`
    // relative to the river's heading.
    obstacle.SetRotation(engine::math::LookRotation(direction, engine::math::UP) *
                         engine::math::AngleAxis(params.rotation, engine::math::UP));
}

} // namespace game
