// A value between minValue and maxValue set by pressing or dragging along the slider. The fill rectangle
// stretches from the start edge to the value and the handle's anchors sit at the value, along the slider's
// direction (the cross axis keeps the anchors it was given). The track, the range the finger maps onto, is
// the parent rectangle of the handle (or of the fill, or the slider itself). OnValueChanged is raised with
// the new value whenever it changes, by the finger or by SetValue. Tints come from Control. The UI pass calls
// ApplyLayout before the slider's children are placed.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"
#include "engine/ui/DragHandler.h"

namespace engine {

class UIRect;

class Slider : public Control, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;    // values are rounded to whole numbers
    UIRect* fillRect = nullptr;   // optional, usually a child; must outlive the slider or be cleared
    UIRect* handleRect = nullptr; // optional, likewise
    Event<float> OnValueChanged;

    // Always within the range (and whole when asked), also after the range changed.
    float Value() const { return Constrain(value); }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    void ApplyLayout();

private:
    float Constrain(float v) const;
    void SetFromPointer(const PointerEvent& event);
    bool Horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value = 0.0f;
};

} // namespace engine
