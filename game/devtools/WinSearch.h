// Proves a level winnable through the real game code: it looks for a schedule of waits, one per obstacle
// group (how many frames the finger stays up at the group's approach before the boat commits past it), with
// which the boat runs from its spawn through the finish lap without a crash. Every try is a LevelTrial from
// scratch, so a schedule found is a run the game itself plays.
// The search goes group by group. A try plays the schedule fixed so far and lets the forecast of
// ObstaclePolicy decide the groups after it; when that wins, its waits are the schedule (the middle of the
// widest opening the forecast sees at each group's approach). Where it crashes, the failing group's waits are
// tried on a grid of GRID_FRAMES frames, up to the policy's longest wait (two loops of its animation and half
// a second); the middle of the first passing span is taken. When no wait passes, the group before it is given
// its next passing wait and the search goes on from there (backtracking), within `maxTrials`.
// For the schedule found it then measures each group's window: the span of waits around the chosen one that
// still cross the group, found by real tries going out (or in) from the forecast's edges, to one frame
// (1/60 s), however little of the animation the forecast had seen. It is the range of release times a
// player has who lets go where the bot does: the boat coasts to rest, waits, and sets off again. The tightest
// window is the smallest of them; a group of still obstacles beside the line, or one whose span is as long
// as its loop, has an open window. Finally it plays the schedule twice more and checks the two runs are the
// same.
// Peers: LevelTrial, ObstaclePolicy; levelcheck and the tests call it.
#pragma once

#include "engine/core/Template.h"
#include "game/devtools/LevelTrial.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class WinSearch {
public:
    static constexpr int GRID_FRAMES = 3; // 0.05 s

    struct Settings {
        LevelTrial::Settings trial;
        int maxTrials = 300;
    };

    struct GroupReport {
        std::string obstacles; // their names, in river order
        float at = 0.0f;       // length fraction where the group's zone begins
        float period = 0.0f;   // seconds of its longest animation loop; 0: nothing moves
        int wait = 0;          // frames, as scheduled
        int windowLow = -1;    // frames; the span of waits that cross the group
        int windowHigh = -1;
        bool open = false; // no wait tried failed
        // Seconds of waits that pass: each frame of the span counts 1/60 s.
        double WindowSeconds() const;
    };

    struct Report {
        bool won = false;
        float length = 0.0f; // world units of river
        int obstacles = 0;
        std::vector<GroupReport> groups;
        std::vector<int> schedule; // frames per group
        std::optional<double> finishLineTime;
        double lapTime = 0.0;       // game seconds from the load to the completed finish lap
        std::string failure;        // why no schedule was found
        bool deterministic = false; // the schedule played twice gave the same run
        int trials = 0;

        // The group with the narrowest bounded window, or -1.
        int Tightest() const;
        // "none" (no obstacles), "open" (no bounded window), or "0.45 s at rotating_bar #2".
        std::string TightestText() const;
        std::string Summary() const;
        // One line per group: where it begins, its obstacles, the wait scheduled and its window.
        std::string Details() const;
    };

    static Report Run(const engine::Template& level, const Settings& settings);
};

} // namespace game
