// Everything the command line can set, with the defaults a player gets when starting the game plainly.
#pragma once

#include <optional>
#include <string>

namespace game {

struct LaunchOptions {
    bool headless = false;
    int windowWidth = 720;
    int windowHeight = 1280;
    bool gles = false;    // the phone's renderer (GLES 3.0) instead of desktop GL 3.3 core
    long long frames = 0; // 0: run until quit
    std::string saveDir;  // empty: the per-user preference folder
    std::string configFile;
    std::optional<unsigned> seed;
    bool adsAvailable = true;
    bool adOutcomeEarned = true;
    double sdkInitDelay = 0.5; // seconds; negative: never initialises
    bool consentDialog = false;
    bool ratePrompt = false;
    std::optional<bool> gdprApplicable; // unknown when absent
    int safeAreaTop = 0;
    int safeAreaBottom = 0;
    std::string screenshotFile;
    std::string dataDir; // empty: found by DataFolder (beside the executable, then the source tree)
    bool autoplay = false;
    int levels = 0;                           // levels the bot plays before quitting; 0: no limit
    std::string autoplayPolicy = "obstacles"; // or "hold"
    bool autoplayShop = false;                // the bot buys unlocks whenever it can afford one
    std::string recordFile;                   // JSON lines of finger events with their frame numbers
    std::string replayFile;
    std::string showAdPlace;    // developer aid: a placement whose ad is requested as the game scene opens
    long long newContextAt = 0; // developer aid: the frame before which the GL context is replaced; 0: never
};

} // namespace game
