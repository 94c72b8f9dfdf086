// The game's scenery pieces, each a primitive model drawn as its placeholder (or by the look, when it has
// the model) on one node "Model", with no colliders: scenery never touches the boat. Each fits the marker
// cube of the slot types that hold it (SceneryRegistry::DefaultPieces):
//   Tree (1):   "pine", "round_tree"          Small (2):  "bush", "reeds", "rocks"
//   Medium (3): "hill_small", "jetty"         Large (4):  "hill_large", "house"
//   Start (5):  "start_arch" (a banner on two posts, 4.6 wide, for the river's start)
// and the pieces the visual presets dress their slots with:
//   Tree:   "palm", "snow_pine", "autumn_tree", "cactus"   Small:  "snowman"
//   Medium: "duck_pond"                       Large:  "hut", "windmill", "balloon", "mesa"
// The shipped models of some of these carry a moving child node (a windmill's "Blades", a pond's "Duck", a
// snowman's "Head", a hut's "Flag", the "Balloon"), which a preset sets in motion.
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
    static constexpr const char* PALM = "palm";
    static constexpr const char* SNOW_PINE = "snow_pine";
    static constexpr const char* AUTUMN_TREE = "autumn_tree";
    static constexpr const char* SNOWMAN = "snowman";
    static constexpr const char* DUCK_POND = "duck_pond";
    static constexpr const char* HUT = "hut";
    static constexpr const char* WINDMILL = "windmill";
    static constexpr const char* BALLOON = "balloon";
    static constexpr const char* CACTUS = "cactus";
    static constexpr const char* MESA = "mesa";

    static void RegisterAll(SceneryRegistry& registry);
    // The model of a piece; empty name for an unknown type.
    static PrimitiveModel Model(std::string_view type);
};

} // namespace game
