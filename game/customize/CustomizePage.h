// One page of the customize screen: a cell per skin of an unlock page, in the page's order, and the random
// unlock's roulette. The roulette decides its skin before it starts (the forced one, or one drawn uniformly
// among the locked cells), tells the caller (onStart, which records the unlock without telling anyone, so
// the cells go on showing the old states), then lets a highlight jump between the locked cells, slower and
// slower, 25 to 30 steps over about 5 s, never twice on the same cell and never on the winner the step
// before the last; the last step lands on the winner, and 0.25 s later onEnd tells the caller, whose refresh
// shows the new states. With no locked cell, or a single one, both callbacks come at once, without a show.
// A forced skin that is not locked on this page gives way to a drawn one, so a purchase always unlocks a
// skin that was locked. All of the show runs in real time.
// Hooks: none. Peers: CustomizeCell (made from the screen's template), SmartRandomizer, Interp,
// TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/customize/UnlockSystem.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class CustomizeCell;

class CustomizePage : public engine::Component {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr int MIN_STEPS = 25;
    static constexpr int MAX_STEPS = 30;
    static constexpr float FIRST_INTERVAL = 0.05f; // seconds
    static constexpr float LAST_INTERVAL = 0.35f;
    static constexpr float END_DELAY = 0.25f;

    std::vector<CustomizeCell*> cells;
    // Scene data: where the cells go (the page's own object when unset), and what a page without skins
    // shows instead (a coming-soon page); both may be null.
    engine::SceneObject* cellParent = nullptr;
    engine::SceneObject* emptyNote = nullptr;
    const UnlockSystem::Page* data = nullptr;
    // The draws of the roulette; must outlive the page. Null: a generator of the page's own.
    std::mt19937* random = nullptr;
    // Seconds from the start of the roulette now running to its onEnd; 0 when none runs.
    float rouletteLength = 0.0f;

    // Makes a cell from `prefabCustomizeCell` for each skin of `page` (which must outlive this), handing each
    // `devCustomize`.
    void Init(const UnlockSystem::Page& page, const engine::Template& prefabCustomizeCell,
              const bool* devCustomize = nullptr);
    void UpdateData();
    // `unlockId`: the forced skin's name, or "" to let the page choose.
    void PlayRandomUnlock(std::string unlockId, Callback onStart, Callback onEnd);

    int LockedCount() const;
    // The interval of roulette step `c` of `steps`, seconds.
    static float StepInterval(int c, int steps);

private:
    std::mt19937& Random();

    std::mt19937 ownRandom{std::random_device{}()};
};

} // namespace game
