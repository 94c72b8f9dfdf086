#include "game/ui/screens/HeaderProgressBar.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"
#include "game/ui/screens/StoredLevel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

void HeaderProgressBar::OnSetup() {
    UIHeader::OnSetup();
    if (Boat* boat = StaticHelper::boat)
        boatDriving = boat->OnUpdatedDriving.Subscribe([this] { Boat_OnUpdatedDriving(); });
}

void HeaderProgressBar::Boat_OnUpdatedDriving() {
    const Boat* boat = StaticHelper::boat;
    if (!boat) return;
    float progress = 1.0f;
    if (!boat->finished) {
        const LevelController* levels = StaticHelper::levelController;
        const LevelLayout* level = levels ? levels->currentLevel : nullptr;
        if (!level) return;
        // Full where the finish line lies, not at the end of the river.
        progress = boat->progressOnPath / level->GetNormalizedFinishDistance();
    }
    SetProgress(progress, false);
}

void HeaderProgressBar::SetProgress(float prog, bool) {
    // A river too short for a finish stretch has a finish fraction of zero or less: the clamp keeps its bar
    // within 0..1, and a value that is not a number reads empty.
    const float amount = std::isnan(prog) ? 0.0f : std::clamp(prog, 0.0f, 1.0f);
    if (progressBarFill) progressBarFill->SetFillAmount(amount);
}

void HeaderProgressBar::Show(bool with_animation, bool popover) {
    UIHeader::Show(with_animation, popover);
    SetLevel(StoredLevel::Index() + 1);
}

void HeaderProgressBar::SetLevel(int level) {
    if (levelLabel) levelLabel->text = fmt::format(LEVEL_FORMAT, level);
}

void HeaderProgressBar::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    canvasGroup->alpha = 1.0f;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (progressBar && tweens) tweens->KillTarget(progressBar, false);
    if (with_animation && progressBar && tweens) {
        engine::UIRect* bar = progressBar;
        bar->anchoredPosition.y = hiddenY;
        tweens
            ->To<float>([bar] { return bar->anchoredPosition.y; },
                        [bar](float y) { bar->anchoredPosition.y = y; }, shownY, SLIDE_DURATION)
            .SetEase(engine::Ease::OutElastic, SLIDE_AMPLITUDE, SLIDE_PERIOD)
            .SetTarget(bar)
            // The bar is part of the header, so the finish step cannot outlive the header either.
            .TieTo(bar->Object())
            .OnComplete([this] { OnShowFinished(); });
        return;
    }
    if (progressBar) progressBar->anchoredPosition.y = shownY;
    OnShowFinished();
}

void HeaderProgressBar::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

} // namespace game
