/*
 * Turns the raw fields of Obrik::gameConfig() into values that callers can use as they are. Plain
 * getters read the configuration again on each call, so a changed record shows at once. The two
 * haptic questions both go through GetHapticEnabledArray and share its static cache, which stays
 * until ClearHapticCache empties it.
 */
#include "game/services/ObrikConfigAccess.h"

#include "game/services/Obrik.h"
#include "game/services/ObrikGameConfig.h"
#include "game/util/CorvoUtils.h"

#include <algorithm>

namespace game {
namespace {

constexpr int MIN_REWARD = 5;
constexpr int MAX_REWARD = 100000;

// Clamping comes first, ordering second, so both rules hold for the result: fields of 200000 and 3
// become 100000 and 5 and return as (5, 100000).
std::pair<int, int> RewardPair(int minField, int maxField) {
    const int a = std::clamp(minField, MIN_REWARD, MAX_REWARD);
    const int b = std::clamp(maxField, MIN_REWARD, MAX_REWARD);
    // A configuration that swaps minimum and maximum still yields an ascending pair.
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

std::optional<std::vector<int>> ObrikConfigAccess::hapticEnabled;

int ObrikConfigAccess::GetRateUsAfterLevel() {
    return std::clamp(Obrik::gameConfig().rate_us_after_level, 1, 1000);
}

bool ObrikConfigAccess::GetEnvironmentRotationEnabled() {
    // Only an exact 1 switches the rotation on; 2 or -1 counts as off.
    return Obrik::gameConfig().environment_rotation_enabled == 1;
}

std::vector<int> ObrikConfigAccess::GetVisualPresetRotation() {
    return CorvoUtils::JsonWrap<int>::FromJson(Obrik::gameConfig().environment_rotation_list, std::nullopt);
}

std::pair<int, int> ObrikConfigAccess::GetGameWinBasicRewardValues() {
    const ObrikGameConfig& config = Obrik::gameConfig();
    return RewardPair(config.reward_gamewinbasic_min, config.reward_gamewinbasic_max);
}

std::pair<int, int> ObrikConfigAccess::GetGameWinSpecialRewardValues() {
    const ObrikGameConfig& config = Obrik::gameConfig();
    return RewardPair(config.reward_gamewinspecial_min, config.reward_gamewinspecial_max);
}

std::vector<int> ObrikConfigAccess::GetCustomizeFirstPagePrices() {
    // A fresh record supplies the fallback text, so the default prices are written down in
    // ObrikGameConfig alone.
    const ObrikGameConfig defaults;
    return CorvoUtils::JsonWrap<int>::FromJson(Obrik::gameConfig().customize_prices_firstpage,
                                               defaults.customize_prices_firstpage);
}

// The reference points into the static cache, so it must not be kept across ClearHapticCache. An
// empty list is cached like any other and is not parsed again.
const std::vector<int>& ObrikConfigAccess::GetHapticEnabledArray() {
    if (!hapticEnabled)
        hapticEnabled = CorvoUtils::JsonWrap<int>::FromJson(Obrik::gameConfig().haptic_enabled, std::nullopt);
    return *hapticEnabled;
}

bool ObrikConfigAccess::IsHapticEnabled(int placement) {
    const std::vector<int>& places = GetHapticEnabledArray();
    // A negative place is no place of the list; treating it like one beyond the end keeps it enabled.
    if (placement < 0 || static_cast<std::size_t>(placement) >= places.size()) return true;
    // With "[1,0,1]" place 1 is disabled, place 2 enabled, and place 3 has already returned true
    // above.
    return places[static_cast<std::size_t>(placement)] == 1;
}

bool ObrikConfigAccess::AreAllHapticPlacesDisabled() {
    const std::vector<int>& places = GetHapticEnabledArray();
    return std::none_of(places.begin(), places.end(), [](int enabled) { return enabled == 1; });
}

void ObrikConfigAccess::ClearHapticCache() {
    hapticEnabled.reset();
}

} // namespace game
