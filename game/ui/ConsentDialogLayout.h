// Lays out the publisher services' consent dialog (ObrikConsentDialog) on a canvas of its own, drawn over
// every other canvas: a dimmed backdrop that takes every touch, and inside the safe area a card with a title,
// a short plain text and the accept and decline buttons, large enough for a thumb on the smallest phone.
// Peers: UIBuilder (its pieces), ObrikConsentDialog.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class ObrikConsentDialog;

class ConsentDialogLayout {
public:
    ConsentDialogLayout() = delete;

    static constexpr int SORT_ORDER = 20000;
    static constexpr const char* TITLE = "YOUR PRIVACY";
    static constexpr const char* TEXT =
        "We and our partners use data from this device to show ads that suit you and to see how the game is "
        "played. You can change your mind at any time in Settings.";
    static constexpr const char* ACCEPT_TEXT = "ACCEPT";
    static constexpr const char* DECLINE_TEXT = "DECLINE";

    // Closed unless `openAtStart`.
    static ObrikConsentDialog& Build(engine::Scene& scene, bool openAtStart);
};

} // namespace game
