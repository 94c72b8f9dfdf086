/*
 * Builds and drives the skin shop. OnSetup makes a CustomizePage for each page of the unlock
 * system and binds the events; Show prepares the pictures, the info area and the headers. A
 * purchase arrives through CustomizeInfo's event at OnCoinPageUnlockButton, which raises the
 * price, lets the page play its roulette and ends with EmitUpdate; OnUnlockDataChanged then
 * answers the unlock system's notifications. The input blocker's active state doubles as the
 * record that a roulette runs, and lastBoatId holds the skin the preview shows.
 */
#include "game/ui/screens/Customize.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/uirender/UIRenderPass.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/customize/CustomizeCell.h"
#include "game/customize/CustomizePage.h"
#include "game/customize/SkinIcons.h"
#include "game/customize/UnlockSystem.h"
#include "game/services/Audio.h"
#include "game/services/HapticFeedback.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIPagedScroll.h"
#include "game/ui/screens/CustomizeBoatSwitchListener.h"
#include "game/ui/screens/CustomizeInfo.h"
#include "game/ui/screens/CustomizePageNumbers.h"
#include "game/ui/screens/HeaderCurrency.h"
#include "game/ui/screens/MainMenu.h"

#include <cctype>
#include <fmt/format.h>

namespace game {

void Customize::OnSetup() {
    UIPanel::OnSetup();
    unlockSystem = StaticHelper::unlockSystem;
    pages.clear();
    if (unlockSystem && pageTarget && prefabCustomizePage.IsValid())
        for (const UnlockSystem::Page& page : unlockSystem->GetAllPages()) {
            engine::SceneObject& object = prefabCustomizePage.Instantiate(*pageTarget);
            auto* view = object.GetComponent<CustomizePage>();
            if (!view) view = &object.AddComponent<CustomizePage>();
            // All these pages draw from this screen's generator by pointer, so one seed governs
            // them together, and the screen must outlive their use of it.
            view->random = &random;
            view->Init(page, prefabCustomizeCell, devCustomize);
            for (CustomizeCell* cell : view->cells)
                cellsLeave.push_back(cell->OnLeave.Subscribe([this] {
                    ClickFeedback();
                    OnExitButton();
                }));
            pages.push_back(view);
        }
    if (pageTarget && prefabAddExtraPage.IsValid()) {
        engine::SceneObject& object = prefabAddExtraPage.Instantiate(*pageTarget);
        // This page gets no Init here and may have no data, which is why the methods below test
        // page->data before using it.
        if (auto* extra = object.GetComponent<CustomizePage>()) pages.push_back(extra);
    }
    // Comes after the extra page is added, so that page gets a marker too.
    if (customizePageNumbers) customizePageNumbers->Init(static_cast<int>(pages.size()));
    if (unlockSystem) dataChanged = unlockSystem->OnDataChanged.Subscribe([this] { OnUnlockDataChanged(); });
    if (scroll) scrollStopped = scroll->OnDragStopped.Subscribe([this] { OnScrollStopped(); });
    if (customizeInfo)
        unlockRandom = customizeInfo->OnCoinPageUnlockRandom.Subscribe([this] { OnCoinPageUnlockButton(); });
    if (backButton)
        backClicked = backButton->OnClick.Subscribe([this] {
            ClickFeedback();
            OnExitButton();
        });
    if (unlockButton)
        unlockClicked = unlockButton->OnClick.Subscribe([this] {
            ClickFeedback();
            // The purchase is not started directly: CustomizeInfo is asked, and its
            // OnCoinPageUnlockRandom, bound above, leads to OnCoinPageUnlockButton.
            if (customizeInfo) customizeInfo->CoinPageUnlockRandom();
        });
    if (inputBlocker) inputBlocker->SetActive(false);
}

void Customize::Show(bool with_animation) {
    // ShowAnimation has no fade here, so OnShowFinished has already run when this call returns.
    UIPanel::Show(with_animation);
    PrepareIcons();
    if (CustomizePage* page = CurrentPage(); page && page->data) {
        if (customizeInfo) customizeInfo->EnterView(page->data->unlockType, *page->data, false);
    }
    if (customizePageNumbers && scroll) customizePageNumbers->SetPage(scroll->currentPage, false);
    if (owner) {
        owner->ExitAllLeftHeaders(true);
        owner->ExitAllCenterHeaders(true);
        owner->EnterHeader<HeaderCurrency>(UIDirector::HeaderLocation::RIGHT, false, true);
    }
    // A blocker still up from before would keep RouletteRunning true, and purchases and the back
    // key would be refused.
    if (inputBlocker) inputBlocker->SetActive(false);
    // The preview shows the selection at once when the screen opens; later changes swap it.
    CheckBoatPreview();
    // If a swap is wanted and none is playing, the picture is changed directly. The second check
    // then finds the selection equal to lastBoatId and takes the request back, so the animation
    // does not run for it.
    if (switchAnim && switchAnim->switchOn && !switchAnim->playing) {
        OnChangeBoat();
        CheckBoatPreview();
    }
}

void Customize::ShowAnimation(bool) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    OnShowFinished();
}

