// Keeps an element only in one language (or, `inverted`, in every language but one): before its first frame
// the object stays active exactly when the active language equals `language` and `inverted` is clear, or
// differs and `inverted` is set (the layouts call the flag `not`, a word C++ keeps for itself). The active
// language is the device's when the game's layouts know it (Russian, German, French, Spanish, Italian,
// Portuguese, Japanese, Korean, Arabic and the three forms of Chinese) and English otherwise. Hooks:
// OnFirstFrame. Peers: engine::DeviceInfo (English when it is not installed).
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/DeviceInfo.h"

namespace game {

class EnableInLocalization : public engine::Component {
public:
    engine::DeviceInfo::Language language = engine::DeviceInfo::Language::English;
    bool inverted = false; // the layouts' `not`: keeps the element in every language but `language`

    engine::DeviceInfo::Language GetActiveLanguage() const;
    // The rule above for a device language.
    static engine::DeviceInfo::Language ActiveLanguageFor(engine::DeviceInfo::Language system);

    void OnFirstFrame() override;
};

} // namespace game
