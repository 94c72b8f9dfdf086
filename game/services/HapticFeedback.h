// Short vibrations on button presses and on a crash: emitted only while the stored haptics switch is on
// (PersistentData) and the remote configuration enables the place that asks (ObrikConfigAccess). Static; the
// platform's feedback constants are read once, on the first emit that passes the checks, and the pulse goes
// through the engine's HapticBridge (the view's haptic feedback on Android, a controller rumble or a log
// line on a desktop).
#pragma once

namespace game {

class HapticFeedback {
public:
    enum class Place { Button = 0, Collectible = 1, Crash = 2, StopIntersection = 3, IllegalSwipe = 4 };

    HapticFeedback() = delete;

    static void Emit(int strength, Place place);
    // Without the per-place check; the stored switch still applies.
    static void Emit(int strength);
    // The platform request for `strength` in 0..2; whether the platform performed it.
    static bool EmitAndroid(int strength);
    static void InitAndroid();

    // Forgets the constants read so far (tests).
    static void ResetForTests();

    static inline int hapticKeyboardTapKey = 0;
    static inline int hapticVirtualKey = 0;
    static inline int ignoreGlobalSettingsFlag = 0;
    static inline bool initialized = false;
};

} // namespace game
