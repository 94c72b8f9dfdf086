/*
 * Maps a finger position to a value and the value back to anchors. A press or drag goes through
 * SetFromPointer, SetNormalizedValue and SetValue, which raises the event; ApplyLayout later reads
 * the result. Both writes and reads pass through Constrain, so a range edited in between still
 * holds.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so it becomes the low end first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float newValue) {
    // Compares with the constrained old value: if 0.8 is stored and maxValue has dropped to 0.5,
    // setting 0.5 raises nothing.
    const float before = Value();
    value = Constrain(newValue);
    if (value != before) OnValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Constrain(newValue);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works when minValue is the larger: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    if (held) SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    // Checked on each drag event, so a slider made non-interactable in mid-drag stops following
    // the finger.
    if (held && IsInteractable()) SetFromPointer(event);
}

void Slider::SetFromPointer(const PointerEvent& event) {
    const UIRect* track = handleRect ? handleRect->ParentRect() : nullptr;
    if (!track && fillRect) track = fillRect->ParentRect();
    if (!track) track = Object().GetComponent<UIRect>();
    if (!track || !track->IsLaidOut()) return;
    const glm::vec2 local = track->CanvasToLocal(event.canvasPosition);
    const Bounds2& box = track->LocalRect();
    const int axis = Horizontal() ? 0 : 1;
    const float extent = box.max[axis] - box.min[axis];
    if (extent <= 0.0f) return;
    // On a track from -100 to 100, a finger at 50 gives 0.75, or 0.25 when reversed.
    float t = std::clamp((local[axis] - box.min[axis]) / extent, 0.0f, 1.0f);
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::ApplyLayout() {
    const float n = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    if (fillRect && !fillRect->IsDestroyed()) {
        fillRect->anchorMin[axis] = Reversed() ? 1.0f - n : 0.0f;
        fillRect->anchorMax[axis] = Reversed() ? 1.0f : n;
    }
    if (handleRect && !handleRect->IsDestroyed()) {
        // With n at 0.25 and a reversed direction the handle sits at 0.75 and the fill spans 0.75
        // to 1.
        const float at = Reversed() ? 1.0f - n : n;
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

} // namespace engine
