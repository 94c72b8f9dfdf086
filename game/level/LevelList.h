// An authored list of levels: level templates in play order, each building a level whose root carries a
// LevelLayout. An entry may be missing (an invalid template); the level controller reports and skips those.
#pragma once

#include "engine/core/Template.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class LevelList {
public:
    LevelList() = default;
    explicit LevelList(std::string name, std::vector<engine::Template> levels = {})
        : name(std::move(name)), levels(std::move(levels)) {}

    std::string name; // the list asset's name, used in reports
    std::vector<engine::Template> levels;

    int Count() const { return static_cast<int>(levels.size()); }
    bool IsPresent(int index) const {
        return index >= 0 && index < Count() && levels[static_cast<std::size_t>(index)].IsValid();
    }
};

} // namespace game
