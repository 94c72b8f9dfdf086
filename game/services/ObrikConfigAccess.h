// Reads the remote game configuration (Obrik::gameConfig()) at the time of each call: parses the list texts,
// clamps the numbers into safe ranges and orders the reward pairs. The haptic list is parsed once and then
// kept for the life of the process, even if the configuration changes afterwards.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace game {

class ObrikConfigAccess {
public:
    // 1..1000.
    static int GetRateUsAfterLevel();
    static bool GetEnvironmentRotationEnabled();
    // Empty when the text does not parse (one warning).
    static std::vector<int> GetVisualPresetRotation();
    // (smaller, larger) of the min and max fields, each clamped to 5..100000 coins.
    static std::pair<int, int> GetGameWinBasicRewardValues();
    static std::pair<int, int> GetGameWinSpecialRewardValues();
    // A text that does not parse gives the record's default prices; a valid "[]" gives an empty list.
    static std::vector<int> GetCustomizeFirstPagePrices();
    // Parsed on the first call, then cached.
    static const std::vector<int>& GetHapticEnabledArray();
    // `placement` is an index of the haptic list (the default list has 5 places); a place beyond the list,
    // or a negative one, is enabled.
    static bool IsHapticEnabled(int placement);
    // True when no element of the list equals 1, including an empty list.
    static bool AreAllHapticPlacesDisabled();

    // Forgets the cached haptic list so the next read parses the current configuration (tests).
    static void ClearHapticCache();

private:
    static std::optional<std::vector<int>> hapticEnabled;
};

} // namespace game
