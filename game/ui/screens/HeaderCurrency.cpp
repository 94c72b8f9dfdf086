/*
 * Keeps a running coin count on screen and pops its box in. A show lets the base class run first
 * and then overwrites the count from `balance`, so anything AddAmount had added is replaced by the
 * stored figure. Both ways of changing the amount end in SetCurrency, which writes the label and
 * keeps `lastAmount` as the base for the next addition.
 */
#include "game/ui/screens/HeaderCurrency.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/services/Audio.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace game {

void HeaderCurrency::Show(bool with_animation, bool popover) {
    UIHeader::Show(with_animation, popover);
    if (balance) SetCurrency(*balance, false);
}

void HeaderCurrency::SetCurrency(int currency, bool) {
    lastAmount = currency;
    if (coinLabel) coinLabel->text = fmt::format(AMOUNT_FORMAT, currency);
}

void HeaderCurrency::AddAmount(int amount, bool) {
    // The shown count saturates like the stored balance: a coin landing on a full purse must not wrap it.
    const long long sum = static_cast<long long>(lastAmount) + amount;
    // With 2147483640 shown, adding 10 gives 2147483650 in the wider type and is shown as
    // 2147483647.
    SetCurrency(static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max())),
                false);
    Audio::PlayNamed(&Audio::coinCounter);
}

void HeaderCurrency::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    engine::Transform* box = coinBox ? &coinBox->GetTransform() : nullptr;
    // Stopped without completing, so a pop cut short by a new show neither keeps scaling the box
    // nor runs its finish step.
    if (box && tweens) tweens->KillTarget(box, false);
    if (with_animation && box && tweens) {
        box->SetLocalScale(glm::vec3(0.0f));
        tweens->Scale(*box, 1.0f, POP_DURATION)
            .SetEase(engine::Ease::OutElastic, POP_AMPLITUDE, POP_PERIOD)
            .OnComplete([this] { OnShowFinished(); });
        return;
    }
    // A pop stopped above may have left the box part-way.
    if (box) box->SetLocalScale(glm::vec3(1.0f));
    OnShowFinished();
}

void HeaderCurrency::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

} // namespace game
