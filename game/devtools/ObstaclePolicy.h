// The autoplay policy that reads the obstacles ahead. The river's obstacles fall into groups the boat
// crosses in one go (ObstacleCourse); before each group the boat drives as close as it can while still able
// to stop short of it (the group's approach), and there it decides: drive on when the forecast says holding
// from now on crosses the whole group untouched, otherwise lift the finger and wait. The forecast moves the
// boat as its driving model does (speeding up by `acceleration`, coasting down by `deceleration`, one
// physics step at a time) and asks the course at every step inside the group whether the hull, grown by
// MARGIN, would touch an obstacle's collider where the obstacle's animation will have put it.
// At the approach it also tries every wait up to two loops of the group's animation and plans the middle of
// the widest span of waits that pass, the opening a player waiting there would take, so the boat goes with as
// much room on either side as the obstacles give.
// With a `schedule` the policy plays it back instead: the wait in frames at each group's approach, 0 for
// none; groups beyond the schedule are decided by the forecast. Each group's approach, wait and forecast
// span of passing waits are kept in Records() for the winnability search.
// Peers: AutoplayBot asks it each frame; ObstacleCourse; the boat's tuning and state.
#pragma once

#include "game/devtools/AutoplayPolicy.h"
#include "game/devtools/ObstacleCourse.h"

#include <vector>

namespace game {

class ObstaclePolicy : public AutoplayPolicy {
public:
    // World units the hull is grown by in the forecast: what the record of an animation whose loop is not a
    // whole number of frames, and the boat's bank and bow lift, may be off by.
    static constexpr float MARGIN = 0.04f;
    // Frames the boat waits for a forecast it cannot make (an animation not seen through yet) before it
    // drives on regardless.
    static constexpr int GIVE_UP_FRAMES = 60 * 20;

    struct GroupRecord {
        bool reached = false;      // the boat came to the group's approach
        bool scheduled = false;    // its wait came from the schedule
        double approachTime = 0.0; // game time of the approach frame
        int plannedWait = -1;      // frames; -1: wait until the forecast clears
        int wait = -1;             // frames the finger stayed up at the approach; -1 until it went
        // The forecast span of passing waits around the plan, in frames; windowLow -1: none found.
        int windowLow = -1;
        int windowHigh = -1;
        bool windowOpen = false; // every wait tried passed: a still obstacle beside the boat's line, or a
                                 // span as long as the loop
    };

    // Waits in frames, one per group from the first; may be shorter than the level's groups.
    std::vector<int> schedule;

    // The longest wait in frames looked at before a group whose longest loop is `period` seconds: two loops
    // and half a second, so each opening shows whole at least once after the boat has coasted to rest.
    static int LongestWait(float period);

    void OnLevelStart(const LevelLayout& level, const Boat& boat) override;
    bool WantsFingerDown(const LevelLayout& level, const Boat& boat) override;

    const ObstacleCourse& Course() const { return course; }
    const std::vector<GroupRecord>& Records() const { return records; }

private:
    enum class Stage { Approach, Waiting, Driving };
    struct Motion {
        float distance; // world units along the river
        float speed;
    };

    // Physics steps the engine runs in the `frame`th frame after the one at game time `now`.
    int StepsInFrame(double now, int frame) const;
    // Whether one more held step still lets the boat stop in front of group `group`.
    bool CanCreep(const Boat& boat, Motion from, int group) const;
    // Holding from the next frame on, from `from` at game time `time`: does the boat cross group `group`?
    ObstacleCourse::Forecast Drive(const Boat& boat, Motion from, double time, int group) const;
    // Released for the next `frames` frames, then held.
    ObstacleCourse::Forecast WaitThenDrive(const Boat& boat, Motion from, double time, int frames,
                                           int group) const;
    void PlanApproach(const Boat& boat, Motion from, double time, GroupRecord& record) const;

    ObstacleCourse course;
    std::vector<GroupRecord> records;
    int current = 0;
    Stage stage = Stage::Approach;
    long long releaseFrame = 0;
    float step = 0.02f;
};

} // namespace game
