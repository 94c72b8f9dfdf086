/*
 * Maps a slot's type to its marker size and name, and on the first frame leaves one random child
 * of the slot active.
 */
#include "game/level/EnvironmentModule.h"

#include "engine/core/SceneObject.h"
#include "game/level/LevelLayout.h"

#include <vector>

namespace game {

float EnvironmentModule::MarkerEdge(TYPE type) {
    switch (type) {
    case TYPE::Tree:
        return 1.0f;
    case TYPE::Small:
        return 2.0f;
    case TYPE::Medium:
        return 3.0f;
    case TYPE::Large:
        return 4.0f;
    case TYPE::Start:
        return 5.0f;
    }
    return 1.0f;
}

std::string_view EnvironmentModule::TypeName(TYPE type) {
    switch (type) {
    case TYPE::Tree:
        return "Tree";
    case TYPE::Small:
        return "Small";
    case TYPE::Medium:
        return "Medium";
    case TYPE::Large:
        return "Large";
    case TYPE::Start:
        return "Start";
    }
    return {};
}

void EnvironmentModule::OnFirstFrame() {
    if (!randomize) return;
    const std::vector<engine::SceneObject*> children = Object().Children();
    // An empty slot would make the remainder below divide by zero. Leaving here also takes no draw
    // from the level's shared generator.
    if (children.empty()) return;
    // The level's seeded generator, so a seed gives the same scenery; the raw output keeps the choice the
    // same with every standard library.
    const LevelLayout* level = Object().GetComponentInParent<LevelLayout>();
    std::mt19937& random = level && level->supplies.random ? *level->supplies.random : fallbackRandom;
    // A draw of 17 with five children gives 17 % 5 = 2, so the third child stays on and the other
    // four go off.
    const std::size_t chosen = random() % children.size();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetActive(i == chosen);
}

} // namespace game