void Customize::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

void Customize::OnExitButton() {
    if (owner) owner->EnterPanel<MainMenu>(true);
}

void Customize::OnBackKey() {
    // Hide clears the fader flags, so a key pressed once the screen is on its way out is ignored
    // as well.
    if (!IsInteractable() || RouletteRunning()) return;
    OnExitButton();
}

bool Customize::RouletteRunning() const {
    return inputBlocker && inputBlocker->ActiveSelf();
}

CustomizePage* Customize::CurrentPage() const {
    if (pages.empty()) return nullptr;
    // Without a scroll view the first page counts as the current one.
    const int at = scroll ? scroll->currentPage : 0;
    if (at < 0 || at >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(at)];
}

int Customize::CurrentPrice() const {
    const CustomizePage* page = CurrentPage();
    if (!page || !page->data || page->data->unlockType != UnlockSystem::UNLOCK_TYPE::Coins) return -1;
    if (page->data->GetLockedCount() <= 0) return -1;
    // NextPrice can itself give -1, when the price list is shorter than the page, so callers must
    // test the result even for a page with locked skins.
    return CustomizeInfo::NextPrice(*page->data);
}

void Customize::OnUnlockDataChanged() {
    for (CustomizePage* page : pages)
        page->UpdateData();
    if (CustomizePage* page = CurrentPage(); page && page->data && customizeInfo) {
        // A page sold out since the view opened shows the all-unlocked view now.
        customizeInfo->EnterView(page->data->unlockType, *page->data, true);
        customizeInfo->UpdateCurrentView(*page->data);
    }
    // Only asks for the swap; the picture and name change in OnChangeBoat.
    CheckBoatPreview();
}

void Customize::OnScrollStopped() {
    CustomizePage* page = CurrentPage();
    // On a page without data the info area stays as it was, while the marker still moves.
    if (page && page->data && customizeInfo)
        customizeInfo->EnterView(page->data->unlockType, *page->data, true);
    if (customizePageNumbers && scroll) customizePageNumbers->SetPage(scroll->currentPage, true);
}

