// A countdown shown as an image's fill: InitTimer(seconds) fills the image and empties it over that time in
// game time; at zero OnTimerUp is raised once and the timer rests until the next InitTimer. Pause and Resume
// hold and release it. Hooks: OnFirstFrame (takes the image on the same object), OnFrame. Peers:
// engine::Image.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
}

namespace game {

class UIImageTimer : public engine::Component {
public:
    engine::Event<> OnTimerUp;
    // Defaults to the image on the same object; must outlive the timer.
    engine::Image* img = nullptr;
    float totalTime = 0.0f; // seconds
    float time = 0.0f;      // seconds left
    bool updating = false;
    bool paused = false;

    void InitTimer(float seconds);
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    // Fill = time left / total time (empty for a timer of no length).
    void UpdateImage();

    void OnFirstFrame() override;
    void OnFrame() override;
};

} // namespace game
