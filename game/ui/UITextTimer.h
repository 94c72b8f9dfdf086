// A countdown shown as text: InitTimer(seconds) counts down in game time and the label shows the seconds
// left, a begun second counting whole, as seconds, minutes and seconds, or hours, minutes and seconds (two
// digits each but the plain seconds), through a pattern with the placeholders "[H]", "[M]" and "[S]" ("[M]m
// [S]s" shows 02m 05s). At zero OnTimerUp is raised once. Hooks: OnFirstFrame (takes the text on the same
// object, prepares the pattern), OnFrame. Peers: engine::Text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class UITextTimer : public engine::Component {
public:
    enum class Format : int { SECONDS = 0, MINUTES = 1, HOURS = 2 };

    Format format = Format::MINUTES;
    // Empty: the format's own pattern ("{0}", "{0}:{1}", "{0}:{1}:{2}").
    std::string formattingString;
    // The pattern with numbered slots, made before the first frame.
    std::string parsedFormatString;
    engine::Event<> OnTimerUp;
    // Defaults to the text on the same object; must outlive the timer.
    engine::Text* label = nullptr;
    float time = 0.0f; // seconds left
    int timeFlat = 0;  // whole seconds shown
    bool updating = false;

    void InitTimer(int seconds);
    void UpdateText();
    // The pattern with numbered slots for a format and a pattern of placeholders (empty: the default).
    static std::string ParseFormat(Format format, const std::string& pattern);
    // The text for `seconds` whole seconds.
    static std::string FormatTime(Format format, const std::string& parsedPattern, int seconds);

    void OnFirstFrame() override;
    void OnFrame() override;
};

} // namespace game
