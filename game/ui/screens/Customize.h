// The customize screen, entered from the main menu: the unlock system's pages of boat skins side by side in
// a paged scroll view, a marker per page, the info area of the current page (the random unlock and its
// price on a coin page), a preview of the selected skin, the coin header, and the back button. It has no
// fade: it is shown and removed at once.
// A purchase takes the price of the page's next unlock, checked against the player's balance: short of it,
// "NOT ENOUGH COINS" rises from the unlock button and nothing is spent; otherwise the coins go (OnCoinsSpent,
// which the game controller answers), the page's roulette runs behind an input blocker that takes every
// touch (the back key waits too), and the skin it lands on is unlocked and selected. The unlock and the
// selection are stored before the show starts, so closing the game during it loses nothing. A page with
// nothing left to sell, or no price for its next unlock, sells nothing.
// Every notification of the unlock system refreshes every page, the price and the preview.
// Hooks: OnSetup (the pages, cells and markers, once), the view overrides, OnFrame (nothing of its own: the
// game controller routes the back key to OnBackKey). Peers: StaticHelper::unlockSystem, UIDirector
// (MainMenu, HeaderCurrency), UIPagedScroll, CustomizeInfo, CustomizePageNumbers, CustomizePage and
// CustomizeCell, CustomizeBoatSwitchListener, SkinIcons and the UI atlas (the skins' pictures), Audio and
// HapticFeedback (the button taps). The balance and the debug menu's developer flag are handed down by the
// game controller.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/ui/UIPanel.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class CustomizeBoatSwitchListener;
class CustomizeInfo;
class CustomizePage;
class CustomizePageNumbers;
class UIPagedScroll;
class UnlockSystem;

class Customize : public UIPanel {
public:
    // Scene data.
    engine::Template prefabCustomizePage;
    engine::Template prefabCustomizeCell;
    engine::Template prefabAddExtraPage; // optional: one more page, last, as it comes
    engine::SceneObject* pageTarget = nullptr;
    CustomizeInfo* customizeInfo = nullptr;
    CustomizePageNumbers* customizePageNumbers = nullptr;
    UIPagedScroll* scroll = nullptr;
    engine::SceneObject* inputBlocker = nullptr;
    CustomizeBoatSwitchListener* switchAnim = nullptr;
    // The preview: an image of the selected skin's picture, with its name in `boatName`.
    engine::Image* boatPreview = nullptr;
    engine::Text* boatName = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* unlockButton = nullptr;

    std::string lastBoatId;
    std::vector<CustomizePage*> pages;
    UnlockSystem* unlockSystem = nullptr;
    // Handed down by the game controller: the coin balance (null: none to spend) and the debug menu's
    // developer mode (null: off).
    const int* balance = nullptr;
    const bool* devCustomize = nullptr;
    // The price of a purchase, to be taken from the balance at once.
    engine::Event<int> OnCoinsSpent;
    // The roulette's draws; seed it for reproducible runs.
    std::mt19937 random{std::random_device{}()};

    void OnSetup() override;
    void Show(bool with_animation) override;
    void ShowAnimation(bool with_animation) override;
    void HideAnimation(bool with_animation) override;

    void OnExitButton();
    // The back key, routed by the game controller: back to the menu, unless a roulette runs.
    void OnBackKey();
    void OnUnlockDataChanged();
    void OnScrollStopped();
    void OnCoinPageUnlockButton();
    void CheckBoatPreview();
    void OnChangeBoat();
    void OnCheckBoat() { CheckBoatPreview(); }
    void OnTestButton();

    // The page on screen, or null.
    CustomizePage* CurrentPage() const;
    // The price of the next purchase on the current page: -1 when it sells nothing.
    int CurrentPrice() const;
    // A roulette runs (the input blocker is up).
    bool RouletteRunning() const;
    // A skin's name as the preview shows it: "paddle_steamer" is "PADDLE STEAMER".
    static std::string DisplayName(std::string_view skinName);

private:
    // Draws the skins' pictures that are missing and hands them all to the UI atlas.
    void PrepareIcons();
    static void ClickFeedback();

    engine::Subscription dataChanged;
    engine::Subscription scrollStopped;
    engine::Subscription unlockRandom;
    engine::Subscription backClicked;
    engine::Subscription unlockClicked;
    std::vector<engine::Subscription> cellsLeave;
};

} // namespace game
