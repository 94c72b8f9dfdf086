// The easing curves of the tween library: how a tween's progress (0..1 of its duration) maps to the share of
// the change applied. Every curve maps 0 to 0 and 1 to 1; the back and elastic curves overshoot in between.
// The elastic period is in seconds, like the duration, because the UI data authors it that way; 0 picks the
// usual 0.3 of the duration (0.45 for the in-out form).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;
// Overshoot of the back curves.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;
// Amplitude of the elastic curves; below 1 counts as 1.
inline constexpr float DEFAULT_AMPLITUDE = 1.0f;

// Share of the change at `t` (clamped to 0..1). `overshootOrAmplitude` is the back curves' overshoot or the
// elastic curves' amplitude; `period` (seconds) and `duration` (seconds) shape the elastic curves only.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period, float duration);
// With the curve's standard settings over a 1 s duration.
float EvaluateEase(Ease ease, float t);
// The curve's own default for `overshootOrAmplitude`.
float DefaultEaseParameter(Ease ease);

// "OutQuad" and the like, as data files name the curves.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
