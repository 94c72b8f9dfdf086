/*
 * Builds the cells of one page and stages the random unlock over them. PlayRandomUnlock() fixes
 * the winner, reports it, then works out the whole show in one pass and queues it as delayed
 * calls; no per-frame code follows it. The cells' own locked flags decide who takes part, so they
 * must be up to date when it is called. The highlight left on the winner stays until a refresh
 * through UpdateData().
 */
#include "game/customize/CustomizePage.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/BoatVisualData.h"
#include "game/customize/CustomizeCell.h"
#include "game/util/Interp.h"
#include "game/util/SmartRandomizer.h"

#include <algorithm>

namespace game {

void CustomizePage::Init(const UnlockSystem::Page& page, const engine::Template& prefabCustomizeCell,
                         const bool* devCustomize) {
    // The page is kept by address, not copied. Cells are appended below, so a second call would
    // add to the first set.
    data = &page;
    if (emptyNote) emptyNote->SetActive(page.items.empty());
    for (const UnlockSystem::Item& item : page.items) {
        // Empty entries are skipped, so cells can hold fewer elements than the page has items.
        if (!item || !prefabCustomizeCell.IsValid()) continue;
        engine::SceneObject& object = prefabCustomizeCell.Instantiate(cellParent ? *cellParent : Object());
        // A template may already carry the cell component with its scene data set; one is added
        // only when it is missing.
        auto* cell = object.GetComponent<CustomizeCell>();
        if (!cell) cell = &object.AddComponent<CustomizeCell>();
        cell->devCustomize = devCustomize;
        cell->Init(item);
        cells.push_back(cell);
    }
}

void CustomizePage::UpdateData() {
    for (CustomizeCell* cell : cells)
        cell->UpdateData();
}

int CustomizePage::LockedCount() const {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const CustomizeCell* cell) { return cell->locked; }));
}

float CustomizePage::StepInterval(int c, int steps) {
    // Counting from c + 1 makes the last step reach the full fraction: with 25 steps the first
    // uses 1/25 = 0.04 and the last 25/25 = 1.
    return Interp::SineOut(FIRST_INTERVAL, LAST_INTERVAL,
                           static_cast<float>(c + 1) / static_cast<float>(steps));
}

std::mt19937& CustomizePage::Random() {
    // A generator supplied from outside makes the draws repeatable when it is seeded.
    return random ? *random : ownRandom;
}

void CustomizePage::PlayRandomUnlock(std::string unlockId, Callback onStart, Callback onEnd) {
    std::vector<CustomizeCell*> locked;
    for (CustomizeCell* cell : cells)
        if (cell->locked) locked.push_back(cell);

    int target = -1;
    // An empty id skips the search, leaving target at -1 so that the draw below decides.
    for (std::size_t i = 0; i < locked.size() && !unlockId.empty(); ++i)
        if (locked[i]->Name() == unlockId) {
            target = static_cast<int>(i);
            break;
        }
    // A forced skin the player owns already (or that is not on this page) would take the coins and unlock
    // nothing: a drawn one takes its place.
    if (target < 0 && !locked.empty()) {
        // Both bounds are inclusive, hence the minus one: five locked cells give positions 0 to 4.
        std::uniform_int_distribution<int> position(0, static_cast<int>(locked.size()) - 1);
        target = position(Random());
        unlockId = locked[static_cast<std::size_t>(target)]->Name();
    }
    // No target here means nothing is locked, and both callbacks then receive an empty name.
    if (target < 0) unlockId.clear();

    // Called only after the locked cells are collected and the winner is known, so what the caller
    // records cannot change this draw.
    if (onStart) onStart(unlockId);
    rouletteLength = 0.0f;
    if (locked.size() <= 1) {
        if (onEnd) onEnd(unlockId);
        return;
    }

    SmartRandomizer<CustomizeCell*> randomizer(locked,
                                               SmartRandomizer<CustomizeCell*>::UniformFrom(Random()));
    // The selected skin loses its mark as well, so during the show the owned cells all look alike.
    for (CustomizeCell* cell : cells)
        if (!cell->locked) cell->ShowStateExclusive(CustomizeCell::State::UNLOCKED, true);

    auto* tweens = engine::TweenManager::Find(GetEngine());
    std::uniform_int_distribution<int> stepCount(MIN_STEPS, MAX_STEPS);
    const int steps = stepCount(Random());
    // The target is a position in the locked list, so the randomizer has to hold the cells in that
    // same order.
    CustomizeCell* winner = randomizer.GetItemByIterator(target);
    float start = 0.0f;
    // The steps are all chosen now; start is each one's delay from this moment, not from the step
    // before.
    for (int c = 0; c < steps; ++c) {
        const float interval = StepInterval(c, steps);
        const bool last = c == steps - 1;
        CustomizeCell* cell = last ? winner : randomizer.GetRandomItem();
        // The jump before the last never shows the winner, so the last one always moves. The randomizer never
        // repeats its last item, so one more draw is enough; the bound only guards against a broken source.
        for (int redraw = 0; c == steps - 2 && cell == winner && redraw < 8; ++redraw)
            cell = randomizer.GetRandomItem();
        if (tweens) {
            tweens
                ->DelayedCall(
                    start, [cell] { cell->ShowStateExclusive(CustomizeCell::State::HIGHLIGHTED, true); },
                    true)
                .SetTarget(this)
                .TieTo(*this);
            // A step's cell returns to locked at start + interval, exactly when the next one
            // lights up. The last step queues no such return, so the winner stays highlighted.
            if (!last)
                tweens
                    ->DelayedCall(
                        start + interval,
                        [cell] { cell->ShowStateExclusive(CustomizeCell::State::LOCKED, true); }, true)
                    .SetTarget(this)
                    .TieTo(*this);
        }
        start += interval;
    }
    rouletteLength = start + END_DELAY;
    // Without tweens nothing was queued above, so the result is reported at once.
    if (!tweens) {
        if (onEnd) onEnd(unlockId);
        return;
    }
    tweens
        ->DelayedCall(
            rouletteLength,
            [this, onEnd = std::move(onEnd), unlockId] {
                // Reset before the callback, so that the caller already sees the roulette as
                // finished.
                rouletteLength = 0.0f;
                if (onEnd) onEnd(unlockId);
            },
            true)
        .SetTarget(this)
        .TieTo(*this);
}

} // namespace game
