#include "game/level/FinishBin.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/TrashMeter.h"
#include "game/services/Audio.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

void FinishBin::Open() {
    if (open) return;
    open = true;
    TurnLid(LID_OPEN_ANGLE);
    confettiWasSpawned = false;
}

void FinishBin::Close() {
    if (!open) return;
    open = false;
    TurnLid(LID_CLOSED_ANGLE);
}

void FinishBin::TurnLid(float angle) {
    if (!lidL) return;
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    if (!tweens) {
        lidL->SetLocalEulerAngles({angle, 0.0f, 0.0f});
        return;
    }
    // A close that follows an open still on its way takes the lid over instead of fighting it.
    tweens->KillTarget(lidL);
    tweens->LocalRotate(*lidL, glm::vec3(angle, 0.0f, 0.0f), LID_TIME);
}

void FinishBin::OnTrashEntered() {
    Audio::PlayNamed(&Audio::boatClean);
    if (trashMeter) {
        trashMeter->SetProgress(trashMeter->progress + BAG_FILL);
        engine::Log::Info(fmt::format("trashMeter progress = {}", trashMeter->progress));
        if (std::abs(1.0f - trashMeter->progress) < 0.0001f && !confettiWasSpawned) SpawnConfetti();
    }

    if (model) {
        if (engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine())) {
            // The last bag's punch ends at once, so punches never pile up on a grown body.
            tweens->CompleteTarget(model, false);
            tweens->PunchScale(*model, glm::vec3(PUNCH), PUNCH_TIME, 10.0f, 1.0f);
        }
    }
    SpawnTrashEnterEffect();
}

void FinishBin::SpawnConfetti() {
    if (!confettiEffect.IsValid()) {
        engine::Log::Error(
            fmt::format("FinishBin on '{}' has no confetti effect; the full bin shows none.", Object().name));
        // Reported once per opening, like the confetti it stands for.
        confettiWasSpawned = true;
        return;
    }
    engine::SceneObject& parent = confettiLocation ? confettiLocation->Object() : Object();
    confettiEffect.Instantiate(parent);
    confettiWasSpawned = true;
}

void FinishBin::SpawnTrashEnterEffect() {
    if (!trashEnterEffect.IsValid()) return;
    // Under the effects container the puff is cleared with the other one-shot effects; without one it goes
    // with the bin.
    engine::SceneObject& parent = StaticHelper::effects ? StaticHelper::effects->Object() : Object();
    engine::SceneObject& puff = trashEnterEffect.Instantiate(parent);
    const glm::vec3 ownPosition = puff.transform.LocalPosition();
    const glm::quat ownRotation = puff.transform.LocalRotation();
    puff.transform.SetPosition(GetTransform().Position() + ownPosition);
    puff.transform.SetRotation(ownRotation);
}

} // namespace game
