// Owns every screen view of the game scene and switches them: one kind of panel at a time (EnterPanel<T>),
// the headers of each top location on their own (EnterHeader<T>), and dialogs one at a time through a queue
// (AppendPopup<T>, PrependPopup<T>). Views are addressed by their concrete type: an operation for T acts on
// the registered views whose object carries a T. The director keeps no current screen of its own; the
// screens decide in their Show which headers go with them.
// Hooks: OnFirstFrame (sets every view up, hides the center headers and the popups, enters the first panel:
// the gameplay panel when the stored level index is 0, else the main menu), OnFrame (the back key and Escape
// raise OnBackPressed). A view without a fader makes the start-up throw; the engine logs it and switches the
// director off, and the views after it stay unset.
// Peers: the views (UIView), StaticHelper::uiDirector, PersistentData (the level record), Keyboard.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "game/ui/UIHeader.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UIPopup.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class Keyboard;
}

namespace game {

class UIDirector : public engine::Component {
public:
    enum class HeaderLocation : std::int32_t { ALL = 0, LEFT = 1, CENTER = 2, RIGHT = 3 };

    // A panel type the start-up can enter without naming it here: PanelType::Of<MainMenu>().
    struct PanelType {
        using Enter = void (*)(UIDirector&, bool);
        Enter enter = nullptr;
        template <typename T> static PanelType Of() {
            return {
                [](UIDirector& director, bool with_animation) { director.EnterPanel<T>(with_animation); }};
        }
        explicit operator bool() const { return enter != nullptr; }
    };

    // Filled by the scene that builds the views; entries must live as long as the director (same scene).
    std::vector<UIPopup*> popups;
    std::vector<UIPanel*> panels;
    std::vector<UIHeader*> headersLeft;
    std::vector<UIHeader*> headersCenter;
    std::vector<UIHeader*> headersRight;
    // Popups waiting to be shown, each with the with_animation flag it was queued with; the head (index 0)
    // is the popup on screen or about to be.
    std::vector<std::pair<UIPopup*, bool>> popupQueue;

    // The panels the start-up enters, without animation: `gameplayPanel` when the stored level index is 0
    // (a player who has not finished the first level starts in play), `mainMenuPanel` otherwise. An unset
    // entry is skipped, so a scene without those screens starts with every panel as it was built.
    PanelType gameplayPanel;
    PanelType mainMenuPanel;

    // Raised once in a frame in which the phone's back button or Escape was pressed; the screens answer it
    // (nothing happens by default).
    engine::Event<> OnBackPressed;

    template <typename T> T* GetPanel() const { return FindIn<T>(panels); }
    // Left, then right, then center.
    template <typename T> T* GetHeader() const;
    template <typename T> T* GetPopup() const { return FindIn<T>(popups); }
    // Any kind of view: panels, then popups, then headers.
    template <typename T> T* GetView() const {
        if (T* panel = GetPanel<T>()) return panel;
        if (T* popup = GetPopup<T>()) return popup;
        return GetHeader<T>();
    }

    // Hides every other panel first, then shows the T panel(s); a visible T restarts its show.
    template <typename T> void EnterPanel(bool with_animation);
    void ExitAllPanels(bool with_animation);
    // In each list `location` selects (left, then right, then center), shows the T header(s) and hides the
    // others of that list.
    template <typename T> void EnterHeader(HeaderLocation location, bool popover, bool with_animation);
    void ExitAllHeaders(bool with_animation);
    void ExitAllLeftHeaders(bool with_animation);
    void ExitAllCenterHeaders(bool with_animation);
    void ExitAllRightHeaders(bool with_animation);

