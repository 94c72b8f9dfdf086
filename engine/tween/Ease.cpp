/*
 * Maps a tween's progress from 0 to 1 onto an eased fraction, and converts curves to and from
 * their names. The short EvaluateEase fills in the curve's default parameter and forwards to the
 * full one, which settles the end points before choosing a formula. Back and elastic curves may
 * leave the 0 to 1 range on the way. The functions keep no state between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2.0f * PI;

// Indexed by the numeric value of Ease, so the order here must follow the enum's; EaseName and
// ParseEase both rely on it.
constexpr std::array<std::string_view, EASE_COUNT> NAMES = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

float OutBounce(float t) {
    // Four falling arcs, each a parabola GAIN * t * t (GAIN is SPAN squared) that lands back on 1.
    constexpr float GAIN = 7.5625f;
    constexpr float SPAN = 2.75f;
    if (t < 1.0f / SPAN) return GAIN * t * t;
    // Each later arc is centred on its lowest point. Here t = 1 / SPAN is 0.5 / SPAN from the
    // centre, giving 0.25 + 0.75 = 1, so it joins the first arc without a jump.
    if (t < 2.0f / SPAN) {
        t -= 1.5f / SPAN;
        return GAIN * t * t + 0.75f;
    }
    if (t < 2.5f / SPAN) {
        t -= 2.25f / SPAN;
        return GAIN * t * t + 0.9375f;
    }
    t -= 2.625f / SPAN;
    return GAIN * t * t + 0.984375f;
}

// The phase shift that makes the oscillation pass through the start (or end) value.
float ElasticShift(float& amplitude, float period) {
    // The sine must reach 1 / amplitude, which is impossible below amplitude 1. The caller's
    // amplitude is therefore raised too, and a quarter period is what the formula below yields for
    // exactly 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    // Amplitude 2 gives asin(0.5), a twelfth of the period.
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

} // namespace

float DefaultEaseParameter(Ease ease) {
    switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
        return DEFAULT_AMPLITUDE;
    default:
        return DEFAULT_OVERSHOOT;
    }
}

float EvaluateEase(Ease ease, float t) {
    // Period 0 selects the curve's own default period, here a fraction of duration 1.
    return EvaluateEase(ease, t, DefaultEaseParameter(ease), 0.0f, 1.0f);
}

// `s` is the overshoot of the back curves and the amplitude of the elastic ones; the rest ignore
// it. Only elastic curves use `period` and `duration`, which must share a unit.
float EvaluateEase(Ease ease, float t, float s, float period, float duration) {
    // The ends are exact for every curve, so a finished tween lands on its end value to the bit.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The negated test also catches NaN. A zero duration would make the default elastic period
    // zero, and the formulas divide by it.
    if (!(duration > 0.0f)) duration = 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(PI * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // The second half is the first turned about (0.5, 0.5): 0.25 gives 0.125 and 0.75 gives
        // 0.875. The other InOut power curves do the same.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 16.0f * u * u * u * u * u;
    }
    case Ease::InExpo:
        // Close to t = 0 this tends to 2^-10, about 0.001, not 0; the early return above supplies
        // the exact start.
        return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        // Both exponents are 0 at t = 0.5, so the halves meet at 0.5.
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        const float u = -2.0f * t + 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InBack:
        // Negative while t < s / (s + 1), which is the pull backwards: s = 1 and t = 0.25 give
        // -0.03125.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        // InBack mirrored, 1 - InBack(1 - t), so it passes 1 before settling.
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // Each half is scaled to half height, which would shrink the overshoot, so the parameter
        // is enlarged first.
        const float k = s * 1.525f;
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
        u -= 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InElastic: {
        const float p = period > 0.0f ? period : duration * 0.3f;
        float a = s;
        // Must run before `a` is used below, as it may raise it to 1.
        const float shift = ElasticShift(a, p);
        const float u = t - 1.0f;
        // At u = 0 the sine is -1 / a, so the product ends on 1 for any amplitude.
        return -(a * std::exp2(10.0f * u) * std::sin((u * duration - shift) * TWO_PI / p));
    }
    case Ease::OutElastic: {
        const float p = period > 0.0f ? period : duration * 0.3f;
        float a = s;
        const float shift = ElasticShift(a, p);
        return a * std::exp2(-10.0f * t) * std::sin((t * duration - shift) * TWO_PI / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        const float p = period > 0.0f ? period : duration * 0.45f;
        float a = s;
        const float shift = ElasticShift(a, p);
        const float u = t * 2.0f - 1.0f;
        const float wave = std::sin((u * duration - shift) * TWO_PI / p);
        // u is 0 at the midpoint, where a * wave is -1: this branch approaches 0.5 and the next
        // starts there.
        if (u < 0.0f) return -0.5f * a * std::exp2(10.0f * u) * wave;
        return 0.5f * a * std::exp2(-10.0f * u) * wave + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // The first half plays the bounce backwards at half height and the second plays it
        // forwards above 0.5; OutBounce(0) is 0, so they join at 0.5.
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value that matches no case, which then eases linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    // A value outside the table yields an empty view.
    return index >= 0 && index < EASE_COUNT ? NAMES[static_cast<std::size_t>(index)] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The match is exact, including case.
    for (int i = 0; i < EASE_COUNT; ++i)
        if (NAMES[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine
