/*
 * Compares the element's language with the device's, reduced to those the layouts know, and sets
 * the object's active state once from the result. A language change after the first frame is not
 * followed.
 */
#include "game/ui/EnableInLocalization.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

using Language = engine::DeviceInfo::Language;

Language EnableInLocalization::ActiveLanguageFor(Language system) {
    switch (system) {
    case Language::Russian:
    case Language::German:
    case Language::French:
    case Language::Spanish:
    case Language::Italian:
    case Language::Portuguese:
    case Language::Japanese:
    case Language::Chinese:
    case Language::ChineseSimplified:
    case Language::ChineseTraditional:
    case Language::Korean:
    case Language::Arabic:
        return system;
    // An unlisted language counts as English, so English elements show there too.
    default:
        return Language::English;
    }
}

Language EnableInLocalization::GetActiveLanguage() const {
    const engine::DeviceInfo* device = engine::DeviceInfo::Find(GetEngine());
    return ActiveLanguageFor(device ? device->language : Language::English);
}

void EnableInLocalization::OnFirstFrame() {
    const bool same = language == GetActiveLanguage();
    // With language English on a Japanese device, same is false: inverted clear gives inactive,
    // inverted set gives active.
    Object().SetActive(same != inverted);
}

} // namespace game
