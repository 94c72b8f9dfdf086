// Maps obstacle type names from the level data to the factories that build them. A factory fills the root
// of a new obstacle (which already carries its Obstacle) with the obstacle's nodes, look, trigger colliders
// tagged "Obstacle" and animation; Make wraps one in a template, so an obstacle is built like any other
// template and its creation hooks run once the whole tree exists. The registry and every template made
// from it share one ModelKit, so the templates stay valid after the registry is gone.
// Peers: ObstacleKinds registers the game's kinds; the level data names them; Obstacle, ObstacleScript,
// GateMovement are what the factories attach.
#pragma once

#include "engine/core/Template.h"
#include "game/level/ModelKit.h"
#include "game/level/ObstacleParams.h"
#include "game/level/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class BezierSpline;

class ObstacleRegistry {
public:
    static constexpr const char* TAG = "Obstacle"; // every obstacle collider carries it

    using Factory =
        std::function<void(engine::SceneObject& root, const ObstacleParams& params, ModelKit& kit)>;

    // An empty registry drawing with `kit` (a new one when null).
    explicit ObstacleRegistry(std::shared_ptr<ModelKit> kit = nullptr);
    // A registry with every kind of ObstacleKinds.
    static ObstacleRegistry WithDefaultKinds(std::shared_ptr<ModelKit> kit = nullptr);

    void Register(std::string type, Factory factory) {
        factories.Register(std::move(type), std::move(factory));
    }
    bool Has(std::string_view type) const { return factories.Has(type); }
    std::vector<std::string> Types() const { return factories.Types(); }
    ModelKit& Kit() const { return *kit; }
    const std::shared_ptr<ModelKit>& SharedKit() const { return kit; }

    // A template named after the type that builds the obstacle at the origin of its parent with the
    // params' scale. An unknown type logs "<where>.type: ..." and gives an invalid template.
    engine::Template Make(const ObstacleParams& params, std::string_view where = "obstacle") const;
    // Make and instantiate under `parent`; null for an unknown type.
    engine::SceneObject* Create(const ObstacleParams& params, engine::SceneObject& parent,
                                std::string_view where = "obstacle") const;
    // Puts a built obstacle on `river` at length fraction `fraction`: `offset` to the right of the centre
    // line, facing along the river turned by `rotation`.
    static void PlaceOnRiver(engine::Transform& obstacle, const BezierSpline& river, float fraction,
                             const ObstacleParams& params);

private:
    std::shared_ptr<ModelKit> kit;
    TypeRegistry<Factory> factories;
};

} // namespace game