    // Queues the T popup at the tail; nothing when there is none or it is already queued (its entry keeps its
    // place and flag).
    template <typename T> void AppendPopup(bool with_animation);
    // Puts the T popup at the head (moving its entry if it was queued) and shows it unless it is visible; a
    // popup on screen as the old head stays underneath.
    template <typename T> void PrependPopup(bool with_animation);
    // Hide on every popup in list order; each hide drops one head entry.
    void CloseAllPopups(bool with_animation);
    // Called by every popup's Hide: drops the head entry, whichever popup it names, and shows the next.
    void OnPopupClose();
    // Shows the head popup if it is not visible yet.
    void OnPopupQueueChange();
    // Index of the first entry for `p`, or -1.
    std::int32_t FindPopupInQueue(const UIPopup* p) const;

    // The header list of one location; null for ALL.
    std::vector<UIHeader*>* HeaderList(HeaderLocation location);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The first registered view whose object carries a T.
    template <typename T, typename View> static View* FindViewIn(const std::vector<View*>& views) {
        for (View* view : views)
            if (view && Carries<T>(view)) return view;
        return nullptr;
    }
    template <typename T, typename View> static T* FindIn(const std::vector<View*>& views) {
        View* view = FindViewIn<T>(views);
        return view ? view->Object().template GetComponent<T>() : nullptr;
    }
    template <typename T> static bool Carries(const UIView* view) {
        return view->Object().template GetComponent<T>() != nullptr;
    }
    template <typename T>
    static void EnterHeaderIn(std::vector<UIHeader*>& list, bool popover, bool with_animation);
    template <typename T> void Enqueue(bool with_animation, bool atHead);
    static void HideAll(const std::vector<UIHeader*>& list, bool with_animation);
    static int StoredLevelIndex();

    engine::Keyboard* keyboard = nullptr;
};

template <typename T> T* UIDirector::GetHeader() const {
    if (T* found = FindIn<T>(headersLeft)) return found;
    if (T* found = FindIn<T>(headersRight)) return found;
    return FindIn<T>(headersCenter);
}

template <typename T> void UIDirector::EnterPanel(bool with_animation) {
    // By index: a show or hide may run screen code that touches the list.
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (UIPanel* panel = panels[i]; panel && !Carries<T>(panel)) panel->Hide(with_animation);
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (UIPanel* panel = panels[i]; panel && Carries<T>(panel)) panel->Show(with_animation);
}

template <typename T>
void UIDirector::EnterHeaderIn(std::vector<UIHeader*>& list, bool popover, bool with_animation) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        UIHeader* header = list[i];
        if (!header) continue;
        if (Carries<T>(header))
            header->Show(with_animation, popover);
        else
            header->Hide(with_animation);
    }
}

template <typename T>
void UIDirector::EnterHeader(HeaderLocation location, bool popover, bool with_animation) {
    if (location == HeaderLocation::ALL || location == HeaderLocation::LEFT)
        EnterHeaderIn<T>(headersLeft, popover, with_animation);
    if (location == HeaderLocation::RIGHT || location == HeaderLocation::ALL)
        EnterHeaderIn<T>(headersRight, popover, with_animation);
    if (location == HeaderLocation::ALL || location == HeaderLocation::CENTER)
        EnterHeaderIn<T>(headersCenter, popover, with_animation);
}

template <typename T> void UIDirector::AppendPopup(bool with_animation) {
    Enqueue<T>(with_animation, false);
}

template <typename T> void UIDirector::PrependPopup(bool with_animation) {
    Enqueue<T>(with_animation, true);
}

template <typename T> void UIDirector::Enqueue(bool with_animation, bool atHead) {
    UIPopup* popup = FindViewIn<T>(popups);
    if (!popup) return;
    const std::int32_t queued = FindPopupInQueue(popup);
    if (atHead) {
        if (queued >= 0) popupQueue.erase(popupQueue.begin() + queued);
        popupQueue.insert(popupQueue.begin(), {popup, with_animation});
    } else {
        if (queued >= 0) return;
        popupQueue.emplace_back(popup, with_animation);
    }
    OnPopupQueueChange();
}

} // namespace game
