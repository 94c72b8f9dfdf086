/*
 * Shows one skin and turns taps into requests to the unlock system. Init() and UpdateData() both
 * copy the skin's state from that system into the cell's flags, then draw from those flags, so the
 * picture can lag behind the system until the next refresh. A tap is also judged by the flags and
 * does not redraw the cell itself.
 */
#include "game/customize/CustomizeCell.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"

#include <array>

namespace game {

namespace {

constexpr std::array<CustomizeCell::State, 4> STATES{
    CustomizeCell::State::HIGHLIGHTED, CustomizeCell::State::SELECTED, CustomizeCell::State::LOCKED,
    CustomizeCell::State::UNLOCKED};

} // namespace

std::string CustomizeCell::Name() const {
    return data ? data->name : std::string();
}

void CustomizeCell::Init(UnlockSystem::Item item) {
    // A repeated Init() keeps the existing subscription, so one tap is not handled twice.
    if (button && !clicked.IsConnected()) clicked = button->OnClick.Subscribe([this] { OnClick(); });
    // Gives the cell a known start, a full silhouette with the other overlays hidden, before the
    // real state is read.
    ShowStateExclusive(State::LOCKED, false);
    data = std::move(item);
    SetupState();
    SetupVisuals(false);
}

void CustomizeCell::SetupState() {
    const UnlockSystem* unlocks = StaticHelper::unlockSystem;
    const std::string name = Name();
    // Without an unlock system the skin counts as locked and not selected.
    locked = !unlocks || !unlocks->IsItemUnlocked(name);
    selected = unlocks && unlocks->IsItemSelected(name);
}

void CustomizeCell::SetupVisuals(bool with_animation) {
    ShowStateExclusive(GetState(false), with_animation);
    if (icon) icon->sprite = data ? IconSprite(data->name) : std::string();
}

void CustomizeCell::UpdateData() {
    // A name the system does not find leaves the old data in place, so the cell does not lose its
    // skin.
    if (const UnlockSystem* unlocks = StaticHelper::unlockSystem)
        if (UnlockSystem::Item found = unlocks->GetItemByName(Name())) data = std::move(found);
    SetupState();
    SetupVisuals(true);
}

void CustomizeCell::ShowStateExclusive(State state, bool with_animation) {
    for (State each : STATES)
        if (each == state)
            ShowState(each, with_animation);
        else
            HideState(each, false);
}

void CustomizeCell::ShowState(State state, bool with_animation) {
    if (engine::SceneObject* overlay = GetStateObject(state)) overlay->SetActive(true);
    auto* tweens = engine::TweenManager::Find(GetEngine());
    // A tween still running from an earlier state would go on writing the ratio against the new
    // one. It is stopped for a highlight too, which then leaves the tint where it stood.
    if (tweens) tweens->KillTarget(&silhouette);
    // The highlight changes the overlay only, so a locked skin stays a silhouette while the
    // roulette passes over it.
    if (state == State::HIGHLIGHTED) return;
    const float target = state == State::LOCKED ? 1.0f : 0.0f;
    if (!with_animation || !tweens) {
        SetSilhouette(target);
        return;
    }
    tweens
        ->To<float>([this] { return silhouette; }, [this](float ratio) { SetSilhouette(ratio); }, target,
                    RATIO_DURATION)
        .SetTarget(&silhouette)
        .TieTo(*this);
}

void CustomizeCell::HideState(State state, bool) {
    if (engine::SceneObject* overlay = GetStateObject(state)) overlay->SetActive(false);
}

CustomizeCell::State CustomizeCell::GetState(bool refresh) {
    if (refresh) SetupState();
    // Locked is tested first and so wins over selected.
    if (locked) return State::LOCKED;
    return selected ? State::SELECTED : State::UNLOCKED;
}

engine::SceneObject* CustomizeCell::GetStateObject(State state) const {
    switch (state) {
    case State::HIGHLIGHTED:
        return stateHighlighted;
    case State::SELECTED:
        return stateSelected;
    case State::LOCKED:
        return stateLocked;
    case State::UNLOCKED:
        return stateUnlocked;
    }
    return nullptr;
}

void CustomizeCell::OnClick() {
    UnlockSystem* unlocks = StaticHelper::unlockSystem;
    if (!unlocks || !data) return;
    // The order of the cases matters: a selected skin leaves, another unlocked one is selected,
    // and what remains is locked and reacts only in developer mode.
    if (!locked && selected) {
        OnLeave.Raise();
        return;
    }
    if (!locked) {
        unlocks->SetItemSelected(data->name, true);
        return;
    }
    if (devCustomize && *devCustomize) unlocks->SetItemUnlocked(data->name, true);
}

void CustomizeCell::SetSilhouette(float ratio) {
    silhouette = ratio;
    if (!icon) return;
    // At ratio 0.5 the tint lies halfway between white and the silhouette colour: red (1 + 0.10) /
    // 2 = 0.55, green 0.565, blue 0.61. The icon's own alpha is kept.
    const glm::vec3 tint = glm::mix(glm::vec3(1.0f), glm::vec3(SILHOUETTE_COLOR), ratio);
    icon->color = glm::vec4(tint, icon->color.a);
}

} // namespace game
