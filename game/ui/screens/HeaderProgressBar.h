// The level progress bar at the top center: "LEVEL n" over a bar that fills as the boat drives and is full
// where the finish line lies (not at the end of the river). It slides down from above with an elastic ease
// when it shows and vanishes at once when it hides. The game controller resets it to 0 on every level load.
// Hooks: OnSetup (subscribes to the boat's OnUpdatedDriving for the life of the scene), the header overrides.
// Peers: StaticHelper::boat, StaticHelper::levelController (the current level's finish fraction),
// StoredLevel, UIDirector (registered in the center header list), TweenManager.
#pragma once

#include "engine/core/Event.h"
#include "game/ui/UIHeader.h"

namespace engine {
class Image;
class Text;
class UIRect;
} // namespace engine

namespace game {

class HeaderProgressBar : public UIHeader {
public:
    static constexpr float SLIDE_DURATION = 0.4f;
    static constexpr float SLIDE_AMPLITUDE = 2.0f;
    static constexpr float SLIDE_PERIOD = 1.0f; // seconds
    static constexpr const char* LEVEL_FORMAT = "LEVEL {0}";

    float hiddenY = 0.0f; // anchored y of the bar off screen, canvas units
    float shownY = 0.0f;  // anchored y of the bar when shown
    engine::UIRect* progressBar = nullptr;
    engine::Image* progressBarFill = nullptr; // fill amount 0..1
    engine::Text* levelLabel = nullptr;

    void OnSetup() override;
    // Base show (nothing when already visible), then the level number again.
    void Show(bool with_animation, bool popover) override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    // Clamped to 0..1 (a value that is not a number reads 0); `with_animation` is not used.
    void SetProgress(float prog, bool with_animation);
    // `level` is 1-based.
    void SetLevel(int level);
    void Boat_OnUpdatedDriving();

private:
    engine::Subscription boatDriving;
};

} // namespace game
