// A short message that drifts up and fades away, then removes itself: from its first frame it rises by one
// world unit of the UI view over 0.75 s, and after 0.35 s its label fades out over 1 s, so it lives 1.35 s.
// Hooks: OnFirstFrame. Peers: engine::Text (the label), TweenManager.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class FloatingErrorText : public engine::Component {
public:
    static constexpr float FADE_DELAY = 0.35f;   // seconds before the fade
    static constexpr float FADE_DURATION = 1.0f; // seconds
    static constexpr float RISE_DURATION = 0.75f;

    // Must outlive the text (the same object or a child does).
    engine::Text* label = nullptr;
    // Canvas units of the rise: one world unit of the UI view, which in canvas space is this many units.
    float riseDistance = 150.0f;

    void SetText(const std::string& text);
    // Removes the object (the end of the fade).
    void OnDone();
    void OnFirstFrame() override;
};

} // namespace game
