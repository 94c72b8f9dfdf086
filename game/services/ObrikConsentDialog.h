// The publisher services' consent dialog as the local stand-in shows it: a modal card over everything else,
// shown in the loading scene when the services ask for consent at start-up (--consent-dialog) and in the
// game scene when a withdrawn consent is asked for again. It stays open until the player answers with its
// accept or decline button (Return presses accept, the dialog's default button); the answer goes to the
// stand-in and the dialog closes. Its backdrop takes every touch meanwhile, and the loading controller waits
// while `dialog` is active. The back key never closes it: an answer is needed.
// Hooks: OnCreate (binds the buttons, listens to the stand-in's OnConsentDialogRequested), OnFirstFrame
// (opens when `openAtStart`), OnFrame (Return). Peers: Obrik's stand-in, TweenManager, Keyboard.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class SceneObject;
class UIRect;
} // namespace engine

namespace game {

class ObrikConsentDialog : public engine::Component {
public:
    static constexpr float POP_DURATION = 0.25f;

    // Scene data, set by the layout: the modal part (backdrop and card, active while open), the card that
    // pops in, and the two answers.
    engine::SceneObject* dialog = nullptr;
    engine::UIRect* card = nullptr;
    engine::Button* acceptButton = nullptr;
    engine::Button* declineButton = nullptr;
    bool openAtStart = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void Open();
    bool IsOpen() const;
    // Passes the answer to the services and closes the dialog; nothing while it is closed.
    void Answer(bool accepted);
    void Close();

private:
    engine::Subscription accepted;
    engine::Subscription declined;
    engine::Subscription requested;
};

} // namespace game
