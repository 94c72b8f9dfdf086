/*
 * Works out the system language from SDL's locale list and holds it in an engine system. Install
 * reads the language once when it adds the system; Find only looks the system up.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace engine {

namespace {

// The cast to unsigned char matters, as tolower is undefined for negative values.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

DeviceInfo& DeviceInfo::Install(Engine& engine) {
    // A second call returns the first instance as it is, so a language set by hand is not read
    // over again.
    if (auto* existing = engine.GetSystem<DeviceInfo>()) return *existing;
    DeviceInfo& info = engine.AddSystem(std::make_unique<DeviceInfo>());
    info.language = SystemLanguage();
    return info;
}

const DeviceInfo* DeviceInfo::Find(const Engine& engine) {
    return engine.GetSystem<DeviceInfo>();
}

// Codes are matched whole, ignoring case, so "EN" is English but "en-US" in one string is Other.
// The region matters for Chinese alone: "zh" with "TW" gives ChineseTraditional, and with an empty
// region plain Chinese.
DeviceInfo::Language DeviceInfo::FromLocale(std::string_view languageCode, std::string_view region) {
    const std::string code = Lower(languageCode);
    const std::string where = Lower(region);
    if (code == "en") return Language::English;
    if (code == "ru") return Language::Russian;
    if (code == "de") return Language::German;
    if (code == "fr") return Language::French;
    if (code == "es") return Language::Spanish;
    if (code == "it") return Language::Italian;
    if (code == "pt") return Language::Portuguese;
    if (code == "ja") return Language::Japanese;
    if (code == "ko") return Language::Korean;
    if (code == "ar") return Language::Arabic;
    if (code == "nl") return Language::Dutch;
    if (code == "pl") return Language::Polish;
    if (code == "tr") return Language::Turkish;
    if (code == "uk") return Language::Ukrainian;
    if (code == "zh") {
        if (where == "hant" || where == "tw" || where == "hk" || where == "mo")
            return Language::ChineseTraditional;
        if (where == "hans" || where == "cn" || where == "sg") return Language::ChineseSimplified;
        return Language::Chinese;
    }
    return Language::Other;
}

DeviceInfo::Language DeviceInfo::SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return Language::English;
    Language found = Language::English;
    // SDL ends the list with an entry whose language is null, so a null here means an empty list.
    // A first locale that is not recognised gives Other; later ones are not tried.
    if (locales[0].language)
        found = FromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    // The caller owns SDL's list. It is freed only after FromLocale has read the strings inside
    // it.
    SDL_free(locales);
    return found;
}

} // namespace engine
