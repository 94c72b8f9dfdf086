// One skin on a page of the customize screen: its icon and one of four state overlays. A locked skin's
// icon is drawn as a silhouette: `silhouette` (1 a silhouette, 0 the picture) tints the icon towards
// SILHOUETTE_COLOR, tweened over 0.5 s when a state changes with animation. The cell shows the state of its
// last refresh (Init, UpdateData, GetState(true)): LOCKED when locked, else SELECTED when selected, else
// UNLOCKED; HIGHLIGHTED is only shown by the roulette of its page.
// A tap on an unlocked skin selects it, on the selected one leaves the screen (OnLeave), and on a locked one
// unlocks it only in the debug menu's developer mode (`devCustomize`, handed down by the screen).
// Hooks: the button's click. Peers: StaticHelper::unlockSystem (states, selection), TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/customize/UnlockSystem.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Button;
class Image;
class SceneObject;
} // namespace engine

namespace game {

class CustomizeCell : public engine::Component {
public:
    enum class State : std::int32_t { HIGHLIGHTED = 0, SELECTED = 1, LOCKED = 2, UNLOCKED = 3 };

    static constexpr float RATIO_DURATION = 0.5f;
    static inline const glm::vec4 SILHOUETTE_COLOR{0.10f, 0.13f, 0.22f, 1.0f};
    // The UI atlas's name of a skin's icon.
    static std::string IconSprite(const std::string& skinName) { return "skin:" + skinName; }

    UnlockSystem::Item data;
    bool locked = true;
    bool selected = false;
    // 1 draws the icon as a silhouette, 0 as it is.
    float silhouette = 1.0f;
    // Scene data, set by the cell's template; any may be null.
    engine::Image* icon = nullptr;
    engine::Button* button = nullptr;
    engine::SceneObject* stateSelected = nullptr;
    engine::SceneObject* stateLocked = nullptr;
    engine::SceneObject* stateUnlocked = nullptr;
    engine::SceneObject* stateHighlighted = nullptr;
    // The debug menu's developer mode; null: off.
    const bool* devCustomize = nullptr;
    // The selected skin was tapped again: the player is done here.
    engine::Event<> OnLeave;

    void Init(UnlockSystem::Item item);
    void SetupState();
    void SetupVisuals(bool with_animation);
    void UpdateData();
    void ShowStateExclusive(State state, bool with_animation);
    void ShowState(State state, bool with_animation);
    void HideState(State state, bool with_animation);
    State GetState(bool refresh);
    engine::SceneObject* GetStateObject(State state) const;
    bool IsUnlocked() const { return !locked; }
    bool IsSelected() const { return selected; }
    void OnClick();

    // The name of the skin shown; "" without one.
    std::string Name() const;

private:
    void SetSilhouette(float ratio);

    engine::Subscription clicked;
};

} // namespace game
