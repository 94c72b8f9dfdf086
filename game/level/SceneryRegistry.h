// Maps scenery piece type names ("pine", "bush", "house" ...) to the factories that build them, and builds
// scenery slots: an object with an EnvironmentModule whose children are the pieces it may show. Slot
// templates serve as the scenery templates of visual presets too. Templates share the registry's ModelKit
// and stay valid after the registry is gone.
// Peers: SceneryPieces registers the game's pieces; EnvironmentModule; ModelKit draws them.
#pragma once

#include "engine/core/Template.h"
#include "game/level/EnvironmentModule.h"
#include "game/level/ModelKit.h"
#include "game/level/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class SceneryRegistry {
public:
    using Factory = std::function<void(engine::SceneObject& root, ModelKit& kit)>;

    explicit SceneryRegistry(std::shared_ptr<ModelKit> kit = nullptr);
    // A registry with every piece of SceneryPieces.
    static SceneryRegistry WithDefaultPieces(std::shared_ptr<ModelKit> kit = nullptr);

    void Register(std::string type, Factory factory) {
        factories.Register(std::move(type), std::move(factory));
    }
    bool Has(std::string_view type) const { return factories.Has(type); }
    std::vector<std::string> Types() const { return factories.Types(); }
    ModelKit& Kit() const { return *kit; }

    // One piece, named after its type; an unknown type logs "<where>: ..." and gives an invalid template.
    engine::Template MakePiece(std::string_view type, std::string_view where = "scenery") const;
    // A slot named after its type ("Tree" ...) holding one child per piece named in `pieces` (the type's
    // default pieces when empty); unknown names log "<where>.pieces[i]: ..." and are left out.
    engine::Template MakeSlot(EnvironmentModule::TYPE slotType, std::vector<std::string> pieces = {},
                              bool randomize = true, std::string_view where = "scenery") const;
    // The pieces a slot of `type` holds when the data names none; they fit the type's marker cube.
    static std::vector<std::string> DefaultPieces(EnvironmentModule::TYPE type);

private:
    std::shared_ptr<ModelKit> kit;
    TypeRegistry<Factory> factories;
};

} // namespace game
