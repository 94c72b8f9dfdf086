#include "game/services/ObrikConsentDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/services/Obrik.h"

namespace game {

void ObrikConsentDialog::OnCreate() {
    if (acceptButton) accepted = acceptButton->OnClick.Subscribe([this] { Answer(true); });
    if (declineButton) declined = declineButton->OnClick.Subscribe([this] { Answer(false); });
    requested = Obrik::StandIn().OnConsentDialogRequested.Subscribe([this] { Open(); });
}

void ObrikConsentDialog::OnFirstFrame() {
    if (openAtStart)
        Open();
    else if (dialog && !IsOpen())
        dialog->SetActive(false);
}

bool ObrikConsentDialog::IsOpen() const {
    return dialog && dialog->ActiveSelf();
}

void ObrikConsentDialog::Open() {
    if (!dialog) return;
    dialog->SetActive(true);
    engine::Log::Info("[Obrik] consent dialog shown; waiting for the player's answer");
    if (!card) return;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    engine::Transform& pop = card->GetTransform();
    if (!tweens) {
        // With no tween system nothing would grow the card, so it gets its full size directly.
        pop.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // Opening again during a pop would otherwise leave two tweens driving the same scale.
    tweens->KillTarget(&pop);
    pop.SetLocalScale(glm::vec3(0.0f));
    // Real time: the dialog may open while the game's time scale is 0.
    tweens->Scale(pop, 1.0f, POP_DURATION).SetEase(engine::Ease::OutBack).SetRealTime();
}

void ObrikConsentDialog::OnFrame() {
    if (!IsOpen()) return;
    auto* keys = GetEngine().GetSystem<engine::Keyboard>();
    if (keys && keys->WasPressed(engine::Keyboard::RETURN)) Answer(true);
}

void ObrikConsentDialog::Answer(bool accepted) {
    // Closing makes this guard reject a second answer, such as Return and a button press in the
    // same frame.
    if (!IsOpen()) return;
    Obrik::StandIn().AnswerConsent(accepted);
    Close();
}

void ObrikConsentDialog::Close() {
    if (!IsOpen()) return;
    engine::Log::Info("[Obrik] consent dialog closed");
    dialog->SetActive(false);
}

} // namespace game
