// The coin counter at the top right: the coin icon and the balance in a box that pops in with an elastic
// scale when the header shows. Every show reads the game controller's balance again (`balance`, which the
// game controller wires to its own); the game controller sets it after each change, and each flying coin that
// lands adds its value to what is shown.
// Hooks: the header overrides. Peers: the game controller, UIDirector (registered in the right header list),
// TweenManager.
#pragma once

#include "game/ui/UIHeader.h"

namespace engine {
class Text;
class UIRect;
} // namespace engine

namespace game {

class HeaderCurrency : public UIHeader {
public:
    static constexpr float POP_DURATION = 0.4f;
    static constexpr float POP_AMPLITUDE = 2.0f;
    static constexpr float POP_PERIOD = 1.0f; // seconds
    static constexpr const char* AMOUNT_FORMAT = "{0}";

    engine::Text* coinLabel = nullptr;
    // The icon and label box that pops in.
    engine::UIRect* coinBox = nullptr;
    // The amount last displayed.
    int lastAmount = 0;
    // The stored coin balance, shown again at every show; none: the shown amount stays.
    const int* balance = nullptr;

    // Base show (nothing when already visible), then the balance again, without animation.
    void Show(bool with_animation, bool popover) override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    // Shows `currency` as plain digits, no grouping; `with_animation` is not used.
    void SetCurrency(int currency, bool with_animation);
    void AddAmount(int amount, bool with_animation);
};

} // namespace game
