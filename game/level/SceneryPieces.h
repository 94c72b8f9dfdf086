// The game's scenery pieces, each a primitive model drawn as its placeholder (or by the look, when it has
// the model) on one node "Model", with no colliders: scenery never touches the boat. Each fits the marker
// cube of the slot types that hold it (SceneryRegistry::DefaultPieces):
//   Tree (1):   "pine", "round_tree"          Small (2):  "bush", "reeds", "rocks"
//   Medium (3): "hill_small", "jetty"         Large (4):  "hill_large", "house"
//   Start (5):  "start_arch" (a banner on two posts, 4.6 wide, for the river's start)
// Peers: SceneryRegistry, ModelKit.
#pragma once

#include "game/level/PrimitiveModel.h"

#include <string_view>

namespace game {

class SceneryRegistry;

class SceneryPieces {
public:
    static constexpr const char* PINE = "pine";
    static constexpr const char* ROUND_TREE = "round_tree";
    static constexpr const char* BUSH = "bush";
    static constexpr const char* REEDS = "reeds";
    static constexpr const char* ROCKS = "rocks";
    static constexpr const char* HILL_SMALL = "hill_small";
    static constexpr const char* JETTY = "jetty";
    static constexpr const char* HILL_LARGE = "hill_large";
    static constexpr const char* HOUSE = "house";
    static constexpr const char* START_ARCH = "start_arch";

    static void RegisterAll(SceneryRegistry& registry);
    // The model of a piece; empty name for an unknown type.
    static PrimitiveModel Model(std::string_view type);
};

} // namespace game
