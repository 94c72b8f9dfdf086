/*
 * Turns a raised flag into one timed swap. OnFrame polls `switchOn` and builds a sequence whose
 * callbacks call back into Customize. `playing` spans that sequence, so two never scale the same
 * transform at once.
 */
#include "game/ui/screens/CustomizeBoatSwitchListener.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/screens/Customize.h"

namespace game {

void CustomizeBoatSwitchListener::SwitchBoat() {
    if (customize) customize->OnChangeBoat();
}

void CustomizeBoatSwitchListener::CheckBoat() {
    if (customize) customize->CheckBoatPreview();
}

void CustomizeBoatSwitchListener::OnFrame() {
    // A swap cut short (its tween killed with the panel) must not hold the next one back.
    if (playing && !swap.IsActive()) playing = false;
    if (!switchOn || playing) return;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    // Without a tween manager the swap happens at once, in the same order, and `playing` stays
    // false.
    if (!tweens) {
        SwitchBoat();
        CheckBoat();
        return;
    }
    playing = true;
    engine::Transform& transform = GetTransform();
    engine::SequenceHandle sequence = tweens->Sequence();
    sequence.Append(tweens->Scale(transform, 0.0f, SHRINK_DURATION).SetEase(engine::Ease::InQuad));
    sequence.AppendCallback([this] { SwitchBoat(); });
    sequence.Append(tweens->Scale(transform, 1.0f, GROW_DURATION).SetEase(engine::Ease::OutBack));
    sequence.AppendCallback([this] {
        playing = false;
        CheckBoat();
    });
    // The callbacks capture `this`, so the sequence must not outlive this component.
    sequence.TieTo(*this);
    swap = sequence;
}

} // namespace game