void Customize::OnCoinPageUnlockButton() {
    CustomizePage* page = CurrentPage();
    if (!page || !page->data || page->data->unlockType != UnlockSystem::UNLOCK_TYPE::Coins || !unlockSystem)
        return;
    if (RouletteRunning() || page->data->GetLockedCount() <= 0) return;
    const int price = CurrentPrice();
    if (price < 0) {
        // A price list shorter than the page: a price of -1 must never reach the coins.
        engine::Log::Warning(fmt::format("[Customize] Page {} has no price for purchase {}; nothing is sold.",
                                         page->data->id, CustomizeInfo::PurchaseCount(*page->data) + 1));
        return;
    }
    const int coins = balance ? *balance : 0;
    // An exact balance is enough: 500 coins buy at a price of 500. A null balance counts as 0.
    if (coins < price) {
        if (customizeInfo) customizeInfo->SpawnErrorText(UnlockSystem::UNLOCK_TYPE::Coins);
        return;
    }
    // The balance is read-only here, so the listener has to take the price, and at once, for the
    // next check to see the lowered sum.
    OnCoinsSpent.Raise(price);

    const int unlockNumber = page->data->GetUnlockedCount();
    // Takes the number of skins already unlocked, 3 when three are open, and draws from the unlock
    // system's generator, not this screen's. Without a forced skin the id stays empty and the pick
    // is left to the page.
    const UnlockSystem::Item forced = page->data->GetEarlyUnlock(unlockNumber, unlockSystem->random);
    const std::string unlockId = forced ? forced->name : std::string();
    // Both callbacks hold this screen, and the first also the page, by plain pointer, so they must
    // live until the roulette has ended.
    page->PlayRandomUnlock(
        unlockId,
        [this, page](const std::string& id) {
            if (!id.empty()) {
                // The cells are not refreshed here: that waits for EmitUpdate in the second
                // callback, or the result would show before the roulette lands on it.
                unlockSystem->SetItemUnlocked(id, false);
                unlockSystem->SetItemSelected(id, false);
            }
            // The next price shows at once, while the show keeps the cells as they were.
            if (customizeInfo && customizeInfo->CoinViewOpen()) customizeInfo->UpdateCoinView(*page->data);
            if (inputBlocker) inputBlocker->SetActive(true);
        },
        [this](const std::string&) {
            // Lowered before the update goes out, so whoever answers it finds RouletteRunning
            // false.
            if (inputBlocker) inputBlocker->SetActive(false);
            unlockSystem->EmitUpdate();
        });
}

void Customize::CheckBoatPreview() {
    if (!switchAnim || !unlockSystem) return;
    const UnlockSystem::Item selected = unlockSystem->GetSelectedItem();
    // No selection counts as an empty name, which is also how lastBoatId begins, so an empty
    // preview asks for no swap. Going back to the skin already shown withdraws the request.
    switchAnim->SetSwitch((selected ? selected->name : std::string()) != lastBoatId);
}

void Customize::OnChangeBoat() {
    if (!unlockSystem) return;
    // Reads the selection afresh, so a choice changed since the swap was asked for is the one that
    // appears.
    const UnlockSystem::Item selected = unlockSystem->GetSelectedItem();
    const std::string name = selected ? selected->name : std::string();
    if (name == lastBoatId) return;
    // From here on CheckBoatPreview sees no difference and turns the switch off.
    lastBoatId = name;
    if (boatPreview) boatPreview->sprite = name.empty() ? std::string() : CustomizeCell::IconSprite(name);
    if (boatName) boatName->text = DisplayName(name);
}

std::string Customize::DisplayName(std::string_view skinName) {
    std::string shown(skinName);
    for (char& c : shown)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shown;
}

void Customize::OnTestButton() {
    // The hide completes within this call, as HideAnimation has no fade, so the screen is entered
    // again from its hidden state.
    Hide(false);
    if (owner) owner->EnterPanel<Customize>(true);
}

void Customize::PrepareIcons() {
    if (!unlockSystem) return;
    std::vector<std::shared_ptr<BoatVisualData>> skins;
    for (const auto& [name, skin] : unlockSystem->itemLookup)
        if (skin) skins.push_back(skin);
    // Must come before the loop below, which passes over skins that still have no icon.
    SkinIcons::DrawMissing(Object().GetScene(), skins);
    auto* pass = GetEngine().GetSystem<engine::UIRenderPass>();
    if (!pass) return;
    // Registered under the name IconSprite gives, the same one OnChangeBoat assigns to the
    // preview; a different name here would leave the preview without its picture.
    for (const auto& skin : skins)
        if (skin->icon) pass->Sprites().AddSprite(CustomizeCell::IconSprite(skin->name), skin->icon);
}

void Customize::ClickFeedback() {
    Audio::PlayNamed(&Audio::uiClick);
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
}

} // namespace game
