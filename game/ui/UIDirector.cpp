#include "game/ui/UIDirector.h"

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "game/services/JsonRecord.h"
#include "game/services/PersistentData.h"

namespace game {

namespace {

// The part of the level controller's stored record the start-up needs; the rest of the record is left alone.
struct StoredLevel {
    int levelIndex = 0;
    GAME_JSON_RECORD(StoredLevel, levelIndex)
};

constexpr const char* LEVEL_DATA_KEY = "LEVEL_DATA";

} // namespace

void UIDirector::ExitAllPanels(bool with_animation) {
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (UIPanel* panel = panels[i]) panel->Hide(with_animation);
}

void UIDirector::HideAll(const std::vector<UIHeader*>& list, bool with_animation) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (UIHeader* header = list[i]) header->Hide(with_animation);
}

void UIDirector::ExitAllHeaders(bool with_animation) {
    HideAll(headersLeft, with_animation);
    HideAll(headersRight, with_animation);
    HideAll(headersCenter, with_animation);
}

void UIDirector::ExitAllLeftHeaders(bool with_animation) {
    HideAll(headersLeft, with_animation);
}

void UIDirector::ExitAllCenterHeaders(bool with_animation) {
    HideAll(headersCenter, with_animation);
}

void UIDirector::ExitAllRightHeaders(bool with_animation) {
    HideAll(headersRight, with_animation);
}

void UIDirector::CloseAllPopups(bool with_animation) {
    for (std::size_t i = 0; i < popups.size(); ++i)
        if (UIPopup* popup = popups[i]) popup->Hide(with_animation);
}

void UIDirector::OnPopupClose() {
    if (popupQueue.empty()) return;
    popupQueue.erase(popupQueue.begin());
    // The next popup starts showing while the closing one is still fading out.
    OnPopupQueueChange();
}

void UIDirector::OnPopupQueueChange() {
    if (popupQueue.empty()) return;
    const auto [popup, with_animation] = popupQueue.front();
    if (!popup || popup->IsVisible()) return;
    popup->Show(with_animation);
}

std::int32_t UIDirector::FindPopupInQueue(const UIPopup* p) const {
    for (std::size_t i = 0; i < popupQueue.size(); ++i)
        if (popupQueue[i].first == p) return static_cast<std::int32_t>(i);
    return -1;
}

std::vector<UIHeader*>* UIDirector::HeaderList(HeaderLocation location) {
    switch (location) {
    case HeaderLocation::LEFT:
        return &headersLeft;
    case HeaderLocation::CENTER:
        return &headersCenter;
    case HeaderLocation::RIGHT:
        return &headersRight;
    case HeaderLocation::ALL:
        break;
    }
    return nullptr;
}

int UIDirector::StoredLevelIndex() {
    // Read from the store rather than from the level controller: the record is the same one it loads, and
    // the director does not depend on the level controller being set up first.
    return PersistentData::LoadJsonData<StoredLevel>(LEVEL_DATA_KEY).levelIndex;
}

void UIDirector::OnCreate() {
    keyboard = GetEngine().GetSystem<engine::Keyboard>();
}

void UIDirector::OnFirstFrame() {
    // A view without a fader throws out of here: the engine logs the error and switches the director off,
    // and the views after it are left unset.
    for (UIPopup* popup : popups)
        if (popup) popup->Setup(*this);
    for (UIPanel* panel : panels)
        if (panel) panel->Setup(*this);
    for (auto* list : {&headersLeft, &headersCenter, &headersRight})
        for (UIHeader* header : *list)
            if (header) header->Setup(*this);
    // Left and right headers keep the state the scene gave them.
    HideAll(headersCenter, false);
    CloseAllPopups(false);
    const PanelType& first = StoredLevelIndex() == 0 ? gameplayPanel : mainMenuPanel;
    if (first) first.enter(*this, false);
}

void UIDirector::OnFrame() {
    if (!keyboard) keyboard = GetEngine().GetSystem<engine::Keyboard>();
    if (!keyboard) return;
    if (keyboard->WasPressed(engine::Keyboard::BACK) || keyboard->WasPressed(engine::Keyboard::ESCAPE))
        OnBackPressed.Raise();
}

} // namespace game
