// What the autoplay bot's finger does. The bot asks its policy every frame while the boat can be driven
// whether the finger should be down; the answer goes through the real input path, so a policy plugs in
// without changing the bot.
// Peers: AutoplayBot owns one and calls it; ObstaclePolicy, the default, reads the obstacles ahead of the
// boat (waiting for a gate to open, for a bar to pass); HoldPolicy (--autoplay-policy hold) only holds.
#pragma once

namespace game {

class Boat;
class LevelLayout;

class AutoplayPolicy {
public:
    virtual ~AutoplayPolicy() = default;
    // A level was loaded and the boat spawned on it (again after a reload).
    virtual void OnLevelStart(const LevelLayout& level, const Boat& boat) {
        (void)level;
        (void)boat;
    }
    // Asked once per frame while the boat is alive and short of the finish line.
    virtual bool WantsFingerDown(const LevelLayout& level, const Boat& boat) = 0;
};

} // namespace game
