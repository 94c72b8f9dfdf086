#include "engine/platform/HapticBridge.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#if !defined(__ANDROID__)
#include <SDL.h>
#endif

namespace engine {

namespace {

std::vector<HapticBridge::Pulse>& Pulses() {
    static std::vector<HapticBridge::Pulse> pulses;
    return pulses;
}

std::size_t& Count() {
    static std::size_t count = 0;
    return count;
}

#if !defined(__ANDROID__)
// The numbers of android.view.HapticFeedbackConstants, so the game's choice reads the same everywhere.
constexpr int VIRTUAL_KEY = 1;
constexpr int KEYBOARD_TAP = 3;
constexpr int FLAG_IGNORE_GLOBAL_SETTING = 2;

// Rumble strengths (of 0xFFFF) and lengths for the light and the strong pulse.
constexpr Uint16 LIGHT_LOW = 0x2000;
constexpr Uint16 LIGHT_HIGH = 0x5000;
constexpr Uint32 LIGHT_MS = 30;
constexpr Uint16 STRONG_LOW = 0x7000;
constexpr Uint16 STRONG_HIGH = 0xB000;
constexpr Uint32 STRONG_MS = 60;

// The first game controller that opens, looked for once in a windowed run (SDL's video is up); headless
// runs and tests never start SDL's controller support.
SDL_GameController* Controller() {
    static bool searched = false;
    static SDL_GameController* controller = nullptr;
    if (controller && SDL_GameControllerGetAttached(controller) == SDL_TRUE) return controller;
    if (searched) return nullptr;
    searched = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
        if (SDL_IsGameController(i) == SDL_TRUE) controller = SDL_GameControllerOpen(i);
    return controller;
}
#endif

} // namespace

void HapticBridge::Record(int feedbackConstant, int flags) {
    std::vector<Pulse>& pulses = Pulses();
    if (pulses.size() >= RECORDED_PULSES) pulses.erase(pulses.begin());
    pulses.push_back({feedbackConstant, flags});
    ++Count();
}

const std::vector<HapticBridge::Pulse>& HapticBridge::Recorded() {
    return Pulses();
}

std::size_t HapticBridge::PulseCount() {
    return Count();
}

void HapticBridge::ClearRecorded() {
    Pulses().clear();
    Count() = 0;
}

#if !defined(__ANDROID__)
HapticBridge::Constants HapticBridge::ReadConstants() {
    return {KEYBOARD_TAP, VIRTUAL_KEY, FLAG_IGNORE_GLOBAL_SETTING};
}

bool HapticBridge::Perform(int feedbackConstant, int flags) {
    Record(feedbackConstant, flags);
    const bool light = feedbackConstant == KEYBOARD_TAP;
    if (SDL_GameController* controller = Controller()) {
        return SDL_GameControllerRumble(controller, light ? LIGHT_LOW : STRONG_LOW,
                                        light ? LIGHT_HIGH : STRONG_HIGH, light ? LIGHT_MS : STRONG_MS) == 0;
    }
    Log::Info(fmt::format("[Haptics] {} pulse (feedback {}, flags {})", light ? "Light" : "Strong",
                          feedbackConstant, flags));
    return false;
}
#endif

} // namespace engine
