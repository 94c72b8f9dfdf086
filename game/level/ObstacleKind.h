// One kind of obstacle as the game and its tools all know it, one row of ObstacleKinds' table. The game
// builds an obstacle from the row (its primitive model, the node its animation moves, its own steps); the
// level generator plans with the same row (whether the kind stays beside the boat's line or crosses it, how
// far it reaches, the parts a crossing kind's wait-and-go window is worked out from); the level checker
// loads levels through the registry the rows fill. The primitive model is built from the row's numbers, so
// the window timing and the colliders cannot disagree.
// Peers: ObstacleKinds (the rows), ObstacleRegistry, tools/levelgen (CoursePlanner, ObstacleWindows).
#pragma once

#include "game/level/AnimEntry.h"
#include "game/level/PrimitiveModel.h"

#include <string_view>
#include <vector>

namespace game {

struct ObstacleKind {
    // How the kind meets the centre line the boat drives on.
    enum class Crossing {
        None,  // it stays beside the line, still or swaying where it stands
        Turn,  // booms turning about a post beside the line (the moving node turns about up)
        Pulse, // a ball beside the line whose moving node swells across it
        Swing, // two doors that swing up out of the line and down across it (GateMovement)
    };

    // An upright cylinder, in drawn measures at scale 1.
    struct Post {
        double x = 0.0;      // across the kind's frame, right positive
        double centre = 0.0; // height of its middle above the water
        double diameter = 0.0;
        double height = 0.0;
    };

    // The solid parts of a crossing kind, in drawn measures at scale 1 (the colliders are
    // PrimitiveModel::COLLIDER_SHRINK of them).
    struct Parts {
        std::vector<Post> posts;
        double pivotHeight = 0.0;   // the moving nodes above the water: the booms' axis, the ball's centre
        int booms = 0;              // turning booms, crossed at right angles (the gate: one on each door)
        double boomLength = 0.0;    // a turning boom through its pivot; a door's boom from boomStart outwards
        double boomThickness = 0.0; // the larger side of a boom's section
        double boomStart = 0.0;     // where a door's boom begins, along the door from its hinge
        double hinge = 0.0;         // the doors' hinges stand this far either side of the origin
        double ballDiameter = 0.0;
    };

    std::string_view name; // the type in the level data
    PrimitiveModel model;
    std::string_view movingNode; // what its ObstacleScript moves; empty for the gate (both doors swing)
    std::vector<AnimEntry> defaultAnims; // its own steps; empty for a still kind and for the gate
    Crossing crossing = Crossing::None;
    // Beside the line: how far the drawn shape (the shipped model's) reaches from the origin, seen from
    // above, at scale 1 and any turn about up (unturned only, when `turns` is false); 0 for a kind the level
    // generator does not place.
    double reach = 0.0;
    bool turns = true;
    // Crossing: how far the part that stays beside the line (a post's foot, the ball's float) reaches from
    // the origin, seen from above; 0 when nothing stands near the line (the gate's posts).
    double footReach = 0.0;
    Parts parts; // crossing kinds only
};

} // namespace game
