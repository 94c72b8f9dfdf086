// The phone's haptic feedback behind one interface. On Android it asks the activity's view for the
// system's own haptic feedback (performHapticFeedback over JNI, with the view constants read from
// android.view.HapticFeedbackConstants). On a desktop it rumbles the first connected game controller
// through SDL, lighter for the keyboard-tap constant, and otherwise writes a log line; either way the pulse
// is recorded so tests can see it.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class HapticBridge {
public:
    // The values of android.view.HapticFeedbackConstants that the game asks for.
    struct Constants {
        int keyboardTap = 0;
        int virtualKey = 0;
        int ignoreGlobalSettings = 0;
    };
    struct Pulse {
        int feedbackConstant = 0;
        int flags = 0;
    };

    // The most recent pulses kept for tests; older ones are dropped.
    static constexpr std::size_t RECORDED_PULSES = 64;

    HapticBridge() = delete;

    // Read from the platform on Android; a desktop answers with the same numbers Android uses.
    static Constants ReadConstants();
    // Asks for one pulse of the kind `feedbackConstant` names; true when the platform performed it.
    static bool Perform(int feedbackConstant, int flags);

    static const std::vector<Pulse>& Recorded();
    // Every pulse requested since the start or the last ClearRecorded, including those no longer kept.
    static std::size_t PulseCount();
    static void ClearRecorded();

private:
    static void Record(int feedbackConstant, int flags);
};

} // namespace engine
