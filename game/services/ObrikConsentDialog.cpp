#include "game/services/ObrikConsentDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchInput.h"

namespace game {

void ObrikConsentDialog::OnActivate() {
    engine::Log::Info("[Obrik] consent dialog shown; waiting for the player's answer");
    if (auto* touch = GetEngine().GetSystem<engine::TouchInput>())
        fingerUp = touch->OnFingerUp.Subscribe([this](const engine::Finger&) { Close(); });
}

void ObrikConsentDialog::OnDeactivate() {
    fingerUp.Reset();
}

void ObrikConsentDialog::OnFrame() {
    auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (keys && (keys->WasPressed(engine::Keyboard::RETURN) || keys->WasPressed(engine::Keyboard::SPACE)))
        Close();
}

void ObrikConsentDialog::Close() {
    if (!Object().ActiveSelf()) return;
    engine::Log::Info("[Obrik] consent dialog closed");
    Object().SetActive(false);
}

} // namespace game
