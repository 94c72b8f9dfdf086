#include "game/devtools/ObstaclePolicy.h"

#include "engine/core/Engine.h"
#include "game/boat/Boat.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double FRAME = 1.0 / ObstacleCourse::FRAMES_PER_SECOND;
// Frames forecast at most when crossing one group.
constexpr int MAX_FRAMES = 60 * 120;

} // namespace

void ObstaclePolicy::OnLevelStart(const LevelLayout& level, const Boat& boat) {
    const engine::Clock& clock = boat.GetEngine().GetClock();
    step = clock.PhysicsStep();
    course.Build(level, boat, clock.TimeExact());
    records.assign(course.Groups().size(), GroupRecord{});
    current = 0;
    stage = Stage::Approach;
}

bool ObstaclePolicy::CanCreep(const Boat& boat, Motion from, int group) const {
    const float speed = std::min(boat.maxSpeed, from.speed + boat.acceleration * step);
    const float stop =
        from.distance + speed * step +
        (boat.deceleration > 0.0f ? speed * speed / (2.0f * boat.deceleration) : course.RiverLength());
    const float zoneStart = course.Groups()[static_cast<std::size_t>(group)].zoneStart * course.RiverLength();
    return stop <= zoneStart - ObstacleCourse::STOP_MARGIN;
}

int ObstaclePolicy::StepsInFrame(double now, int frame) const {
    // The engine runs the steps the frame's time owes: as many as whole steps fit up to the frame's end.
    const auto owed = [&](int j) {
        return static_cast<long long>(std::floor((now + j * FRAME) / step + 1e-6));
    };
    return static_cast<int>(owed(frame) - owed(frame - 1));
}

ObstacleCourse::Forecast ObstaclePolicy::Drive(const Boat& boat, Motion from, double time, int group) const {
    return WaitThenDrive(boat, from, time, 0, group);
}

ObstacleCourse::Forecast ObstaclePolicy::WaitThenDrive(const Boat& boat, Motion from, double time, int frames,
                                                       int group) const {
    const ObstacleCourse::Group& g = course.Groups()[static_cast<std::size_t>(group)];
    const float length = course.RiverLength();
    const float zoneStart = g.zoneStart * length;
    const float zoneEnd = g.zoneEnd * length;
    Motion motion = from;
    // A finger decided now lands at the start of the next frame, before that frame's physics steps; each
    // step meets the obstacles where the previous frame's tweens left them.
    for (int frame = 1; frame < MAX_FRAMES; ++frame) {
        const bool held = frame > frames;
        const double poseTime = time + (frame - 1) * FRAME;
        for (int i = StepsInFrame(time, frame); i > 0; --i) {
            motion.speed = held ? std::min(boat.maxSpeed, motion.speed + boat.acceleration * step)
                                : std::max(0.0f, motion.speed - boat.deceleration * step);
            motion.distance += motion.speed * step;
            if (held && motion.distance >= zoneEnd) return ObstacleCourse::Forecast::Clear;
            if (motion.distance < zoneStart) continue;
            const ObstacleCourse::Forecast f =
                course.Check(group, motion.distance / length, poseTime, MARGIN);
            if (f != ObstacleCourse::Forecast::Clear) return f;
        }
    }
    return ObstacleCourse::Forecast::Clear;
}

int ObstaclePolicy::LongestWait(float period) {
    return period > 0.0f
               ? static_cast<int>(std::ceil((2.0 * period + 0.5) * ObstacleCourse::FRAMES_PER_SECOND))
               : 0;
}

void ObstaclePolicy::PlanApproach(const Boat& boat, Motion from, double time, GroupRecord& record) const {
    const ObstacleCourse::Group& g = course.Groups()[static_cast<std::size_t>(current)];
    // A still group looks the same after any wait; a moving one repeats after its loop. Two loops are looked
    // through, so every opening of the loop shows whole at least once after the boat has coasted to rest.
    const int longest = LongestWait(g.period);
    int low = -1;
    int high = -1;
    int runFrom = -1;
    for (int frames = 0; frames <= longest; ++frames) {
        const bool passes =
            WaitThenDrive(boat, from, time, frames, current) == ObstacleCourse::Forecast::Clear;
        if (passes && runFrom < 0) runFrom = frames;
        if (passes && (low < 0 || frames - runFrom > high - low)) {
            low = runFrom;
            high = frames;
        }
        if (!passes) runFrom = -1;
    }
    record.windowLow = low;
    record.windowHigh = high;
    record.windowOpen = low == 0 && high == longest;
    if (low < 0)
        // Nothing passes that can be foreseen: a still obstacle in the way (drive into it rather than wait
        // for ever), or an animation not seen through yet (wait and look again every frame).
        record.plannedWait = g.period > 0.0f ? -1 : 0;
    else
        record.plannedWait = record.windowOpen ? 0 : (low + high) / 2;
}

bool ObstaclePolicy::WantsFingerDown(const LevelLayout&, const Boat& boat) {
    const engine::Clock& clock = boat.GetEngine().GetClock();
    const double now = clock.TimeExact();
    const long long frame = clock.FrameCount();
    course.Observe(now);
    const float length = course.RiverLength();
    const Motion motion{boat.progressOnPath * length, boat.currentSpeed};
    const auto& groups = course.Groups();
    while (current < static_cast<int>(groups.size()) &&
           groups[static_cast<std::size_t>(current)].zoneEnd <= boat.progressOnPath) {
        ++current;
        stage = Stage::Approach;
    }
    if (current >= static_cast<int>(groups.size())) return true;
    GroupRecord& record = records[static_cast<std::size_t>(current)];
    const bool scheduled = current < static_cast<int>(schedule.size());

    switch (stage) {
    case Stage::Approach:
        if (CanCreep(boat, motion, current)) return true;
        record.reached = true;
        record.approachTime = now;
        record.scheduled = scheduled;
        releaseFrame = frame;
        if (scheduled)
            record.plannedWait = std::max(0, schedule[static_cast<std::size_t>(current)]);
        else
            PlanApproach(boat, motion, now, record);
        if (record.plannedWait == 0) {
            record.wait = 0;
            stage = Stage::Driving;
            return true;
        }
        stage = Stage::Waiting;
        return false;
    case Stage::Waiting: {
        const int waited = static_cast<int>(frame - releaseFrame);
        bool go = false;
        if (scheduled)
            go = waited >= record.plannedWait;
        else if (record.plannedWait >= 0 && waited < record.plannedWait)
            go = false;
        else
            go = Drive(boat, motion, now, current) == ObstacleCourse::Forecast::Clear ||
                 waited >= GIVE_UP_FRAMES;
        if (!go) return false;
        record.wait = waited;
        stage = Stage::Driving;
        return true;
    }
    case Stage::Driving:
        return true;
    }
    return true;
}

} // namespace game
