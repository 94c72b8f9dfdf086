// What the device says about itself: the system language and the operating system the game runs on. Read once
// when installed (the language from SDL's preferred locales, the system from the build target); the fields
// are plain so the command line and tests can set them. Layout fixes read it (per-language and per-platform
// objects); when it is not installed they see English on a desktop.
#pragma once

#include "engine/core/EngineSystem.h"

#include <string_view>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

class Engine;

class DeviceInfo : public EngineSystem {
public:
    // The languages a phone reports that the game's layouts may tell apart; anything else is Other.
    enum class Language {
        Other,
        English,
        Russian,
        German,
        French,
        Spanish,
        Italian,
        Portuguese,
        Japanese,
        Chinese, // Chinese without a script or region that tells which
        ChineseSimplified,
        ChineseTraditional,
        Korean,
        Arabic,
        Dutch,
        Polish,
        Turkish,
        Ukrainian,
    };
    enum class Platform { Desktop, Android, IOS };

    // Adds the system to the engine (or returns the one already there).
    static DeviceInfo& Install(Engine& engine);
    // The engine's, or null.
    static const DeviceInfo* Find(const Engine& engine);

    Language language = Language::English;
    Platform platform = BuildPlatform();

    // An ISO 639 language code and an optional ISO 3166 region or ISO 15924 script ("zh", "TW"; "zh",
    // "Hant").
    static Language FromLocale(std::string_view languageCode, std::string_view region);
    // The first of the user's preferred locales, or English when the system names none.
    static Language SystemLanguage();
    static constexpr Platform BuildPlatform() {
#if defined(__ANDROID__)
        return Platform::Android;
#elif defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
        return Platform::IOS;
#else
        return Platform::Desktop;
#endif
    }
};

} // namespace engine
