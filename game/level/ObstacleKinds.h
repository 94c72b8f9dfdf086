// The game's obstacle kinds, one ObstacleKind row each: a primitive model (the numbers its colliders and its
// placeholder look both come from), what the level generator plans with, and a factory in the obstacle
// registry. Every kind accepts the placement of ObstacleParams
// (offset, rotation, scale); `delay` and `anims` drive the kind's moving node:
//   "rock"          static boulders                      node Model
//   "buoy"          channel marker, sways                node Float
//   "log"           trunk across the stream              node Float
//   "rotating_bar"  a boom turning on a post             nodes Post, Pivot (turns about y, 4 s a turn)
//   "double_arm"    two crossed booms on a post          nodes Post, Pivot (turns about y, 6 s a turn)
//   "spiky_ball"    a spiked ball that pulses in scale   nodes Float, Ball (to 1.6 and back, 2.5 s)
//   "gate"          two booms that swing up and down     nodes Posts, LeftDoor, RightHinge/RightDoor
//                   (GateMovement on both doors; `anims` does not apply)
//   "bridge_pillar" a stone pier                         node Model
//   "barrel"        a barrel on its side, sways          node Float
// Obstacles stand on the water at their origin; the boat drives at height 0 with a hull about 0.4 high, so
// every solid part reaches below 0.4. A look that draws these models must keep the node names and places.
// Peers: ObstacleKind, ObstacleRegistry, ModelKit, ObstacleScript, GateMovement; tools/levelgen reads the
// rows.
#pragma once

#include "game/level/AnimEntry.h"
#include "game/level/ObstacleKind.h"
#include "game/level/PrimitiveModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class ObstacleRegistry;

class ObstacleKinds {
public:
    static constexpr const char* ROCK = "rock";
    static constexpr const char* BUOY = "buoy";
    static constexpr const char* LOG = "log";
    static constexpr const char* ROTATING_BAR = "rotating_bar";
    static constexpr const char* DOUBLE_ARM = "double_arm";
    static constexpr const char* SPIKY_BALL = "spiky_ball";
    static constexpr const char* GATE = "gate";
    static constexpr const char* BRIDGE_PILLAR = "bridge_pillar";
    static constexpr const char* BARREL = "barrel";

    // Every kind, in the order above.
    static const std::vector<ObstacleKind>& All();
    // The kind called `type`, or null.
    static const ObstacleKind* Find(std::string_view type);
    static void RegisterAll(ObstacleRegistry& registry);
    // The shared material a kind draws with: "Obstacles/" and the type.
    static std::string MaterialName(std::string_view type);

    // The model of a kind (empty name for an unknown type) and the node its animation moves.
    static PrimitiveModel Model(std::string_view type);
    static std::string_view MovingNode(std::string_view type);
    // The kind's own animation of its moving node; empty for a static kind and for the gate.
    static std::vector<AnimEntry> DefaultAnims(std::string_view type);
};

} // namespace game
