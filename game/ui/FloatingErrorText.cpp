#include "game/ui/FloatingErrorText.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace game {

void FloatingErrorText::SetText(const std::string& text) {
    if (label) label->text = text;
}

void FloatingErrorText::OnDone() {
    Object().Destroy();
}

void FloatingErrorText::OnFirstFrame() {
    engine::TweenManager& tweens = engine::Tweens(*this);
    engine::SequenceHandle sequence = tweens.Sequence();
    sequence.AppendInterval(FADE_DELAY);
    if (label) {
        engine::Text* text = label;
        sequence.Append(tweens
                            .To([text] { return text->color.a; }, [text](float a) { text->color.a = a; },
                                0.0f, FADE_DURATION)
                            .SetTarget(text)
                            .TieTo(*text));
    } else {
        sequence.AppendInterval(FADE_DURATION);
    }
    sequence.AppendCallback([this] { OnDone(); }).TieTo(*this);
    // A UI element rises through its anchored position: its Transform is not placed until the first UI pass,
    // which has not run yet for a text made this frame.
    if (auto* rect = Object().GetComponent<engine::UIRect>())
        tweens
            .To([rect] { return rect->anchoredPosition.y; },
                [rect](float y) { rect->anchoredPosition.y = y; }, riseDistance, RISE_DURATION)
            .SetRelative()
            .SetTarget(rect)
            .TieTo(*rect);
    else
        tweens.LocalMoveY(GetTransform(), riseDistance, RISE_DURATION).SetRelative();
}

} // namespace game
