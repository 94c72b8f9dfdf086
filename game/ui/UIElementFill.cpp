/*
 * Rebuilds a row of markers from scratch on each SetFill: the old ones are destroyed, then Add
 * instantiates and records each new one.
 */
#include "game/ui/UIElementFill.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace game {

void UIElementFill::SetFill(int newProgress, int newTotal) {
    progress = newProgress;
    total = newTotal;
    InitVisual();
}

void UIElementFill::InitVisual() {
    for (engine::SceneObject* element : elements)
        if (element) element->Destroy();
    elements.clear();
    // With progress 2 and total 5, indexes 0 and 1 are filled, 2 to 4 empty; a total of 0 or less
    // leaves no markers.
    for (int i = 0; i < total; ++i) {
        if (i < progress)
            AddFilled();
        else
            AddEmpty();
    }
}

void UIElementFill::AddFilled() {
    Add(FilledElement);
}

void UIElementFill::AddEmpty() {
    Add(EmptyElement);
}

void UIElementFill::Add(const engine::Template& element) {
    if (!element.IsValid()) {
        engine::Log::Warning("UIElementFill on '" + Object().name + "' has no marker template.");
        // The row then ends up shorter than `total`.
        return;
    }
    engine::SceneObject& made = element.Instantiate(Object());
    made.transform.SetLocalPosition(glm::vec3(0.0f));
    made.transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    made.transform.SetLocalScale(glm::vec3(1.0f));
    elements.push_back(&made);
}

engine::SceneObject* UIElementFill::GetElementByIterator(int it) const {
    if (elements.empty()) return nullptr;
    // With 3 markers, 7 gives index 2 and -4 gives 0.
    return elements[static_cast<std::size_t>(std::clamp(it, 0, static_cast<int>(elements.size()) - 1))];
}

void UIElementFill::ForgetElement(int it) {
    // Later markers move down one index, and InitVisual will no longer destroy the dropped one.
    if (it >= 0 && it < static_cast<int>(elements.size())) elements.erase(elements.begin() + it);
}

} // namespace game
