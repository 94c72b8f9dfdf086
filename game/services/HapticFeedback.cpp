/*
 * Turns a strength into one of two platform feedback constants, behind the stored switch; the Emit
 * overloads hold the checks, so a direct EmitAndroid call skips them.
 */
#include "game/services/HapticFeedback.h"

#include "engine/platform/HapticBridge.h"
#include "game/services/ObrikConfigAccess.h"
#include "game/services/PersistentData.h"

#include <algorithm>

namespace game {

void HapticFeedback::Emit(int strength, Place place) {
    // The enum's numbers go to the configuration as they stand, so renumbering Place changes which
    // setting answers.
    if (PersistentData::LoadHapticState() && ObrikConfigAccess::IsHapticEnabled(static_cast<int>(place)))
        Emit(strength);
}

void HapticFeedback::Emit(int strength) {
    if (!PersistentData::LoadHapticState()) return;
    EmitAndroid(std::clamp(strength, 0, 2));
}

bool HapticFeedback::EmitAndroid(int strength) {
    InitAndroid();
    // Strength 0 uses the keyboard tap; 1 and 2 both use the virtual key.
    const int constant = strength >= 1 ? hapticVirtualKey : hapticKeyboardTapKey;
    return engine::HapticBridge::Perform(constant, ignoreGlobalSettingsFlag);
}

void HapticFeedback::InitAndroid() {
    if (initialized) return;
    initialized = true;
    const engine::HapticBridge::Constants constants = engine::HapticBridge::ReadConstants();
    hapticKeyboardTapKey = constants.keyboardTap;
    hapticVirtualKey = constants.virtualKey;
    ignoreGlobalSettingsFlag = constants.ignoreGlobalSettings;
}

void HapticFeedback::ResetForTests() {
    initialized = false;
    hapticKeyboardTapKey = 0;
    hapticVirtualKey = 0;
    ignoreGlobalSettingsFlag = 0;
}

} // namespace game
