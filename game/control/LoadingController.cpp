/*
 * Opens the game scene once three conditions hold in the same frame: the bar has run out, the
 * publisher services are initialised and the consent dialog is not active. OnFirstFrame starts the
 * bar and sets loading; OnFrame then polls until the conditions hold.
 */
#include "game/control/LoadingController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/services/Obrik.h"

namespace game {

void LoadingController::OnFirstFrame() {
    engine::Engine& host = GetEngine();
    host.GetClock().SetTargetFrameRate(60);
    if (auto* tweens = engine::TweenManager::Find(host)) {
        engine::SequenceHandle sequence = tweens->Sequence();
        // Without an image, an empty interval of the same length keeps the wait at 2.25 seconds.
        if (fill_image)
            sequence.Append(tweens->FillAmount(*fill_image, 1.0f, BAR_SECONDS).SetEase(engine::Ease::Linear));
        else
            sequence.AppendInterval(BAR_SECONDS);
        sequence.TieTo(*this).OnComplete([this] { ui_loading_finished = true; });
    } else {
        ui_loading_finished = true;
    }
    loading = true;
    engine::Log::Info("[Startup] Loading scene: bar running, waiting for the publisher services.");
}

void LoadingController::OnFrame() {
    if (!loading) return;
    if (obrik_gdpr_ui && obrik_gdpr_ui->ActiveInHierarchy()) return;
    if (!started_loading_banner && Obrik::isInitialized()) started_loading_banner = true;
    if (ui_loading_finished && started_loading_banner && Obrik::isInitialized()) {
        // Cleared before the load is asked for, so later frames return at the top.
        loading = false;
        engine::Log::Info("[Startup] Publisher services ready and bar complete: loading GameScene.");
        GetEngine().LoadScene(GAME_SCENE);
    }
}

} // namespace game
